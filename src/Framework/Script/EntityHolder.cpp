#include "Framework/Script/EntityHolder.h"

#include <luabind/wrapper_base.hpp>

#include "Framework/Core/RefCounter.h"

namespace entity_holder_detail
{

void PinScriptHalf(ZelvoFramework::CEntity* entity)
{
    luabind::wrap_base* wrapper = dynamic_cast<luabind::wrap_base*>(entity);
    if (!wrapper)
        return;
    // Holders are made only by script constructors, after luabind has given
    // the wrapper its weak reference: the reference is always there.
    luabind::wrapped_self_t& self = luabind::detail::wrap_access::ref(*wrapper);
    lua_State* L = self.state();
    // Push the script half through the weak reference, keep it strongly.
    self.get(L);
    self.m_strong_ref.pop(L);
}

void DeleteScriptOwnedEntity(ZelvoFramework::CEntity* entity)
{
    if (CRefCounter* counted = dynamic_cast<CRefCounter*>(entity))
    {
        if (counted->GetRefCount() > 0)
            return;
    }
    delete entity;
}

} // namespace entity_holder_detail

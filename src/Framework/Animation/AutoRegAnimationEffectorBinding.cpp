// Script class "AutoRegAnimationEffector" (base "AnimationEffector") with a
// constructor that registers the effector (the entity manager owns it from
// the start, the script holder owns nothing), its "AttachTo" overloads, and
// the factory "CreateAnimationEffector", whose result the manager owns.
#include <luabind/luabind.hpp>

#include "Framework/Animation/AutoRegisterAnimationEffector.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CAutoRegisterAnimationEffector);

namespace
{
typedef CAutoRegisterAnimationEffector AutoReg;
// An entity (a scene object among them, through its entity base), or nil
// for nothing. Declared here because this class's "AttachTo" hides the
// base script class's.
void (AutoReg::*const kAttachTo)(CEntity*) = &CEntity::AttachTo;
} // namespace

bool RegisterAutoRegAnimationEffectorBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<AutoReg, bases<CAnimationEffectorEx>, EntityHolder<AutoReg>>(
                                       "AutoRegAnimationEffector")
                                       .def(constructor<>())
                                       .def("AttachTo", kAttachTo)
                                       .def("AttachTo", &AutoReg::AttachToNamedEntity),
                                   // Registered by its constructor: Lua does not own the result.
                                   def("CreateAnimationEffector", &CreateAnimationEffector)];
    return true;
}

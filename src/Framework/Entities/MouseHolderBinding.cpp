// Script class "CMouseHolder" (base "CEntity"): no constructor and no methods
// of its own; scripts reach the one holder through the global "MouseHolder"
// that the application sets.
#include <luabind/luabind.hpp>

#include "Framework/Entities/MouseHolder.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CMouseHolder);

bool RegisterMouseHolderBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CMouseHolder, bases<CEntity>, EntityHolder<CMouseHolder>>(
        "CMouseHolder")];
    return true;
}

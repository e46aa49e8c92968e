// Script class "Timer": "Clear" only. Scripts cannot build timers; they reach
// them through the owners' "GetTimer" methods (by reference, never a copy).
#include <luabind/luabind.hpp>

#include "Base/Timer/Timer.h"
#include "Base/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

SCRIPT_ARGUMENT_TYPE(Timer);

bool BindTimer()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<Timer>("Timer").def("Clear", &Timer::Clear)];
    return true;
}

// The delayed script calls as global script functions.
#include <mutex>

#include <luabind/luabind.hpp>

#include "Base/Timer/Timer.h"
#include "Framework/Script/DelayedCalls.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// luabind checks arity: the timer argument may be left out, meaning nil.
void DelayScriptFunctionCallOnScreen(const std::string& name, float delay)
{
    DelayScriptFunctionCall(name, delay, nullptr);
}

void DelayScriptDoStringOnScreen(const std::string& text, float delay)
{
    DelayScriptDoString(text, delay, nullptr);
}
} // namespace

bool RegisterDelayedCallsBinding()
{
    // A second declaration would add every overload again (ambiguous calls).
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       CScriptManager* manager = CScriptManager::GetInstance();
                       auto lock = manager->Lock();
                       using namespace luabind;
                       module(manager->GetLuaState())[def("Timer", &DelayScriptFunctionCall),
                                                      def("Timer", &DelayScriptFunctionCallOnScreen),
                                                      def("TimerDoString", &DelayScriptDoString),
                                                      def("TimerDoString", &DelayScriptDoStringOnScreen),
                                                      def("GTimerDoString", &DelayGlobalScriptDoString)];
                   });
    return true;
}

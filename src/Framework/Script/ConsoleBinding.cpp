// Script class "Console" (no bases, no constructor); the one console is the
// global "Console", set when it is created.
#include <mutex>

#include <luabind/luabind.hpp>

#include "Framework/Script/Console.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

SCRIPT_ARGUMENT_TYPE(CConsole);

namespace
{
// luabind hands the calling state in as the extra argument.
void BlockExecutionFromScript(CConsole& console, lua_State* L)
{
    console.BlockExecution(L);
}
} // namespace

bool BindConsole()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       CScriptManager* manager = CScriptManager::GetInstance();
                       auto lock = manager->Lock();
                       lua_State* L = manager->GetLuaState();
                       using namespace luabind;
                       module(L)[class_<CConsole>("Console")
                                     .def("Log", &CConsole::AddLine)
                                     .def("RegisterCommand", &CConsole::RegisterCommand)
                                     .def("BlockExecution", &BlockExecutionFromScript)];
                   });
    return true;
}

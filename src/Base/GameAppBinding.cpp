// Script class "GameApp" (base "Engine") and the global "GetGameApp"; the
// globals "APP" and "MouseHolder"; the three-argument "DisplayMessage" call.
#include <luabind/luabind.hpp>

// lua.h declares C functions; without C linkage the calls below would not link against a Lua
// library built as C.
extern "C"
{
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Framework/Entities/MouseHolder.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

SCRIPT_ARGUMENT_TYPE(GameApp);

namespace
{
// SetCustomCursor is overloaded, so its plain address would be ambiguous in def(). These two
// wrappers have distinct names, and luabind picks between them by the script's arguments.
void SetCustomCursorNow(GameApp& app, const std::string& name)
{
    app.SetCustomCursor(name);
}
void SetCustomCursorLater(GameApp& app, const std::string& name, float delay)
{
    app.SetCustomCursor(name, delay);
}
// The mode crosses as a plain integer, so a script must pass a value of ECursorDisplayMode.
void SetCursorMode(GameApp& app, int mode)
{
    app.SetCursorMode(static_cast<ECursorDisplayMode>(mode));
}
int GetCursorMode(GameApp& app)
{
    return static_cast<int>(app.GetCursorMode());
}
float GetCurrentTime(GameApp& app)
{
    return app.GetHge() ? app.GetHge()->Timer_GetTime() : 0.0f;
}
bool ExitApp(GameApp& app)
{
    return app.Exit();
}
} // namespace

bool RegisterGameAppScriptClass()
{
    // Repeated calls return early, so the class is registered with luabind only once.
    static bool done = false;
    if (done)
        return true;
    done = true;
    CScriptManager* manager = CScriptManager::GetInstance();
    // Held to the end of the function, so the Lua state is not shared with another locking thread
    // while it is changed.
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<GameApp, ZelvoFramework::CEngine>("GameApp")
                                       .def("SetCustomCursor", &SetCustomCursorNow)
                                       .def("SetCustomCursor", &SetCustomCursorLater)
                                       .def("SetCursorMode", &SetCursorMode)
                                       .def("GetCursorMode", &GetCursorMode)
                                       .def("GetCurrentTime", &GetCurrentTime)
                                       .def("Exit", &ExitApp)
                                       .def("PerformExit", &GameApp::PerformExit)
                                       .def("IsFullScreen", &GameApp::IsFullScreen)
                                       .def("OpenUrlFromFile", &GameApp::OpenUrlFromFile)
                                       .def("Minimize", &GameApp::Minimize),
                                   def("GetGameApp", &GetGameApp)];
    return true;
}

void SetGameAppScriptGlobals(GameApp* app)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    manager->SetGlobal("APP", app);
    manager->SetGlobal("MouseHolder", CMouseHolder::GetInstance());
}

void CallDisplayMessageScript(const std::string& caption, const std::string& text, int code)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    // Remembered so that the stack ends as it began, whether the call succeeds or leaves an error
    // message.
    const int top = lua_gettop(L);
    // Pushed first, because lua_pcall needs the handler below the function and its arguments. On
    // an empty stack the handler is at 1, the function at 2 and the arguments at 3 to 5.
    lua_pushcfunction(L, &CScriptManager::ScriptErrorCallback);
    const int handler = lua_gettop(L);
    lua_getglobal(L, "DisplayMessage");
    // Pushed with its length, so a zero byte inside the text does not cut it short.
    lua_pushlstring(L, caption.data(), caption.size());
    lua_pushlstring(L, text.data(), text.size());
    lua_pushinteger(L, code);
    // A missing function is reported like any script error.
    lua_pcall(L, 3, 0, handler);
    lua_settop(L, top);
}

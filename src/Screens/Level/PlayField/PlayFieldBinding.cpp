// Script class "CPlayField" (base "CEntity") with its constructor (which
// registers the play field: the holder owns nothing), the globals
// "GetTrackObjectUnderMouse" and "SetTrackObjectUnderMouse", and the calls of
// the scene script's functions with the arguments level play passes.
#include <luabind/luabind.hpp>

#include <exception>
#include <string>
#include <vector>

#include "Base/Timer/Timer.h"
#include "Framework/Animation/Animation.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/Vector.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/PlayField/SceneScripts.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CPlayField);

namespace
{
// 1: name, 2..n: arguments. Calls the global with the arguments (a missing
// one fails like any call of nil, inside the protected call).
template <int Results> int CallGlobalThunk(lua_State* L)
{
    // With name, a and b on the stack, the function is fetched to the top and then replaces the
    // name in slot 1, leaving function, a, b: a call with two arguments.
    lua_pushvalue(L, 1);
    // The lookup may run a metamethod of the globals table and raise an error, which is why it
    // happens in here and not in CallScene.
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, Results);
    // lua_call has cut or padded the results to exactly this number, so a function that returns
    // nothing yields nil when one result is wanted.
    return Results;
}

// A failure outside the protected call, reported the way a script error is.
void ReportFailure(lua_State* L, const std::string& message)
{
    // The callback is called directly as a C++ function and finds the message on top of the stack,
    // where Lua would have put it for a real error.
    lua_pushlstring(L, message.data(), message.size());
    CScriptManager::ScriptErrorCallback(L);
    lua_pop(L, 1);
}

// name(arguments...): push pushes the arguments and returns their count.
// With Results 1 the result is read by read while it is on the stack.
template <int Results, class Push, class Read> bool CallScene(const std::string& name, Push push, Read read)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Held until the function returns, script run included. Scene functions call back into the
    // play field, which comes here again, so the lock has to let the same thread in twice.
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    // In a nested call the stack already holds values of the outer one, so everything is measured
    // from this height and nothing below it is touched.
    const int top = lua_gettop(L);
    lua_pushcfunction(L, &CScriptManager::ScriptErrorCallback);
    // An absolute index, since lua_pcall needs the handler's place after the function and its
    // arguments have been pushed above it.
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, &CallGlobalThunk<Results>);
    lua_pushlstring(L, name.data(), name.size());
    int count = 0;
    try
    {
        // Converting a C++ value can throw, for instance when its class is not registered with
        // luabind. That happens outside lua_pcall, so it is caught here and the half-pushed
        // arguments are dropped before reporting.
        count = push(L);
    }
    catch (const std::exception& e)
    {
        lua_settop(L, top);
        ReportFailure(L, name + ": " + e.what());
        return false;
    }
    // The name counts as an argument of the thunk: "OnMouseMove" with its two vectors makes three.
    // On an error Lua has already run the handler, and read is skipped.
    bool ok = lua_pcall(L, 1 + count, Results, handler) == 0;
    if (ok)
        ok = read(L);
    // Drops the handler, the result or error value and anything read left behind, so read must
    // have copied what it needs.
    lua_settop(L, top);
    return ok;
}

template <class Push> void CallScene(const std::string& name, Push push)
{
    // For calls whose outcome nobody waits for: a missing or failing function is reported by the
    // handler and the caller simply carries on.
    CallScene<0>(name, push, [](lua_State*) { return true; });
}

template <class T> void PushValue(lua_State* L, const T& value)
{
    luabind::detail::convert_to_lua(L, value);
}

// A pointer as its registered class, by pointer (Lua does not own it).
template <class T> void PushPointer(lua_State* L, T* pointer)
{
    // A null pointer reaches the script as nil, which it can test; "OnObjectMouseUp" over empty
    // space depends on this.
    if (pointer)
        luabind::detail::convert_to_lua(L, pointer);
    else
        lua_pushnil(L);
}

void SetTrackObjectUnderMouse(bool track)
{
    CPlayField::SetTrackObjectUnderMouse(track);
}

bool GetTrackObjectUnderMouse()
{
    return CPlayField::GetTrackObjectUnderMouse();
}

void TimerDoString(CPlayField& playField, const std::string& text, float delay)
{
    // A free function whose first parameter is the play field, so that luabind can register it as
    // a method and scripts call it on the object.
    DelayScriptDoString(playField, text, delay);
}
} // namespace

// --- Scene script calls -------------------------------------------------------------

void CallSceneFunction(const std::string& name, CGameObject* object)
{
    CallScene(name,
              [object](lua_State* L)
              {
                  PushPointer(L, object);
                  return 1;
              });
}

void CallSceneFunction(const std::string& name, CPlayField* playField)
{
    // During "OnSceneFree" the play field is inside its destructor, so a script must not keep this
    // argument beyond the call.
    CallScene(name,
              [playField](lua_State* L)
              {
                  PushPointer(L, playField);
                  return 1;
              });
}

void CallSceneFunction(const std::string& name, float value)
{
    CallScene(name,
              [value](lua_State* L)
              {
                  lua_pushnumber(L, value);
                  return 1;
              });
}

void CallSceneFunction(const std::string& name, const std::string& text)
{
    // Capturing by reference is enough, since the push runs before CallScene returns. Lua makes
    // its own copy of the bytes, with the length given, so embedded zeros survive.
    CallScene(name,
              [&text](lua_State* L)
              {
                  lua_pushlstring(L, text.data(), text.size());
                  return 1;
              });
}

void CallSceneFunction(const std::string& name, const std::string& text, CGameObject* object)
{
    // The object may have been deleted before the call; a null one becomes nil but still counts as
    // the second argument.
    CallScene(name,
              [&text, object](lua_State* L)
              {
                  lua_pushlstring(L, text.data(), text.size());
                  PushPointer(L, object);
                  return 2;
              });
}

void CallSceneFunction(const std::string& name, const hgeVector& from, const hgeVector& to)
{
    // The order is the old position, then the new one, as the mouse handling passes them.
    CallScene(name,
              [&from, &to](lua_State* L)
              {
                  PushValue(L, from);
                  PushValue(L, to);
                  return 2;
              });
}

void CallSceneFunction(const std::string& name, std::vector<std::string>* list)
{
    // The script fills the caller's own vector through the pointer. It is valid only for the
    // length of the call, as ShowHint keeps its vector on the stack.
    CallScene(name,
              [list](lua_State* L)
              {
                  PushPointer(L, list);
                  return 1;
              });
}

bool CallSceneNumberFunction(const std::string& name, CGameObject* object, float& result)
{
    // True only when the function ran and returned a number. In all other cases result keeps its
    // value, so a caller can set a default beforehand.
    return CallScene<1>(
        name,
        [object](lua_State* L)
        {
            PushPointer(L, object);
            return 1;
        },
        [&name, &result](lua_State* L)
        {
            // Tests the exact type: a string such as "12", which lua_isnumber would accept, is
            // reported as a failure.
            if (lua_type(L, -1) != LUA_TNUMBER)
            {
                ReportFailure(L, name + " did not return a number");
                return false;
            }
            result = static_cast<float>(lua_tonumber(L, -1));
            return true;
        });
}

void SetPlayFieldGlobal(CPlayField* playField)
{
    // Replaces whatever the global held, so the play field created last is the one scripts reach.
    CScriptManager::GetInstance()->SetGlobal("play_field", playField);
}

void ClearPlayFieldGlobal(CPlayField* playField)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    // This runs inside the play field's destructor, where an escaping exception would end the
    // program.
    try
    {
        luabind::object global = luabind::globals(L)["play_field"];
        if (luabind::type(global) == LUA_TNIL)
            return;
        // The cast gives null for a value of another type, which cannot equal the play field. The
        // comparison matters when a newer play field has taken the name over: the older one, dying
        // later, must leave it alone.
        CPlayField* named = luabind::object_cast_nothrow<CPlayField*>(global).get_value_or(nullptr);
        if (named == playField)
            luabind::globals(L)["play_field"] = luabind::object();
    }
    catch (const std::exception&)
    {
        // A global that is no play field is left as the scripts set it.
    }
}

// --- Registration ---------------------------------------------------------------------

bool RegisterPlayFieldScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    // luabind needs the base class CEntity registered before this one. CreateObject has no
    // optional arguments, so scripts pass all eight. Go and Stop are virtual, so a call from a
    // script reaches an override in a derived class.
    module(manager->GetLuaState())[class_<CPlayField, CEntity, EntityHolder<CPlayField>>("CPlayField")
                                       .def(constructor<CLevelScreen*>())
                                       .def("CreateObject", &CPlayField::CreateObject)
                                       .def("HasObject", &CPlayField::HasObject)
                                       .def("GetObject", &CPlayField::GetObject)
                                       .def("DeleteObject", &CPlayField::DeleteObject)
                                       .def("FindObjectByPos", &CPlayField::FindObjectByPos)
                                       .def("GetLevelScreen", &CPlayField::GetLevelScreen)
                                       .def("CreateComics", &CPlayField::CreateComics)
                                       .def("SetTool", &CPlayField::SetTool)
                                       .def("GetTool", &CPlayField::GetTool)
                                       .def("OnObjectFound", &CPlayField::OnObjectFound)
                                       .def("OnToolFound", &CPlayField::OnToolFound)
                                       .def("IgnoreOnTestPoint", &CPlayField::IgnoreOnTestPoint)
                                       .def("DoNotIgnoreOnTestPoint", &CPlayField::DoNotIgnoreOnTestPoint)
                                       .def("UpdateObjectUnderMouse", &CPlayField::UpdateObjectUnderMouse)
                                       .def("Go", &CPlayField::Go)
                                       .def("Stop", &CPlayField::Stop)
                                       .def("ShowWrongObjectEffect", &CPlayField::ShowWrongObjectEffect)
                                       .def("GetTimer", &CPlayField::GetTimer)
                                       .def("TimerDoString", &TimerDoString),
                                   def("GetTrackObjectUnderMouse", &GetTrackObjectUnderMouse),
                                   def("SetTrackObjectUnderMouse", &SetTrackObjectUnderMouse)];
    return true;
}

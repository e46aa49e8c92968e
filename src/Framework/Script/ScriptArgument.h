#pragma once
// Pushing C++ values onto the script stack without luabind in this header.
// Pointers go as their registered script class (by pointer, not owned by the
// script): the binding file of a class instantiates the pointer form for it
// with SCRIPT_ARGUMENT_TYPE (Framework/Script/ScriptArgumentPush.h).
#include <string>

struct lua_State;

// Pushes the object as its most-derived registered class; null is nil.
template <class U> void PushScriptArgument(lua_State* L, U* value);

void PushScriptArgument(lua_State* L, bool value);
void PushScriptArgument(lua_State* L, int value);
void PushScriptArgument(lua_State* L, float value);
void PushScriptArgument(lua_State* L, double value);
void PushScriptArgument(lua_State* L, const std::string& value);
void PushScriptArgument(lua_State* L, const char* value);

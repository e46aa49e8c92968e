#pragma once
// The pointer form of PushScriptArgument. Include only from *Binding.cpp
// files (it pulls in luabind) and instantiate it once per bound class:
//   SCRIPT_ARGUMENT_TYPE(ZelvoFramework::CEntity);
#include <luabind/luabind.hpp>

#include "Framework/Script/ScriptArgument.h"

template <class U> void PushScriptArgument(lua_State* L, U* value)
{
    if (!value)
    {
        lua_pushnil(L);
        return;
    }
    // A plain pointer: luabind's default is "not owned by Lua".
    luabind::detail::convert_to_lua(L, value);
}

#define SCRIPT_ARGUMENT_TYPE(U) template void PushScriptArgument<U>(lua_State*, U*)

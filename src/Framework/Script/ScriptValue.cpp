/*
 * Keeps a Lua value alive by storing it in the registry and remembering its integer reference
 * together with the generation of the state that issued it. A copy takes a registry slot of its
 * own, so each object releases just its own reference in Reset. LiveState compares generations
 * before a stored number is used, so a number from a closed state is not looked up in a later one.
 * The functions at the end push plain C++ values as call arguments.
 */
#include "Framework/Script/ScriptValue.h"

#include <string>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include "Framework/Script/ScriptArgument.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// A lock of the manager's state, or none once the teardown has ended it.
std::unique_lock<std::recursive_mutex> LockState()
{
    if (CScriptManager* manager = CScriptManager::GetInstance())
        return manager->Lock();
    return std::unique_lock<std::recursive_mutex>();
}

// The live state a reference of that generation belongs to, or null.
lua_State* LiveState(unsigned generation)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    if (!manager || generation != CScriptManager::GetStateGeneration())
        return nullptr;
    return manager->GetLuaState();
}
} // namespace

CScriptValue::CScriptValue() : m_ref(LUA_NOREF), m_generation(0) {}

CScriptValue::CScriptValue(lua_State* L, int index) : m_ref(LUA_NOREF), m_generation(0)
{
    auto lock = LockState();
    if (lua_isnil(L, index))
        return;
    lua_pushvalue(L, index);
    // luaL_ref pops the copy pushed above, which leaves the caller's stack as it was.
    m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
    m_generation = CScriptManager::GetStateGeneration();
}

CScriptValue::CScriptValue(const CScriptValue& other) : m_ref(LUA_NOREF), m_generation(0)
{
    *this = other;
}

CScriptValue& CScriptValue::operator=(const CScriptValue& other)
{
    if (this == &other)
        return *this;
    Reset();
    if (other.IsEmpty())
        return *this;
    auto lock = LockState();
    if (lua_State* L = LiveState(other.m_generation))
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, other.m_ref);
        m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
        m_generation = other.m_generation;
    }
    return *this;
}

CScriptValue::~CScriptValue()
{
    Reset();
}

void CScriptValue::Reset()
{
    if (IsEmpty())
        return;
    auto lock = LockState();
    // A reference from a closed state is dropped without luaL_unref, since the same number may
    // name another value in the new state.
    if (lua_State* L = LiveState(m_generation))
        luaL_unref(L, LUA_REGISTRYINDEX, m_ref);
    m_ref = LUA_NOREF;
}

bool CScriptValue::IsSet() const
{
    if (IsEmpty())
        return false;
    auto lock = LockState();
    lua_State* L = LiveState(m_generation);
    if (!L)
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    const bool set = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return set;
}

void CScriptValue::Push(lua_State* L) const
{
    // Both paths push exactly one value, so a caller can count on the stack growing by one.
    if (IsEmpty() || LiveState(m_generation) != L)
    {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
}

// The plain forms of PushScriptArgument live here: they need no luabind.
void PushScriptArgument(lua_State* L, bool value)
{
    lua_pushboolean(L, value ? 1 : 0);
}

void PushScriptArgument(lua_State* L, int value)
{
    lua_pushinteger(L, value);
}

void PushScriptArgument(lua_State* L, float value)
{
    lua_pushnumber(L, value);
}

void PushScriptArgument(lua_State* L, double value)
{
    lua_pushnumber(L, value);
}

void PushScriptArgument(lua_State* L, const std::string& value)
{
    lua_pushlstring(L, value.data(), value.size());
}

// Without this overload a string literal would convert to bool in preference to std::string and
// arrive in Lua as true.
void PushScriptArgument(lua_State* L, const char* value)
{
    if (value)
        lua_pushstring(L, value);
    else
        lua_pushnil(L);
}

#include "Framework/Script/ScriptManager.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <luabind/error.hpp>
#include <luabind/open.hpp>

#include "Framework/Core/GameLog.h"
#include "Framework/Core/ProcessObject.h"
#include "Framework/Script/Console.h"
#include "Framework/Script/ScriptValue.h"
#include "Platform/Engine/CloseRequest.h"
#include "Platform/Files/LuaFileHooks.h"
#include "Platform/Log/Log.h"
#include "Platform/Os/Thread.h"

namespace
{
std::atomic<unsigned> s_generation(0);

// Puts the stack back to its height at construction, on every path out.
class CStackGuard
{
  public:
    explicit CStackGuard(lua_State* L) : m_state(L), m_top(lua_gettop(L)) {}
    ~CStackGuard() { lua_settop(m_state, m_top); }
    int Top() const { return m_top; }

  private:
    lua_State* m_state;
    int m_top;
};

// The thunks below run inside a protected call, so that a failing lookup (a
// strict _G, an object without the field) is a reported error, not a panic.

// 1: name, 2..n: arguments. Calls the global with the arguments.
template <int Results> int CallGlobalThunk(lua_State* L)
{
    lua_pushvalue(L, 1);
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, Results);
    return Results;
}

// 1: object, 2: name, 3: argument. Calls object[name](object, argument).
int CallMethodThunk(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_gettable(L, 1);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
}

// 1: name, 2: value.
int SetGlobalThunk(lua_State* L)
{
    lua_settable(L, LUA_GLOBALSINDEX);
    return 0;
}

void PrintToStandardError(const std::string& line)
{
    platform::logging::Console(line);
}
} // namespace

CScriptManager* CScriptManager::GetInstance()
{
    static const SProcessRow row = {"CScriptManager", EProcessEnd::ScriptState,
                                    "closing the state deletes what Lua still owns, and their destructors "
                                    "reach the other objects: it closes after all of them"};
    return CProcessObject<CScriptManager>::Get(row);
}

unsigned CScriptManager::GetStateGeneration()
{
    return s_generation.load();
}

CScriptManager::CScriptManager() : m_state(nullptr), m_memoryUsed(0), m_memoryLimit(DefaultMemoryLimit)
{
    ++s_generation;
    // The standard allocator and panic handler, but with a budget: a script
    // that eats all memory gets a script error instead of taking the game down.
    m_state = lua_newstate(&CScriptManager::Allocate, this);
    lua_atpanic(m_state, &CScriptManager::Panic);
    luaL_openlibs(m_state);
    // The debug library once more, directly; its table stays on the stack.
    lua_pushcfunction(m_state, luaopen_debug);
    lua_call(m_state, 0, 1);
    platform::files::InstallLuaFileHooks(m_state);
    luabind::open(m_state);
    luabind::set_pcall_callback(&CScriptManager::ScriptErrorCallback);
    // A closing game stops a script that would never return (coroutines made
    // later take the hook with them).
    lua_sethook(m_state, &CScriptManager::InterruptHook, LUA_MASKCOUNT, InterruptCheckInterval);
}

void* CScriptManager::Allocate(void* self, void* block, size_t oldSize, size_t newSize)
{
    CScriptManager* manager = static_cast<CScriptManager*>(self);
    if (newSize == 0)
    {
        std::free(block);
        manager->m_memoryUsed -= oldSize;
        return nullptr;
    }
    // Shrinking is never refused (Lua counts on it).
    if (newSize > oldSize && manager->m_memoryUsed - oldSize + newSize > manager->m_memoryLimit)
        return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved)
        manager->m_memoryUsed = manager->m_memoryUsed - oldSize + newSize;
    return moved;
}

int CScriptManager::Panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    platform::logging::Console(std::string("PANIC: unprotected error in call to Lua API (") +
                               (message ? message : "(null)") + ")");
    return 0;
}

void CScriptManager::SetMemoryLimit(size_t bytes)
{
    auto lock = Lock();
    m_memoryLimit = bytes;
}

void CScriptManager::InterruptHook(lua_State* L, lua_Debug*)
{
    const char* reason = nullptr;
    if (platform::os::CThread::CancelRequested())
        reason = "script function thread cancelled";
    else if (platform::engine::IsCloseRequested())
        reason = "script stopped: the game is closing";
    if (!reason)
    {
        if (lua_gethookcount(L) != InterruptCheckInterval)
            lua_sethook(L, &CScriptManager::InterruptHook, LUA_MASKCOUNT, InterruptCheckInterval);
        return;
    }
    // From now on at every instruction, until the request is over: a script
    // that catches the error (pcall in a loop) meets it again at once outside.
    lua_sethook(L, &CScriptManager::InterruptHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", reason);
}

void CScriptManager::ReportUnhandled(int status)
{
    if (status == LUA_ERRMEM || status == LUA_ERRERR)
        Report(MessageAt(m_state, -1));
    // What the failed script held is garbage now: freed at once, so that the
    // next call does not fail outside any protected call.
    if (status == LUA_ERRMEM)
        lua_gc(m_state, LUA_GCCOLLECT, 0);
}

CScriptManager::~CScriptManager()
{
    auto lock = Lock();
    // Script values destroyed inside lua_close must not unref into it.
    ++s_generation;
    lua_close(m_state);
    m_state = nullptr;
}

void CScriptManager::SetConsoleSinks(PrintLineSink printLine, ShowConsoleSink showConsole)
{
    auto lock = Lock();
    m_printLine = std::move(printLine);
    m_showConsole = std::move(showConsole);
}

std::string CScriptManager::MessageAt(lua_State* L, int index)
{
    // lua_tostring is null for a table, nil, a boolean...: never a string from it.
    const char* text = lua_tostring(L, index);
    if (text)
        return std::string(text, lua_strlen(L, index));
    return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

void CScriptManager::Report(const std::string& message)
{
    auto lock = Lock();
    // The sinks may be console code: nothing may escape into Lua's C frames.
    try
    {
        if (m_printLine)
            m_printLine(message);
        else
            ConsolePrint(message); // the console is made on first use
        if (m_showConsole)
            m_showConsole();
        else if (!m_printLine)
            ShowConsole(); // from a worker thread: on the main thread's next frame
    }
    catch (const std::exception& e)
    {
        PrintToStandardError(std::string("console sink failed: ") + e.what());
    }
    CGameLog::GetInstance().Error("Lua error: " + message);
}

void CScriptManager::ReportLuaError()
{
    auto lock = Lock();
    CGameLog::GetInstance().Error("Lua error: " + MessageAt(m_state, -1));
}

int CScriptManager::ScriptErrorCallback(lua_State* L)
{
    try
    {
        if (CScriptManager* manager = CProcessObject<CScriptManager>::Peek())
            manager->Report(MessageAt(L, -1));
    }
    catch (...)
    {
        // A message handler must return into Lua normally.
    }
    // The message stays as the error value of the protected call.
    return 1;
}

void CScriptManager::DoFile(const std::string& path)
{
    auto lock = Lock();
    CStackGuard guard(m_state);
    try
    {
        const int loaded = platform::files::LoadLuaFile(m_state, path.c_str());
        const int status = loaded != 0 ? loaded : lua_pcall(m_state, 0, LUA_MULTRET, 0);
        if (status != 0)
            Report(MessageAt(m_state, -1));
        if (status == LUA_ERRMEM)
            lua_gc(m_state, LUA_GCCOLLECT, 0);
    }
    catch (const luabind::error&)
    {
    }
    catch (const luabind::cast_failed&)
    {
    }
}

void CScriptManager::DoString(const std::string& text)
{
    auto lock = Lock();
    CStackGuard guard(m_state);
    try
    {
        const char* chunk = text.c_str();
        const int loaded = luaL_loadbuffer(m_state, chunk, std::strlen(chunk), chunk);
        const int status = loaded != 0 ? loaded : lua_pcall(m_state, 0, LUA_MULTRET, 0);
        if (status != 0)
            Report(MessageAt(m_state, -1));
        if (status == LUA_ERRMEM)
            lua_gc(m_state, LUA_GCCOLLECT, 0);
    }
    catch (const luabind::error&)
    {
    }
    catch (const luabind::cast_failed&)
    {
    }
}

void CScriptManager::CallFunction(const std::string& name)
{
    auto lock = Lock();
    CStackGuard guard(m_state);
    lua_pushcfunction(m_state, &CScriptManager::ScriptErrorCallback);
    const int handler = lua_gettop(m_state);
    lua_pushcfunction(m_state, &CallGlobalThunk<0>);
    lua_pushlstring(m_state, name.data(), name.size());
    // A failure has been reported by the handler (out of memory excepted).
    ReportUnhandled(lua_pcall(m_state, 1, 0, handler));
}

std::string CScriptManager::CallStringFunctionWith(ArgumentPusher push, const void* console,
                                                   const std::string& name, const std::string& text)
{
    auto lock = Lock();
    CStackGuard guard(m_state);
    lua_pushcfunction(m_state, &CScriptManager::ScriptErrorCallback);
    const int handler = lua_gettop(m_state);
    lua_pushcfunction(m_state, &CallGlobalThunk<1>);
    lua_pushlstring(m_state, name.data(), name.size());
    try
    {
        push(m_state, console);
    }
    catch (const std::exception& e)
    {
        Report(e.what());
        return std::string();
    }
    lua_pushlstring(m_state, text.data(), text.size());
    const int status = lua_pcall(m_state, 3, 1, handler);
    if (status != 0)
    {
        ReportUnhandled(status);
        return std::string();
    }
    // A number is not a string result here.
    if (lua_type(m_state, -1) != LUA_TSTRING)
        return std::string();
    return std::string(lua_tostring(m_state, -1), lua_strlen(m_state, -1));
}

void CScriptManager::SetGlobalWith(const std::string& name, ArgumentPusher push, const void* object)
{
    auto lock = Lock();
    CStackGuard guard(m_state);
    lua_pushcfunction(m_state, &CScriptManager::ScriptErrorCallback);
    const int handler = lua_gettop(m_state);
    lua_pushcfunction(m_state, &SetGlobalThunk);
    lua_pushlstring(m_state, name.data(), name.size());
    try
    {
        push(m_state, object);
    }
    catch (const std::exception& e)
    {
        Report(e.what());
        return;
    }
    ReportUnhandled(lua_pcall(m_state, 2, 0, handler));
}

void CScriptManager::InvokeCallback(const std::string& name, const CScriptValue& object, ArgumentPusher push,
                                    const void* argument)
{
    auto lock = Lock();
    CStackGuard guard(m_state);
    lua_pushcfunction(m_state, &CScriptManager::ScriptErrorCallback);
    const int handler = lua_gettop(m_state);
    const bool method = object.IsSet();
    if (method)
    {
        lua_pushcfunction(m_state, &CallMethodThunk);
        object.Push(m_state);
        lua_pushlstring(m_state, name.data(), name.size());
    }
    else
    {
        lua_pushcfunction(m_state, &CallGlobalThunk<0>);
        lua_pushlstring(m_state, name.data(), name.size());
    }
    try
    {
        push(m_state, argument);
    }
    catch (const std::exception& e)
    {
        Report(e.what());
        return;
    }
    ReportUnhandled(lua_pcall(m_state, method ? 3 : 2, 0, handler));
}

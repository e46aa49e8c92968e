#pragma once
// The program's one Lua 5.1 state and the only door between the executable
// and the scripts: script files and strings run here, global functions are
// called by name, and every script error is reported the same way (a console
// line, the console shown, an Error row "Lua error: " in the HTML log).
//
// One recursive lock guards every entry into the state: the main thread and a
// script worker thread share it. Code that calls into the state itself (a
// luabind call on GetLuaState) holds Lock() around it.
#include <functional>
#include <mutex>
#include <string>

#include "Framework/Script/ScriptArgument.h"

struct lua_State;
class CScriptValue;

class CScriptManager
{
  public:
    typedef std::function<void(const std::string&)> PrintLineSink;
    typedef std::function<void()> ShowConsoleSink;
    // Pushes one argument (pointed to by the second parameter).
    typedef void (*ArgumentPusher)(lua_State*, const void*);

    // Created on the first call; closed by the teardown list after every
    // other process-wide object (Framework/Core/ProcessRoot.h), null after.
    static CScriptManager* GetInstance();

    lua_State* GetLuaState() const { return m_state; }
    std::unique_lock<std::recursive_mutex> Lock() const
    {
        return std::unique_lock<std::recursive_mutex>(m_mutex);
    }

    // Loads and runs a file through the resolver ("data\Lua\x.lua" in any
    // letter case); errors are reported, the caller is not told.
    void DoFile(const std::string& path);
    // Runs a chunk given as text (up to its first zero byte); the text is the
    // chunk name, so messages cite its first line.
    void DoString(const std::string& text);
    // Calls the global function of that name with no arguments; a failure
    // (including a missing global) is reported and the caller goes on.
    void CallFunction(const std::string& name);
    // Calls name(console, text) and returns its result when that is a string;
    // "" for a failed call (reported) or any other result (not reported).
    template <class C>
    std::string CallStringFunction(C* console, const std::string& name, const std::string& text)
    {
        return CallStringFunctionWith(&PushPointer<C>, &console, name, text);
    }
    // The global of that name becomes the object, by pointer as its
    // registered script class; Lua does not own it.
    template <class U> void SetGlobal(const std::string& name, U* object)
    {
        SetGlobalWith(name, &PushPointer<U>, &object);
    }

    // The Error row "Lua error: " + the message on top of the stack.
    void ReportLuaError();
    // Lua message handler of every protected call made for the executable:
    // reports the error and leaves the message as the error value.
    static int ScriptErrorCallback(lua_State* L);

    // The call behind the callback objects: with an object that is set,
    // object[name](object, argument); otherwise the global name(argument).
    // Errors are reported and swallowed; the stack is left as it was.
    void InvokeCallback(const std::string& name, const CScriptValue& object, ArgumentPusher push,
                        const void* argument);

    // Where the console side of a report goes instead of the console (which
    // is made by the first report); empty functions restore the console.
    void SetConsoleSinks(PrintLineSink printLine, ShowConsoleSink showConsole);

    // Increases each time a state is created; lets script values outliving a
    // closed state forget their references safely.
    static unsigned GetStateGeneration();

    // What the state may allocate in all; past it the script gets the error
    // "not enough memory" (reported like any script error). A limit below
    // what is in use only refuses growth.
    static const size_t DefaultMemoryLimit = size_t(512) << 20;
    void SetMemoryLimit(size_t bytes);
    size_t GetMemoryLimit() const { return m_memoryLimit; }
    size_t GetMemoryUsed() const { return m_memoryUsed; }

    // The count hook of the state: a script error in the running script when
    // its worker thread is being killed or the game is asked to close.
    static void InterruptHook(lua_State* L, struct lua_Debug* record);
    static const int InterruptCheckInterval = 1000; // instructions

  private:
    CScriptManager();
    ~CScriptManager();
    CScriptManager(const CScriptManager&) = delete;
    CScriptManager& operator=(const CScriptManager&) = delete;
    template <class T, class Tag> friend class CProcessObject;

    template <class U> static void PushPointer(lua_State* L, const void* argument)
    {
        PushScriptArgument(L, *static_cast<U* const*>(argument));
    }

    std::string CallStringFunctionWith(ArgumentPusher push, const void* console, const std::string& name,
                                       const std::string& text);
    void SetGlobalWith(const std::string& name, ArgumentPusher push, const void* object);
    // The whole report (console line, console shown, log row) of a message.
    void Report(const std::string& message);
    // The message at the index as text, never from a null string.
    static std::string MessageAt(lua_State* L, int index);
    // After a protected call with a message handler: the failures that Lua
    // raises without calling the handler (out of memory, a failing handler).
    void ReportUnhandled(int status);
    static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static int Panic(lua_State* L);

    lua_State* m_state;
    size_t m_memoryUsed;
    size_t m_memoryLimit;
    mutable std::recursive_mutex m_mutex;
    PrintLineSink m_printLine;
    ShowConsoleSink m_showConsole;
};

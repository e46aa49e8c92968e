#include "Framework/Script/ScriptFunctionThread.h"

#include <algorithm>
#include <chrono>
#include <thread>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include "Framework/Core/GameLog.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Os/ShellOpen.h"

CScriptFunctionThreadList g_scriptFunctionThreads;

namespace
{
// Waits for the lock unless Kill is asked for first; true when it is held.
bool LockUnlessCancelled(std::recursive_mutex& mutex)
{
    while (!mutex.try_lock())
    {
        if (platform::os::CThread::CancelRequested())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

CScriptFunctionThread::CScriptFunctionThread(const std::string& functionName)
    : m_functionName(functionName), m_scriptMutex(nullptr)
{
    // The manager hands its mutex out only through a held lock: take it
    // here, on the owner's thread, once.
    m_scriptMutex = CScriptManager::GetInstance()->Lock().mutex();
}

CScriptFunctionThread::~CScriptFunctionThread()
{
    // The body uses this object: it must end before the object does.
    Kill();
}

void CScriptFunctionThread::Thread()
{
    g_scriptFunctionThreads.PushBack(this);
    ThreadStarted();
    if (!m_functionName.empty() && m_scriptMutex && LockUnlessCancelled(*m_scriptMutex))
    {
        std::unique_lock<std::recursive_mutex> lock(*m_scriptMutex, std::adopt_lock);
        CScriptManager* manager = CScriptManager::GetInstance();
        lua_State* L = manager->GetLuaState();
        if (L)
        {
            // Only while this thread holds the state: the main thread never
            // runs with the hook, and a debug hook of the scripts comes back.
            lua_Hook oldHook = lua_gethook(L);
            const int oldMask = lua_gethookmask(L);
            const int oldCount = lua_gethookcount(L);
            // The manager's hook raises a script error once Kill is asked for.
            // It unwinds only Lua frames up to the nearest protected call (the
            // script manager's, or luabind's around a nested call).
            lua_sethook(L, &CScriptManager::InterruptHook, LUA_MASKCOUNT,
                        CScriptManager::InterruptCheckInterval);
            manager->CallFunction(m_functionName);
            lua_sethook(L, oldHook, oldMask, oldCount);
        }
    }
    g_scriptFunctionThreads.Remove(this);
}

void CScriptFunctionThreadList::PushBack(CScriptFunctionThread* thread)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threads.push_back(thread);
    m_count = static_cast<int>(m_threads.size());
}

void CScriptFunctionThreadList::Remove(CScriptFunctionThread* thread)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Its own entry, not simply the last: with two threads ending out of
    // order the last entry may be the other, still running one.
    std::deque<CScriptFunctionThread*>::reverse_iterator it =
        std::find(m_threads.rbegin(), m_threads.rend(), thread);
    if (it != m_threads.rend())
        m_threads.erase(std::next(it).base());
    m_count = static_cast<int>(m_threads.size());
}

void OpenWithShell(const std::string& path)
{
    if (!platform::os::OpenUrl(path))
        CGameLog::GetInstance().Warning("Cannot open with the desktop: " + path);
}

#pragma once
// One global script function run on a worker thread (long script work such as
// resource preloading, while the main thread keeps drawing), the process-wide
// list of such threads, and opening a path with the desktop.
#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "Platform/Os/Thread.h"

class CScriptFunctionThread : public platform::os::CThread
{
  public:
    // Nothing runs until Start.
    explicit CScriptFunctionThread(const std::string& functionName);
    // Kills (cancels the script and joins) a thread still running.
    ~CScriptFunctionThread() override;

    const std::string& GetFunctionName() const { return m_functionName; }

  protected:
    void Thread() override;

  private:
    std::string m_functionName;
    // The script manager's lock, taken by polling so that Kill is seen even
    // while another thread keeps the script state.
    std::recursive_mutex* m_scriptMutex;
};

// The running script function threads, in start order. Changed by the worker
// threads; the main thread asks only whether it is empty.
class CScriptFunctionThreadList
{
  public:
    void PushBack(CScriptFunctionThread* thread);
    // Takes out the entry of this thread (the latest one when listed twice).
    void Remove(CScriptFunctionThread* thread);
    bool IsEmpty() const { return m_count.load() == 0; }
    size_t Size() const { return static_cast<size_t>(m_count.load()); }

  private:
    mutable std::mutex m_mutex;
    std::deque<CScriptFunctionThread*> m_threads;
    std::atomic<int> m_count{0};
};

extern CScriptFunctionThreadList g_scriptFunctionThreads;

// Opens the path with the user's desktop; only web addresses are passed on
// (anything else is logged and ignored).
void OpenWithShell(const std::string& path);

#pragma once
// A worker thread in the shape the game expects: Start, IsRunning, Kill, and a
// ThreadStarted hand-shake. Kill cannot stop code by force: it raises a cancel
// flag that the running code polls (CancelRequested) and then joins.
#include <atomic>
#include <functional>
#include <mutex>
#include <condition_variable>
#include <thread>

namespace platform
{
namespace os
{
class CThread
{
  public:
    enum EResult
    {
        THREAD_OK = 0,
        THREAD_ALREADY_RUNNING = -1,
        THREAD_CANNOT_START = -2,
        THREAD_NOT_RUNNING = -3,
        THREAD_KILL_FROM_SELF = -4
    };

    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    virtual ~CThread(); // kills and joins a thread still running

    // Runs body on a new thread (or Thread() when body is empty). Returns once
    // the body has called ThreadStarted() or has ended.
    int Start(std::function<void()> body = std::function<void()>());
    bool IsRunning() const { return m_running.load(); }
    // Raises the cancel flag and joins. From the thread itself: the flag is
    // raised and THREAD_KILL_FROM_SELF returned (a thread cannot join itself).
    int Kill();
    // Called by the body: lets Start return.
    void ThreadStarted();

    // On a thread run by CThread: whether Kill was called for it. False elsewhere.
    static bool CancelRequested();
    // Whether the calling thread is one run by CThread (not the program's own).
    static bool IsWorkerThread();
    // How many CThread bodies are running now.
    static int RunningCount();

  protected:
    // The body when Start is given none.
    virtual void Thread() {}

  private:
    void Run(std::function<void()> body);
    void Join();

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancel{false};
    std::mutex m_startMutex;
    std::condition_variable m_startCondition;
    bool m_startSignalled = false;
};
} // namespace os
} // namespace platform

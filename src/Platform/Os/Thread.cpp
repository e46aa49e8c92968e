#include "Platform/Os/Thread.h"

#include <cstdio>
#include <exception>

namespace platform
{
namespace os
{
namespace
{
thread_local const std::atomic<bool>* t_cancelFlag = nullptr;
std::atomic<int> g_runningCount{0};
} // namespace

CThread::~CThread()
{
    // A derived class's Thread() must not outlive its object: derived
    // destructors should Kill first. Here at least nothing is left running.
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
    {
        m_cancel = true;
        m_thread.detach(); // deleted from its own body: it cannot join itself
        return;
    }
    Kill();
}

int CThread::Start(std::function<void()> body)
{
    if (m_running.load())
        return THREAD_ALREADY_RUNNING;
    Join(); // a finished earlier run
    m_cancel = false;
    {
        std::lock_guard<std::mutex> lock(m_startMutex);
        m_startSignalled = false;
    }
    m_running = true;
    ++g_runningCount;
    try
    {
        m_thread = std::thread(&CThread::Run, this, std::move(body));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "Thread: cannot start: %s\n", e.what());
        --g_runningCount;
        m_running = false;
        return THREAD_CANNOT_START;
    }
    std::unique_lock<std::mutex> lock(m_startMutex);
    m_startCondition.wait(lock, [this]() { return m_startSignalled; });
    return THREAD_OK;
}

void CThread::Run(std::function<void()> body)
{
    t_cancelFlag = &m_cancel;
    try
    {
        if (body)
            body();
        else
            Thread();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "Thread: the body ended with an exception: %s\n", e.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "Thread: the body ended with an unknown exception\n");
    }
    t_cancelFlag = nullptr;
    // A body that never called ThreadStarted must not leave Start waiting.
    ThreadStarted();
    --g_runningCount;
    m_running = false;
}

void CThread::ThreadStarted()
{
    {
        std::lock_guard<std::mutex> lock(m_startMutex);
        m_startSignalled = true;
    }
    m_startCondition.notify_all();
}

int CThread::Kill()
{
    if (!m_thread.joinable())
        return THREAD_NOT_RUNNING;
    if (!m_running.load())
    {
        Join(); // ended on its own
        return THREAD_NOT_RUNNING;
    }
    m_cancel = true;
    if (m_thread.get_id() == std::this_thread::get_id())
        return THREAD_KILL_FROM_SELF;
    Join();
    return THREAD_OK;
}

void CThread::Join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool CThread::CancelRequested()
{
    return t_cancelFlag != nullptr && t_cancelFlag->load();
}

bool CThread::IsWorkerThread()
{
    return t_cancelFlag != nullptr;
}

int CThread::RunningCount()
{
    return g_runningCount.load();
}
} // namespace os
} // namespace platform

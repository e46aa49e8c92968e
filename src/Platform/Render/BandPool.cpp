/*
 * Runs one job on every worker thread at once. Start and Run publish the job pointer, a busy count
 * and a new generation under the mutex; each worker sees the new generation, runs the job and
 * counts down, and the last one wakes the waiter. Run also does the job on the calling thread and
 * returns when all are done, while Start leaves that to a later Wait. Without workers, both simply
 * call the job.
 */
#include "Platform/Render/BandPool.h"

namespace platform
{
namespace render
{
CBandPool::~CBandPool()
{
    // Must come before Stop: a worker that sees m_quit leaves without taking a pending job.
    Wait();
    Stop();
}

void CBandPool::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    // Left set, it would make workers created later exit at once.
    m_quit = false;
}

void CBandPool::SetWorkers(int count)
{
    Wait();
    if (count < 0)
        count = 0;
    if (count == Workers())
        return;
    Stop();
    // A worker starts from the current generation, so a Run that follows at once is not missed.
    const uint64_t generation = m_generation;
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this, generation] { WorkerLoop(generation); });
}

void CBandPool::Start(std::function<void()> job)
{
    Wait();
    if (m_threads.empty())
    {
        job();
        return;
    }
    // Workers hold a pointer to the job after Start returns, so it lives in a member. The Wait
    // above ensures none still uses the previous one.
    m_started = std::move(job);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &m_started;
        m_busy = int(m_threads.size());
        ++m_generation;
        m_running = true;
    }
    m_wake.notify_all();
}

void CBandPool::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_running)
        return;
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_running = false;
    m_job = nullptr;
}

void CBandPool::Run(const std::function<void()>& job)
{
    Wait();
    if (m_threads.empty())
    {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &job;
        m_busy = int(m_threads.size());
        ++m_generation;
    }
    m_wake.notify_all();
    job();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_job = nullptr;
}

void CBandPool::WorkerLoop(uint64_t seen)
{
    for (;;)
    {
        const std::function<void()>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_generation != seen; });
            if (m_quit)
                return;
            // Remembering the generation keeps a quick worker from running the same job twice.
            seen = m_generation;
            job = m_job;
        }
        (*job)();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_busy == 0)
            m_done.notify_all();
    }
}
} // namespace render
} // namespace platform

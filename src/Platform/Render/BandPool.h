#pragma once
// A small persistent pool: Run() executes the same job on every worker and on the
// calling thread, and returns when all of them are done. Jobs share work through
// their own counters.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform
{
namespace render
{
class CBandPool
{
  public:
    CBandPool() = default;
    ~CBandPool();
    CBandPool(const CBandPool&) = delete;
    CBandPool& operator=(const CBandPool&) = delete;

    void SetWorkers(int count); // threads besides the caller; 0 stops them all
    int Workers() const { return int(m_threads.size()); }
    void Run(const std::function<void()>& job);
    // The job on the workers only; Run, Start and SetWorkers wait for it first, as Wait does.
    void Start(std::function<void()> job);
    void Wait();

  private:
    void Stop();
    void WorkerLoop(uint64_t seen);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void()>* m_job = nullptr;
    std::function<void()> m_started; // the job of Start
    bool m_running = false;          // a started job may still run
    uint64_t m_generation = 0;
    int m_busy = 0;
    bool m_quit = false;
};
} // namespace render
} // namespace platform

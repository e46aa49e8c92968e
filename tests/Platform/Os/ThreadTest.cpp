/*
 * Runs small bodies on CThread and watches them through atomics shared with the test. Start is
 * expected to block until the body calls ThreadStarted, yet a body that skips that call must not
 * hang it. Kill raises a flag that the body has to poll for itself, then waits for the body to
 * end. Where a body ends on its own, the test polls IsRunning through Eventually instead of
 * joining.
 */
#include "Platform/Os/Thread.h"
#include "Common/LogCapture.h"

#include <chrono>
#include <stdexcept>

#include <gtest/gtest.h>

using platform::os::CThread;

namespace
{
// Waits for a condition another thread makes true; the bound only keeps a
// broken build from hanging, it measures nothing.
template <typename F> bool Eventually(F condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class CCountingThread : public CThread
{
  public:
    // Kill belongs in this destructor: by the time the base destructor runs, runs is gone and a
    // virtual call no longer reaches this class's Thread().
    ~CCountingThread() override { Kill(); }
    std::atomic<int> runs{0};

  protected:
    void Thread() override
    {
        ThreadStarted();
        ++runs;
    }
};
} // namespace

TEST(Thread, StartWaitsForThreadStartedAndIsRunningFollowsTheBody)
{
    CThread thread;
    EXPECT_FALSE(thread.IsRunning());
    std::atomic<bool> before{false}, release{false};
    // Taken before Start and compared as a difference, so the check does not assume that the count
    // begins at zero.
    const int baseline = CThread::RunningCount();
    ASSERT_EQ(thread.Start(
                  [&]()
                  {
                      // The delay makes an early return visible: a Start that did not wait would
                      // find before still false.
                      std::this_thread::sleep_for(std::chrono::milliseconds(20));
                      before = true;
                      thread.ThreadStarted();
                      while (!release)
                          std::this_thread::yield();
                  }),
              CThread::THREAD_OK);
    EXPECT_TRUE(before) << "Start returned before the body said it runs";
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(CThread::RunningCount(), baseline + 1);
    // The first body still spins on release here, so the refusal does not depend on timing.
    EXPECT_EQ(thread.Start([]() {}), CThread::THREAD_ALREADY_RUNNING);
    release = true;
    EXPECT_TRUE(Eventually([&]() { return !thread.IsRunning(); }));
    EXPECT_EQ(CThread::RunningCount(), baseline);

    // It can run again, and a body that never calls ThreadStarted does not hang Start.
    std::atomic<int> second{0};
    ASSERT_EQ(thread.Start([&]() { second = 1; }), CThread::THREAD_OK);
    EXPECT_TRUE(Eventually([&]() { return !thread.IsRunning(); }));
    EXPECT_EQ(second, 1);
}

TEST(Thread, KillRaisesTheCancelFlagOfThatThreadOnlyAndJoins)
{
    CThread thread;
    std::atomic<bool> sawCancel{false};
    ASSERT_EQ(thread.Start(
                  [&]()
                  {
                      thread.ThreadStarted();
                      while (!CThread::CancelRequested())
                          std::this_thread::yield();
                      sawCancel = true;
                  }),
              CThread::THREAD_OK);
    // The static call answers for the thread that makes it: the body polls its own flag, this line
    // reads the main thread's.
    EXPECT_FALSE(CThread::CancelRequested()) << "the main thread is never cancelled";
    EXPECT_EQ(thread.Kill(), CThread::THREAD_OK);
    // No polling is needed, because Kill has already waited for the body's last write.
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.Kill(), CThread::THREAD_NOT_RUNNING);

    // The flag starts clear on the next run.
    std::atomic<int> cancelledAtStart{-1};
    // The initial -1 tells a body that never ran from one that found the flag clear (0) or raised
    // (1).
    ASSERT_EQ(thread.Start([&]() { cancelledAtStart = CThread::CancelRequested() ? 1 : 0; }),
              CThread::THREAD_OK);
    EXPECT_TRUE(Eventually([&]() { return !thread.IsRunning(); }));
    EXPECT_EQ(cancelledAtStart, 0);
}

TEST(Thread, ThrowingBodyEndsTheThreadQuietlyAndDestructorKills)
{
    {
        CThread thread;
        CLogCapture log;
        // An exception that leaves a thread's entry function would end the process, so CThread has
        // to catch it; its text must then turn up in the log.
        ASSERT_EQ(thread.Start([]() { throw std::runtime_error("script failed"); }), CThread::THREAD_OK);
        EXPECT_TRUE(Eventually([&]() { return !thread.IsRunning(); }));
        thread.Kill();
        EXPECT_NE(log.Text().find("script failed"), std::string::npos);
    }
    // Lives outside the block because the body writes it while the destructor of thread is
    // waiting.
    std::atomic<bool> ended{false};
    {
        CThread thread;
        thread.Start(
            [&]()
            {
                thread.ThreadStarted();
                while (!CThread::CancelRequested())
                    std::this_thread::yield();
                ended = true;
            });
    } // destroyed while running
    EXPECT_TRUE(ended);

    CCountingThread derived;
    ASSERT_EQ(derived.Start(), CThread::THREAD_OK);
    EXPECT_TRUE(Eventually([&]() { return !derived.IsRunning(); }));
    EXPECT_EQ(derived.runs, 1) << "without a body the virtual Thread() runs";
}

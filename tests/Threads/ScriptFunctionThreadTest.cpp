// Script functions on a worker thread: the thread list, errors, and Kill
// cancelling a running script or one still waiting for the script state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

extern "C"
{
#include <lua.h>
}

#include "Framework/Script/ScriptFixture.h"
#include "Framework/Script/ScriptFunctionThread.h"

namespace
{
// Atomic because the worker writes them while the main thread polls.
std::atomic<int> s_probeCalls{0};
std::atomic<size_t> s_listedThreads{0};
// A plain value, so it is read only after the wait for the worker's end.
std::thread::id s_probeThread;

// Called from the script, on whichever thread runs it. The call count goes up last, so a test that
// sees it change finds the other two values already stored.
int ThreadProbe(lua_State*)
{
    s_listedThreads = g_scriptFunctionThreads.Size();
    s_probeThread = std::this_thread::get_id();
    ++s_probeCalls;
    return 0;
}

// Bounded waits: a hang fails the test instead of stalling the run.
template <class Condition> bool WaitFor(Condition condition)
{
    // At least ten seconds of polling before it gives up. The condition is tested before each
    // sleep, so one that already holds costs no time.
    for (int i = 0; i < 10000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class ScriptFunctionThreadTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first because it provides L. The probe values are statics and outlive a
        // test, so they are reset each time.
        ScriptFixture::SetUp();
        s_probeCalls = 0;
        s_listedThreads = 0;
        s_probeThread = std::thread::id();
        lua_register(L, "ThreadProbe", &ThreadProbe);
    }
    void TearDown() override
    {
        m_manager->DoString("ThreadProbe = nil Work = nil");
        ScriptFixture::TearDown();
    }
};
} // namespace

TEST_F(ScriptFunctionThreadTest, RunsTheFunctionOnTheWorkerWhileListed)
{
    Run("function Work() ThreadProbe() end");
    CScriptFunctionThread thread("Work");
    ASSERT_EQ(platform::os::CThread::THREAD_OK, thread.Start());
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(1, s_probeCalls.load());
    EXPECT_NE(std::this_thread::get_id(), s_probeThread);
    // Recorded from inside the script, so it shows the thread in the list during the call. The
    // next check shows it gone after the end.
    EXPECT_EQ(1u, s_listedThreads.load());
    EXPECT_TRUE(g_scriptFunctionThreads.IsEmpty());
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(ScriptFunctionThreadTest, AnEmptyNameCallsNothingAndLeavesTheListEmpty)
{
    CScriptFunctionThread thread("");
    ASSERT_EQ(platform::os::CThread::THREAD_OK, thread.Start());
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(0, s_probeCalls.load());
    EXPECT_TRUE(g_scriptFunctionThreads.IsEmpty());
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(ScriptFunctionThreadTest, AScriptErrorIsReportedAndTheThreadEndsNormally)
{
    Run("function Work() error('preload broke') end");
    CScriptFunctionThread thread("Work");
    thread.Start();
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
    ASSERT_EQ(1u, m_lines.size());
    EXPECT_NE(std::string::npos, m_lines[0].find("preload broke"));
    // One error gives one console line, one show and one row in the log.
    EXPECT_EQ(1, m_shown);
    EXPECT_EQ(1, LogErrorRows());
    EXPECT_TRUE(g_scriptFunctionThreads.IsEmpty());
}

TEST_F(ScriptFunctionThreadTest, KillCancelsAnEndlessScriptAndFreesTheState)
{
    Run("function Work() ThreadProbe() while true do end end");
    {
        std::unique_ptr<CScriptFunctionThread> thread(new CScriptFunctionThread("Work"));
        thread->Start();
        // Kill must meet a script that is already running. Without this wait it could come before
        // the script starts, which is the case of the next test.
        ASSERT_TRUE(WaitFor([] { return s_probeCalls.load() == 1; }));
        EXPECT_FALSE(g_scriptFunctionThreads.IsEmpty());
        EXPECT_EQ(platform::os::CThread::THREAD_OK, thread->Kill());
        // Checked without a wait: when Kill returns, the thread has ended.
        EXPECT_FALSE(thread->IsRunning());
    }
    EXPECT_TRUE(g_scriptFunctionThreads.IsEmpty());
    ASSERT_EQ(1u, m_lines.size());
    EXPECT_NE(std::string::npos, m_lines[0].find("cancelled"));
    // The main thread gets the state back, without the cancel hook.
    m_lines.clear();
    // Long enough for a cancel hook left on the state to strike.
    Run("local n = 0 for i = 1, 100000 do n = n + i end");
}

TEST_F(ScriptFunctionThreadTest, KillDoesNotWaitForAStateTheMainThreadHolds)
{
    Run("function Work() ThreadProbe() end");
    CScriptFunctionThread thread("Work");
    {
        // Held across both Start and Kill, so the worker cannot get into the script. A Kill that
        // waited for the worker to get the state would never return, as the lock goes only at the
        // end of this block.
        auto lock = m_manager->Lock();
        thread.Start();
        EXPECT_EQ(platform::os::CThread::THREAD_OK, thread.Kill());
    }
    EXPECT_EQ(0, s_probeCalls.load());
    EXPECT_TRUE(g_scriptFunctionThreads.IsEmpty());
}

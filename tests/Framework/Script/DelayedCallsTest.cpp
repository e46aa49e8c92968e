// Delayed script calls: scheduled from scripts on the chosen timer, looked up
// and reported only when they fire.
#include <memory>

#include "Base/Timer/Timer.h"
#include "Framework/Script/DelayedCalls.h"
#include "Framework/Script/ScriptFixture.h"

// Checks when and on which timer delayed script calls fire, by scheduling them in Lua and then
// stepping the timers by hand. SetUp installs two providers, one for a replaceable screen timer
// and one for the fixture's game timer, so no time passes unless a test calls Update. Scripts
// append to the global dcLog, which makes both the number and the order of calls visible. Failures
// show up as recorded console lines.
class DelayedCallsTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        RegisterDelayedCallsBinding();
        m_screenTimer.reset(new Timer());
        // The game's providers (a game of an earlier test) come back after.
        m_oldScreenProvider = SetCurrentScreenTimerProvider([this] { return m_screenTimer.get(); });
        m_oldGameProvider = SetGameTimerProvider([this] { return &m_gameTimer; });
        Run("dcLog = ''");
    }
    void TearDown() override
    {
        // Both lambdas capture this fixture, so they must be replaced before it is destroyed.
        SetCurrentScreenTimerProvider(m_oldScreenProvider);
        SetGameTimerProvider(m_oldGameProvider);
        ScriptFixture::TearDown();
    }

    std::unique_ptr<Timer> m_screenTimer;
    Timer m_gameTimer;
    TimerProvider m_oldScreenProvider;
    TimerProvider m_oldGameProvider;
};

TEST_F(DelayedCallsTest, ZeroDelayRunsOnTheFirstUpdateAndFindsALaterDefinition)
{
    // The assert inside the chunk shows that a zero delay does not run the call while it is being
    // scheduled.
    Run("Timer('DcLater', 0, nil)\nassert(dcLog == '')");
    Run("function DcLater() dcLog = dcLog .. 'L' end");
    EXPECT_EQ("", Global("dcLog"));
    m_screenTimer->Update(0.016f);
    EXPECT_EQ("L", Global("dcLog"));
    m_screenTimer->Update(0.016f);
    m_screenTimer->Update(0.016f);
    EXPECT_EQ("L", Global("dcLog"));
    EXPECT_TRUE(m_screenTimer->IsEmpty());
}

// Scheduled before the first frame, whose frame time is 0.
TEST_F(DelayedCallsTest, ZeroDelayCallRunsOnceWhenTheFirstFrameTakesNoTime)
{
    // The game timer is stepped first below, hence 'GS' although both calls are due at once.
    Run("GTimerDoString(\"dcLog = dcLog .. 'G'\", 0)\nTimerDoString(\"dcLog = dcLog .. 'S'\", 0, nil)");
    m_gameTimer.Update(0.0f);
    m_screenTimer->Update(0.0f);
    EXPECT_EQ("GS", Global("dcLog"));
    for (float dt : {0.0f, 0.016f, 0.0f})
    {
        m_gameTimer.Update(dt);
        m_screenTimer->Update(dt);
    }
    EXPECT_EQ("GS", Global("dcLog"));
    EXPECT_TRUE(m_gameTimer.IsEmpty());
    EXPECT_TRUE(m_screenTimer->IsEmpty());
}

TEST_F(DelayedCallsTest, EqualDelaysRunInSchedulingOrder)
{
    Run("function DcFirst() dcLog = dcLog .. '1' end\n"
        "Timer('DcFirst', 0.05, nil)\n"
        "TimerDoString(\"dcLog = dcLog .. '2'\", 0.05, nil)\n"
        "Timer('DcFirst', 0.05)\n");
    // With steps of 0.02 the 0.05 delay is passed on the third update (0.06); the two further
    // updates would expose a repeat.
    for (int i = 0; i < 5; ++i)
        m_screenTimer->Update(0.02f);
    EXPECT_EQ("121", Global("dcLog"));
}

TEST_F(DelayedCallsTest, MissingFunctionIsReportedWhenItFiresNotWhenScheduled)
{
    Run("Timer('DcNeverDefined', 0, nil)");
    EXPECT_TRUE(m_lines.empty());
    m_screenTimer->Update(0.016f);
    ASSERT_EQ(1u, m_lines.size());
    EXPECT_NE(std::string::npos, m_lines[0].find("attempt to call a nil value")) << m_lines[0];
    EXPECT_EQ(1, LogErrorRows());
}

TEST_F(DelayedCallsTest, GameTimerCallOutlivesTheScreenAndTheScreensCallDiesWithIt)
{
    Run("TimerDoString(\"dcLog = dcLog .. 'screen'\", 0.01, nil)\n"
        "GTimerDoString(\"dcLog = dcLog .. 'game'\", 0.01)\n");
    EXPECT_EQ(1u, m_screenTimer->GetActionCount());
    EXPECT_EQ(1u, m_gameTimer.GetActionCount());
    // Destroying the timer drops its pending call, so 'screen' must not appear in the log.
    m_screenTimer.reset();
    for (int i = 0; i < 3; ++i)
        m_gameTimer.Update(0.016f);
    EXPECT_EQ("game", Global("dcLog"));
}

TEST_F(DelayedCallsTest, NilTimerWithoutACurrentScreenIsAScriptErrorAndSchedulesNothing)
{
    m_screenTimer.reset();
    m_manager->DoString("Timer('DcNoScreen', 0, nil)");
    m_manager->DoString("TimerDoString('x = 1', 0)");
    ASSERT_EQ(2u, m_lines.size());
    EXPECT_NE(std::string::npos, m_lines[0].find("no current screen")) << m_lines[0];
    // The failed calls must not fall back to the game timer.
    EXPECT_TRUE(m_gameTimer.IsEmpty());

    SetGameTimerProvider(nullptr);
    m_manager->DoString("GTimerDoString('x = 1', 0)");
    // Lines accumulate: two from the screen calls plus this one.
    EXPECT_EQ(3u, m_lines.size());
}

TEST_F(DelayedCallsTest, AGivenTimerObjectIsUsedAndKeepsItsClearMethod)
{
    Timer own;
    m_manager->SetGlobal("dcOwnTimer", &own);
    Run("Timer('DcOwn', 1.0, dcOwnTimer)\nTimerDoString('x = 1', 1.0, dcOwnTimer)");
    EXPECT_EQ(2u, own.GetActionCount());
    EXPECT_TRUE(m_screenTimer->IsEmpty());
    // The global is a plain pointer to a local Timer, so it is set to nil before that object goes
    // out of scope.
    Run("dcOwnTimer:Clear()\ndcOwnTimer = nil");
    EXPECT_TRUE(own.IsEmpty());
}

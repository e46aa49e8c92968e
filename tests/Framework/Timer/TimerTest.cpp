/*
 * Drives Timer and Action with fixed time steps and checks when callbacks run, when actions leave
 * and when their callbacks are freed. Probe supplies callbacks that count their runs and share a
 * token, so a test can see both effects from outside. The parameterised TimerCycle covers the
 * timing rules as a table; the single tests cover clearing, destruction, order, finishing and
 * labels, including callbacks that change or destroy the timer while Update is running. A Probe
 * has to outlive the callbacks that may still run, since they write to it through a plain pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Base/Timer/Action.h"
#include "Base/Timer/Timer.h"

namespace timer_test
{

// Counts the runs of the callbacks it hands out; every copy of such a callback
// holds the token, so LiveCallbacks() says how many actions are not yet freed.
struct Probe
{
    int runs = 0;
    std::shared_ptr<int> token = std::make_shared<int>(0);

    IAction::Callback Counter()
    {
        // The local copy is what the lambda captures; a callback that captured the Probe itself
        // would not raise the token's use count.
        std::shared_ptr<int> held = token;
        int* counter = &runs;
        return [held, counter]() { ++*counter; };
    }
    // One reference is the Probe's own, so it is subtracted: with one action held by a timer the
    // use count is 2 and the result 1.
    long LiveCallbacks() const { return token.use_count() - 1; }
};

struct Case
{
    // Also becomes the generated test's name, so it has to be unique in the table and made of
    // characters GoogleTest accepts there.
    const char* name;
    float delay;
    float duration;
    bool repeat;
    float interval;
    float dt;
    // Runs expected in each single update, not a running total; its length sets how many updates
    // the test makes.
    std::vector<int> runsPerUpdate;
    int leavesAtUpdate; // 0: still held after the last update
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class TimerCycle : public ::testing::TestWithParam<Case>
{
};

TEST_P(TimerCycle, RunsAndLeavesOnTheExpectedUpdates)
{
    const Case& c = GetParam();
    Probe probe;
    Timer timer;
    timer.Add(probe.Counter(), c.delay, "cycle", c.repeat, c.interval, c.duration);

    for (size_t i = 0; i < c.runsPerUpdate.size(); ++i)
    {
        const int update = static_cast<int>(i) + 1;
        SCOPED_TRACE("update " + std::to_string(update));
        const int before = probe.runs;
        timer.Update(c.dt);
        EXPECT_EQ(probe.runs - before, c.runsPerUpdate[i]);
        // An action is still held on the update of its last run and leaves on a later one, so the
        // count and the freed callback are checked after every update.
        const bool gone = c.leavesAtUpdate != 0 && update >= c.leavesAtUpdate;
        EXPECT_EQ(timer.GetActionCount(), gone ? 0u : 1u);
        EXPECT_EQ(probe.LiveCallbacks(), gone ? 0 : 1);
    }
}

// Worked example: delay 0.5 with steps of 0.25 reaches 0 on update 2, runs on update 3 and leaves
// on update 4. A duration of 0.2 with steps of 0.1 runs at 0.2, 0.1 and 0 remaining, thus three
// times, and leaves on the fourth update. In RepeatRunsOncePerCycle the runs fall on updates 1, 5
// and 9, so a cycle takes four steps of 0.5 s, longer than the 0.75 s interval alone.
INSTANTIATE_TEST_SUITE_P(
    Timer, TimerCycle,
    ::testing::Values(
        // A single run comes on the update after the delay reached 0.
        Case{"SingleRunAfterDelay", 0.5f, -1.0f, false, 0.0f, 0.25f, {0, 0, 1, 0}, 4},
        Case{"SingleRunAfterOvershotDelay", 0.5f, -1.0f, false, 0.0f, 0.3f, {0, 0, 1, 0}, 4},
        Case{"ZeroDurationNoDelay", 0.0f, 0.0f, false, 0.0f, 0.1f, {1, 0}, 2},
        Case{"Forever", 0.0f, IAction::kForever, false, 0.0f, 0.1f, {1, 1, 1, 1, 1, 1, 1}, 0},
        Case{"DurationRunsWhileNotBelowZero", 0.0f, 0.2f, false, 0.0f, 0.1f, {1, 1, 1, 0}, 4},
        Case{"OtherNegativeDurationNeverRuns", 0.25f, -2.0f, false, 0.0f, 0.25f, {0, 0}, 2},
        Case{"RepeatRunsOncePerCycle", 0.0f, -1.0f, true, 0.75f, 0.5f, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0},
        Case{"RepeatRestoresNegativeDuration", 0.25f, -2.0f, true, 0.25f, 0.5f, {0, 0, 0, 1, 0, 0, 1}, 0},
        Case{"RepeatIntervalLandingOnZeroRestartsWithoutRun",
             0.0f,
             -1.0f,
             true,
             0.5f,
             0.25f,
             {1, 0, 0, 0, 0, 0, 0, 0, 0},
             0},
        Case{"RepeatZeroIntervalWaitsForever", 0.0f, -1.0f, true, 0.0f, 0.25f, {1, 0, 0, 0, 0}, 0},
        // Frames of 0 s (the engine's first frame) use up no duration, yet
        // the run at a remaining duration of 0 is the last one.
        Case{"SingleRunInZeroFramesRunsOnce", 0.0f, -1.0f, false, 0.0f, 0.0f, {1, 0, 0}, 2},
        Case{"ZeroDurationInZeroFramesRunsOnce", 0.0f, 0.0f, false, 0.0f, 0.0f, {1, 0, 0}, 2},
        Case{"RepeatInZeroFramesRunsOnce", 0.0f, -1.0f, true, 0.5f, 0.0f, {1, 0, 0, 0}, 0},
        Case{"PositiveDurationInZeroFramesRunsEveryFrame", 0.0f, 0.2f, false, 0.0f, 0.0f, {1, 1, 1, 1}, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Timer, ForeverKeepsItsDurationAndStopsOnlyAtClear)
{
    Probe probe;
    Timer timer;
    timer.SetHold(true); // owners honour the hold flag, Update does not
    IAction* action = timer.Add(probe.Counter(), 0.0f, "forever", false, 0.0f, IAction::kForever);
    for (int i = 0; i < 5; ++i)
        timer.Update(1.0f);
    EXPECT_EQ(probe.runs, 5);
    // Five updates of 1 s must not count the special value down, or it would turn into an ordinary
    // negative duration.
    EXPECT_EQ(action->GetDuration(), IAction::kForever);

    timer.Clear();
    timer.Update(1.0f);
    EXPECT_EQ(probe.runs, 5);
    EXPECT_TRUE(timer.IsEmpty());
    EXPECT_EQ(probe.LiveCallbacks(), 0);
}

TEST(Timer, ClearAndDestructionRunNoCallbackAndFreeEveryAction)
{
    // Puts in four actions of different kinds. An update of 0.25 s runs three of them, because
    // "delayed" still has 0.25 s of its delay left.
    auto fill = [](Timer& timer, Probe& probe)
    {
        timer.Add(probe.Counter(), 0.0f, "once", false, 0.0f, -1.0f);
        timer.Add(probe.Counter(), 0.5f, "delayed", false, 0.0f, 0.2f);
        timer.Add(probe.Counter(), 0.0f, "forever", false, 0.0f, IAction::kForever);
        timer.Add(probe.Counter(), 0.0f, "repeat", true, 0.5f, -1.0f);
    };

    Probe cleared;
    Timer timer;
    fill(timer, cleared);
    timer.Clear();
    EXPECT_TRUE(timer.IsEmpty());
    EXPECT_EQ(cleared.runs, 0);
    EXPECT_EQ(cleared.LiveCallbacks(), 0);

    // The timer stays usable after a clear, mid-life actions included.
    fill(timer, cleared);
    timer.Update(0.25f);
    EXPECT_EQ(cleared.runs, 3);
    timer.Clear();
    timer.Update(0.25f);
    EXPECT_EQ(cleared.runs, 3);
    EXPECT_EQ(cleared.LiveCallbacks(), 0);

    Probe destroyed;
    {
        // The inner scope destroys the timer while its actions are part-way through; the Probe
        // outside it then shows that nothing more ran and no callback copy is left.
        Timer doomed;
        fill(doomed, destroyed);
        doomed.Update(0.25f);
        EXPECT_EQ(destroyed.runs, 3);
    }
    EXPECT_EQ(destroyed.runs, 3);
    EXPECT_EQ(destroyed.LiveCallbacks(), 0);
}

TEST(Timer, CallbackClearingItsOwnTimerLetsThePassFinish)
{
    Probe before, after, clearing;
    Timer timer;
    timer.Add(before.Counter(), 0.0f, "before", false, 0.0f, IAction::kForever);
    timer.Add(
        [&timer, counter = clearing.Counter()]()
        {
            counter();
            timer.Clear();
        },
        0.0f, "clearing", false, 0.0f, IAction::kForever);
    timer.Add(after.Counter(), 0.0f, "after", false, 0.0f, IAction::kForever);

    timer.Update(0.1f);
    EXPECT_EQ(before.runs, 1);
    EXPECT_EQ(clearing.runs, 1);
    EXPECT_EQ(after.runs, 1); // finished by the clear, still updated in this pass
    EXPECT_TRUE(timer.IsEmpty());
    EXPECT_EQ(before.LiveCallbacks() + clearing.LiveCallbacks() + after.LiveCallbacks(), 0);

    timer.Update(0.1f);
    // The sum of 3 is one run each from the first pass, so the second pass ran nothing.
    EXPECT_EQ(before.runs + clearing.runs + after.runs, 3);
}

TEST(Timer, CallbackDestroyingItsOwnTimerLetsThePassFinish)
{
    Probe after;
    auto timer = std::make_unique<Timer>();
    // The callback holds the unique_ptr by reference and deletes the Timer whose Update is still
    // on the stack. Update therefore cannot touch the Timer's members after a callback, yet it
    // still has to reach "after".
    timer->Add([&timer]() { timer.reset(); }, 0.0f, "destroying", false, 0.0f, -1.0f);
    timer->Add(after.Counter(), 0.0f, "after", false, 0.0f, IAction::kForever);

    timer->Update(0.1f);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(after.runs, 1);
    EXPECT_EQ(after.LiveCallbacks(), 0);
}

TEST(Timer, RunsInInsertionOrderAndAdditionsWaitForTheNextPass)
{
    std::vector<std::string> order;
    Timer timer;
    timer.Add(
        [&]()
        {
            order.push_back("first");
            timer.Add([&]() { order.push_back("added"); }, 0.0f, "added", false, 0.0f, -1.0f);
        },
        0.0f, "first", false, 0.0f, -1.0f);
    timer.Add([&]() { order.push_back("second"); }, 0.0f, "second", false, 0.0f, -1.0f);

    timer.Update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // "first" and "second" have run but leave on the next pass, and "added" is already counted,
    // which makes 3. The next pass drops the two and runs "added", leaving 1.
    EXPECT_EQ(timer.GetActionCount(), 3u);

    timer.Update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "added"}));
    EXPECT_EQ(timer.GetActionCount(), 1u);

    timer.Update(0.1f);
    EXPECT_TRUE(timer.IsEmpty());
}

TEST(Action, FinishRunsTheOnFinishedCallbackOnceEvenWhenItFreesTheAction)
{
    Probe probe;
    int finished = 0;
    Action standalone(probe.Counter(), 0.0f, "standalone", false, 0.0f, 0.0f);
    standalone.Finish(); // none set: nothing happens
    standalone.SetOnFinished([&finished]() { ++finished; });
    standalone.Finish();
    // The callback is gone after the first call, so this second one leaves finished at 1.
    standalone.Finish();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(standalone.HasOnFinished());

    RefCountedHolder holder(new Action(probe.Counter(), 0.0f, "held", false, 0.0f, 0.0f));
    // The holder has the only reference, so the callback frees the action, and with it the stored
    // callback, while Finish is still running.
    holder.GetAs<IAction>()->SetOnFinished([&holder]() { holder.Reset(); });
    holder.GetAs<IAction>()->Finish();
    EXPECT_FALSE(holder);
    // The one callback left belongs to standalone, which lives until the end of the test.
    EXPECT_EQ(probe.LiveCallbacks(), 1);

    // Finishing an action from outside takes it out of its timer unrun.
    Timer timer;
    timer.Add(probe.Counter(), 0.0f, "kept", false, 0.0f, IAction::kForever);
    IAction* dropped = timer.Add(probe.Counter(), 0.0f, "dropped", false, 0.0f, IAction::kForever);
    dropped->Finish();
    timer.Update(0.1f);
    EXPECT_EQ(timer.GetActionCount(), 1u);
    EXPECT_EQ(probe.runs, 1);
}

struct LabelSource
{
    // Holds the line that the label should name; both are set in one statement, so moving the code
    // cannot make them disagree.
    int line = 0;
    std::string label;
    // One statement on one line, however the file is formatted.
    void Build(int) { line = __LINE__, label = TIMER_LABEL; }
};

TEST(Action, LabelNamesFileLineAndSignature)
{
    LabelSource source;
    source.Build(0);
    EXPECT_EQ(source.label, std::string(__FILE__) + "(" + std::to_string(source.line) +
                                ") void timer_test::LabelSource::Build(int): ");

    Timer timer;
    IAction* action = timer.Add(IAction::Callback(), 1.0f, source.label, false, 0.0f, -1.0f);
    EXPECT_EQ(action->GetLabel(), source.label);
    // The -1 passed to Add asks for a single run and reads back as 0, unlike kForever, which is
    // kept as it is.
    EXPECT_EQ(action->GetDuration(), 0.0f);
    timer.Update(1.0f);
    timer.Update(1.0f); // an empty callback is skipped, not called
    timer.Update(1.0f);
    EXPECT_TRUE(timer.IsEmpty());
}

} // namespace timer_test

// The re-entrant frame loop: nesting, ending, timer, suspension, pacing, exit.
#include <vector>

#include "EngineTestSupport.h"

using namespace enginetest;
namespace test = platform::test;

namespace
{
// Runs real loops on the manual clock, lets the callbacks record each turn in these globals, and
// compares the records once System_Start has returned. The callbacks are plain functions or
// lambdas without captures, so they reach the engine through g_hge and report through the counters
// and vectors, which SetUp clears before each test. SetUp also initiates the engine; a test then
// sets its frame function and calls System_Start, which blocks until a frame function returns
// true, a frame quota runs out or a close is accepted. Loop turn hooks push window events at
// chosen turns.
HGE* g_hge;
std::vector<std::string> g_trace;
std::vector<float> g_deltas;
std::vector<float> g_times;
int g_frames, g_renders, g_lost, g_gained, g_exitCalls;
bool g_exitAnswer;

class FrameLoop : public EngineFixture
{
  protected:
    void SetUp() override
    {
        // The base comes first because it creates hge, which is copied to g_hge on the next line.
        EngineFixture::SetUp();
        g_hge = hge;
        g_trace.clear();
        g_deltas.clear();
        g_times.clear();
        g_frames = g_renders = g_lost = g_gained = g_exitCalls = 0;
        g_exitAnswer = true;
        hge->System_SetState(HGE_RENDERFUNC, [] { return ++g_renders, false; });
        Start();
    }
};

// Returns true once the shared trace holds four entries. Two outer entries are there when the
// inner loop starts, so it runs exactly two frames.
bool InnerFrame()
{
    g_trace.push_back("inner " + std::to_string(test::LoopDepth()));
    return g_trace.size() >= 4; // true ends only the inner loop
}

// On its second frame it swaps the frame function, runs a nested loop to its end and then goes on
// as the outer level.
bool OuterFrame()
{
    ++g_frames;
    g_trace.push_back("outer " + std::to_string(test::LoopDepth()));
    if (g_frames == 2)
    {
        g_hge->System_SetState(HGE_FRAMEFUNC, InnerFrame);
        EXPECT_TRUE(g_hge->System_Start());
        g_trace.push_back("back " + std::to_string(test::LoopDepth()));
        // The frame function is one state shared by all levels. Without this line the outer loop
        // would go on calling InnerFrame.
        g_hge->System_SetState(HGE_FRAMEFUNC, OuterFrame);
    }
    return g_frames == 3;
}

TEST_F(FrameLoop, NestedStartsCountTheirDepthAndTrueEndsTheInnermost)
{
    hge->System_SetState(HGE_FRAMEFUNC, OuterFrame);
    EXPECT_TRUE(hge->System_Start());
    // The second "outer 1" frame contains the next three entries: two inner frames at depth 2,
    // then "back 1", which shows that the depth has dropped before the nested System_Start returns
    // to its caller.
    const std::vector<std::string> expected = {"outer 1", "outer 1", "inner 2",
                                               "inner 2", "back 1",  "outer 1"};
    EXPECT_EQ(expected, g_trace);
    EXPECT_EQ(0, test::LoopDepth());
    EXPECT_FALSE(test::IsEngineActive()); // inactive once the outermost loop returns
    EXPECT_EQ(3, g_renders); // outer 1, inner 1, outer 2: frames that returned true render nothing
}

TEST_F(FrameLoop, RunNFramesMakesEveryLevelReturn)
{
    static int inner;
    inner = 0;
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             ++g_frames;
                             g_hge->System_SetState(HGE_FRAMEFUNC, [] { return ++inner, false; });
                             g_hge->System_Start();
                             return false;
                         });
    // The quota counts frames over all levels: 1 outer + 4 inner = 5. Neither function ever
    // returns true, so nothing else ends these loops.
    test::QuitAfterFrames(5);
    EXPECT_TRUE(hge->System_Start());
    EXPECT_EQ(1, g_frames);
    EXPECT_EQ(4, inner);
    EXPECT_EQ(0, test::LoopDepth());
}

TEST_F(FrameLoop, DeltaIsZeroFirstThenTheClockStepSameForEveryCaller)
{
    test::SetFrameStep(0.25);
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             g_deltas.push_back(g_hge->Timer_GetDelta());
                             // A second call within the same frame must not measure again, or it
                             // would return a smaller or zero step.
                             EXPECT_EQ(g_deltas.back(), g_hge->Timer_GetDelta());
                             g_times.push_back(g_hge->Timer_GetTime());
                             return g_deltas.size() == 3;
                         });
    hge->System_Start();
    // The first frame has no predecessor, hence 0, although the clock has already made one step,
    // as the first time of 0.25 shows. Quarters are exact in binary, so comparing floats for
    // equality holds.
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.25f}), g_deltas);
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f}), g_times); // seconds since System_Initiate
}

TEST_F(FrameLoop, PacingHoldsTheFrameRateOnTheClock)
{
    // With a step of 0 a turn does not move the clock, so any time that passes comes from the
    // pacing wait: 1 / 50 = 0.02 s per frame. The check starts at index 1 because the first delta
    // is 0.
    test::SetFrameStep(0);
    hge->System_SetState(HGE_FPS, 50);
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             g_deltas.push_back(g_hge->Timer_GetDelta());
                             return g_deltas.size() == 4;
                         });
    hge->System_Start();
    ASSERT_EQ(4u, g_deltas.size());
    for (size_t i = 1; i < g_deltas.size(); ++i)
        EXPECT_NEAR(0.02f, g_deltas[i], 1e-4f);
}

TEST_F(FrameLoop, FocusLossSuspendsWithoutDontSuspendAndExcludesTheSuspendedTime)
{
    static int turns;
    turns = 0;
    test::SetFrameStep(0.1);
    hge->System_SetState(HGE_FOCUSLOSTFUNC, [] { return ++g_lost, false; });
    hge->System_SetState(HGE_FOCUSGAINFUNC, [] { return ++g_gained, false; });
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             g_trace.push_back("frame " + std::to_string(turns));
                             g_deltas.push_back(g_hge->Timer_GetDelta());
                             return g_trace.size() == 3;
                         });
    // Turn 2 loses the focus, turn 6 gets it back: turns 2-5 run no frame.
    test::SetLoopTurnHook(
        []
        {
            // The hook runs before the turn's events are handled: a loss pushed in turn 2 already
            // stops frame 2, and a gain pushed in turn 6 already lets frame 6 run.
            ++turns;
            if (turns == 2)
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            if (turns == 6)
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        });
    hge->System_Start();
    EXPECT_EQ((std::vector<std::string>{"frame 1", "frame 6", "frame 7"}), g_trace);
    EXPECT_EQ(1, g_lost);
    EXPECT_EQ(1, g_gained);
    EXPECT_EQ((std::vector<float>{0.0f, 0.1f, 0.1f}), g_deltas); // not the 0.5 s spent suspended
}

TEST_F(FrameLoop, DontSuspendKeepsFramesRunningAndItsFallSuspends)
{
    static int turns;
    turns = 0;
    hge->System_SetState(HGE_DONTSUSPEND, true);
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             // Frame 1 runs although the focus went in turn 1. Frame 2 clears the
                             // state, and from then on the loop turns without frames, which leaves
                             // the count at 2.
                             ++g_frames;
                             if (g_frames == 2)
                                 g_hge->System_SetState(HGE_DONTSUSPEND,
                                                        false); // falls while already inactive
                             return false;
                         });
    test::SetLoopTurnHook(
        []
        {
            if (++turns == 1)
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            // The frame function never returns true, so this close is what ends the loop. It also
            // shows that events are still handled while suspended.
            if (turns == 10)
                test::PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        });
    hge->System_Start();
    EXPECT_EQ(2, g_frames);
}

TEST_F(FrameLoop, HeldKeysReadAsReleasedAfterFocusLoss)
{
    // Without this the loss would suspend the loop, and no second frame could look at the key.
    hge->System_SetState(HGE_DONTSUSPEND, true);
    test::InjectKeyDown(HGEK_A);
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             ++g_frames;
                             if (g_frames == 1)
                             {
                                 EXPECT_TRUE(g_hge->Input_GetKeyState(HGEK_A));
                                 // Pushed inside frame 1 and handled before frame 2, with no
                                 // key-up ever injected: the loss of focus alone releases the key.
                                 test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                             }
                             else
                                 EXPECT_FALSE(g_hge->Input_GetKeyState(HGEK_A));
                             return g_frames == 2;
                         });
    hge->System_Start();
    EXPECT_EQ(2, g_frames);
}

TEST_F(FrameLoop, CloseAsksTheExitFunctionAndOnlyTrueEndsEveryLevel)
{
    static int turns;
    turns = 0;
    g_exitAnswer = false;
    hge->System_SetState(HGE_EXITFUNC, [] { return ++g_exitCalls, g_exitAnswer; });
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             ++g_frames;
                             if (g_frames == 1)
                             {
                                 // The nested level runs this same function, but g_frames is past
                                 // 1 by then, so it does not nest again.
                                 g_hge->System_Start(); // the close below ends this nested level too
                                 g_trace.push_back("inner returned");
                             }
                             return false;
                         });
    test::SetLoopTurnHook(
        []
        {
            ++turns;
            if (turns == 3)
                test::PushWindowEvent(SDL_WINDOWEVENT_CLOSE); // refused: frames go on
            if (turns == 5)
            {
                // The answer must change before the event is handled, since the exit function
                // reads it when asked.
                g_exitAnswer = true;
                test::PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
            }
        });
    hge->System_Start();
    // One refusal and one acceptance: the outer level ends on the same accepted close without
    // asking again.
    EXPECT_EQ(2, g_exitCalls);
    EXPECT_EQ(4, g_frames); // turns 1-4; turn 5 closes before its frame
    // The outer frame still finishes its body after the nested loop ends, but no further outer
    // frame starts; that would have made the frame count 5.
    EXPECT_EQ((std::vector<std::string>{"inner returned"}), g_trace);
}
} // namespace

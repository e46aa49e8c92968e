// A focus lost in one run of the loop is still lost in the next, and its
// return is reported.
#include <vector>

#include "EngineTestSupport.h"

using namespace enginetest;
namespace test = platform::test;

namespace
{
int g_gained, g_lost, g_turn;
std::vector<bool> g_active;

class FocusAcrossLoops : public EngineFixture
{
};

TEST_F(FocusAcrossLoops, ALoopStartedWithoutTheFocusWaitsForItsReturn)
{
    g_gained = g_lost = 0;
    hge->System_SetState(HGE_DONTSUSPEND, true);
    hge->System_SetState(HGE_FOCUSLOSTFUNC, [] { return ++g_lost, false; });
    hge->System_SetState(HGE_FOCUSGAINFUNC, [] { return ++g_gained, false; });
    hge->System_SetState(HGE_FRAMEFUNC, [] { return g_turn >= 3; });
    Start();

    g_turn = 0;
    test::SetLoopTurnHook(
        []
        {
            if (++g_turn == 1)
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        });
    hge->System_Start();
    EXPECT_EQ(1, g_lost);

    // The next run starts without the focus; its return is a focus gain.
    g_turn = 0;
    g_active.clear();
    test::SetLoopTurnHook(
        []
        {
            g_active.push_back(test::IsEngineActive());
            if (++g_turn == 2)
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        });
    hge->System_Start();
    ASSERT_GE(g_active.size(), 3u);
    EXPECT_FALSE(g_active[0]) << "the window had no focus when this run began";
    EXPECT_FALSE(g_active[1]);
    EXPECT_TRUE(g_active[2]);
    EXPECT_EQ(1, g_gained);
}
} // namespace

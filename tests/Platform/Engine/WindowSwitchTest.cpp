// Win+Tab in full screen, the delayed return to full screen, and the veto, with a
// fake OS keyboard in place of the system hook.
#include <functional>
#include <vector>

#include "EngineTestSupport.h"
#include "Platform/Engine/OsKeyboard.h"

using namespace enginetest;
namespace test = platform::test;

namespace
{
// Tests steer the engine by setting lwin, rwin and version directly, and read installed and sent
// afterwards. Any key other than the two Windows keys reads as up.
class CFakeKeyboard final : public platform::engine::COsKeyboard
{
  public:
    bool Install() override { return installed = true; }
    void Remove() override { installed = false; }
    bool IsInstalled() const override { return installed; }
    bool IsKeyDown(int vk) override { return vk == HGEK_LWIN ? lwin : vk == HGEK_RWIN ? rwin : false; }
    int MajorVersion() override { return version; }
    // The comma operator records the key and then yields true, so each send counts as delivered
    // and sent keeps the order of the calls.
    bool SendKeyDown(int vk) override { return sent.push_back(vk), true; }

    bool installed = false, lwin = false, rwin = false;
    int version = 6;
    std::vector<int> sent;
};

// The lambdas passed to System_SetState capture nothing, so they reach the running test through
// these globals. SetUp resets them for each test, except g_script, which Run assigns.
CFakeKeyboard* g_keyboard;
HGE* g_hge;
int g_switched;
bool g_allow;
std::function<void()> g_onSwitched;
std::function<bool(int)> g_script; // per frame; true ends the loop
int g_frame;

class WindowSwitch : public EngineFixture
{
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_keyboard = &m_keyboard;
        g_hge = hge;
        g_switched = 0;
        g_allow = true;
        g_onSwitched = nullptr;
        g_frame = 0;
        // The fake has to be in place before Start(), since the check on installed below expects
        // the hook to have been set up on it by then.
        test::SetOsKeyboard(&m_keyboard);
        hge->System_SetState(HGE_WINDOWED, false);
        // Keeps frames running without focus; the tests that push FOCUS_LOST need later frames to
        // go on with their script.
        hge->System_SetState(HGE_DONTSUSPEND, true);
        hge->System_SetState(HGE_CANSWITCHFUNC, [] { return g_allow; });
        hge->System_SetState(HGE_FULLSCREENCHANGEDFUNC,
                             []
                             {
                                 ++g_switched;
                                 if (g_onSwitched)
                                     g_onSwitched();
                                 return false;
                             });
        hge->System_SetState(HGE_FRAMEFUNC, [] { return g_script(++g_frame); });
        Start();
        EXPECT_TRUE(m_keyboard.installed);
    }
    // Blocks until the script returns true. The script sees frame numbers from 1, because g_frame
    // starts at 0 and is incremented before the call.
    void Run(std::function<bool(int)> script)
    {
        g_script = std::move(script);
        test::QuitAfterFrames(100); // a safety net: no script runs this long
        hge->System_Start();
    }
    bool Windowed() { return hge->System_GetState(HGE_WINDOWED); }

    CFakeKeyboard m_keyboard;
};

TEST_F(WindowSwitch, TheHookActsOnlyOnTabWithAWindowsKeyInFullScreenOnVersion6)
{
    EXPECT_FALSE(test::HookKeyDown(HGEK_TAB)); // outside System_Start the engine is inactive
    Run(
        [this](int)
        {
            m_keyboard.lwin = false;
            EXPECT_FALSE(test::HookKeyDown(HGEK_TAB)); // no Windows key
            m_keyboard.lwin = true;
            EXPECT_FALSE(test::HookKeyDown(HGEK_A)); // not Tab
            // The Windows key is still held here, so the version alone decides the result.
            m_keyboard.version = 5;
            EXPECT_FALSE(test::HookKeyDown(HGEK_TAB)); // the Tab passes on
            m_keyboard.version = 6;
            g_hge->System_SetState(HGE_WINDOWED, true);
            EXPECT_FALSE(test::HookKeyDown(HGEK_TAB)); // windowed: nothing special
            return true;
        });
    EXPECT_EQ(0, g_switched);
    EXPECT_TRUE(m_keyboard.sent.empty());
}

TEST_F(WindowSwitch, AVetoStopsTheSwitchButStillSwallowsTheTab)
{
    g_allow = false;
    Run(
        [this](int)
        {
            // The right Windows key counts as well as the left one.
            m_keyboard.rwin = true;
            EXPECT_TRUE(test::HookKeyDown(HGEK_TAB));
            return true;
        });
    EXPECT_FALSE(Windowed());
    EXPECT_EQ(0, g_switched);
    EXPECT_FALSE(test::WinTabPending());
    EXPECT_TRUE(m_keyboard.sent.empty());
}

TEST_F(WindowSwitch, WindowsKeyReleasedBeforeTheResendSwitchesStraightBack)
{
    // Runs inside the full-screen callback, so the key goes up in the middle of the switch to
    // windowed mode. The engine then finds it released, sends no keys and switches back, which
    // makes two changes in all.
    g_onSwitched = [] { g_keyboard->lwin = false; }; // released while the window was rebuilt
    Run(
        [this](int)
        {
            m_keyboard.lwin = true;
            EXPECT_TRUE(test::HookKeyDown(HGEK_TAB));
            return true;
        });
    EXPECT_FALSE(Windowed());
    EXPECT_EQ(2, g_switched);
    EXPECT_FALSE(test::WinTabPending());
    EXPECT_TRUE(m_keyboard.sent.empty());
}

TEST_F(WindowSwitch, ReturningAndStayingOneSecondGoesBackToFullScreenOnce)
{
    // The engine clock moves 0.1 s per frame, so the one-second wait lasts about ten frames.
    test::SetFrameStep(0.1);
    const int minimisedBefore = test::MinimizeRequests();
    // Static, so that the value lasts from frame to frame and the lambda can use it while
    // capturing only this.
    static double armedAt;
    Run(
        [this](int frame)
        {
            if (frame == 1)
            {
                // Win+Tab as the keyboard produces it: the Tab key-down reaches the hook first.
                m_keyboard.lwin = true;
                test::PushKey(SDL_SCANCODE_TAB, true);
            }
            if (frame == 2)
            {
                EXPECT_TRUE(Windowed());
                EXPECT_TRUE(test::WinTabPending());
                // The hook swallowed the real Tab, so the engine sends the combination again once
                // it is windowed, with the Windows key before the Tab.
                EXPECT_EQ((std::vector<int>{HGEK_LWIN, HGEK_TAB}), m_keyboard.sent);
                hgeInputEvent ev;
                EXPECT_FALSE(g_hge->Input_GetEvent(&ev)); // the Tab was swallowed
                m_keyboard.lwin = false;
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // the task switcher takes over
            }
            if (frame == 3)
            {
                // Zero or less means that no return is scheduled: losing focus does not start the
                // wait, only coming back does.
                EXPECT_LE(test::ReturnDeadline(), 0.0);
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // back to the game
            }
            if (frame == 4)
            {
                armedAt = g_hge->Timer_GetTime();
                // The deadline may have been set up to one 0.1 s frame before this reading, hence
                // the tolerance of 0.11.
                EXPECT_NEAR(armedAt + 1.0, test::ReturnDeadline(), 0.11);
            }
            // The check above allows a deadline as early as armedAt + 0.89, so stopping at 0.85
            // never tests a frame in which the return may already have happened.
            if (frame > 4 && g_hge->Timer_GetTime() < armedAt + 0.85)
            {
                EXPECT_TRUE(Windowed()) << frame;
            }
            // Frame 20 is 16 frames, or 1.6 s, after armedAt, which leaves ample time for the
            // return and for a wrong second one.
            return frame == 20;
        });
    EXPECT_FALSE(Windowed());
    EXPECT_EQ(2, g_switched); // once each way
    EXPECT_FALSE(test::WinTabPending());
    EXPECT_EQ(minimisedBefore, test::MinimizeRequests());
}

TEST_F(WindowSwitch, LeavingAgainWithinTheSecondMinimisesInstead)
{
    test::SetFrameStep(0.1);
    const int minimisedBefore = test::MinimizeRequests();
    Run(
        [this](int frame)
        {
            if (frame == 1)
            {
                m_keyboard.lwin = true;
                EXPECT_TRUE(test::HookKeyDown(HGEK_TAB));
                // Released only after the hook has returned, so the switch to windowed mode
                // stands, unlike a release during the window change.
                m_keyboard.lwin = false;
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            }
            if (frame == 2)
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            if (frame == 4)
                test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // 0.2 s later
            // From frame 4 to frame 30 is 2.6 s, so a deadline that had survived the second loss
            // of focus would have fired by now and raised g_switched to 2.
            return frame == 30;
        });
    EXPECT_EQ(minimisedBefore + 1, test::MinimizeRequests());
    EXPECT_TRUE(Windowed()); // no return to full screen
    EXPECT_EQ(1, g_switched);
    EXPECT_LE(test::ReturnDeadline(), 0.0);
}

TEST_F(WindowSwitch, ShutdownRemovesTheHookFirst)
{
    hge->System_Shutdown();
    // Start left the flag true, and only Remove() clears it.
    EXPECT_FALSE(m_keyboard.installed);
}
} // namespace

// Input through the running engine: injected events and SDL events reach the
// key state and the event queue; the special keys act on the engine.
#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "Platform/Engine/EngineTestSupport.h"

using namespace enginetest;
namespace test = platform::test;

namespace
{
// The callbacks given to the engine capture nothing, so the fixture and the scripts share their
// state through these globals.
HGE* g_hge;
// Called once per frame with a number that starts at 1. Returning true ends the engine's loop.
std::function<bool(int)> g_script;
int g_frame, g_asked, g_switched, g_exits;
bool g_allow;

// Takes the events out of the queue, so a second call in the same frame finds only what arrived in
// between.
std::vector<hgeInputEvent> DrainEvents()
{
    std::vector<hgeInputEvent> out;
    hgeInputEvent ev;
    while (g_hge->Input_GetEvent(&ev))
        out.push_back(ev);
    return out;
}

// Starts the engine with counting callbacks. A test passes Run a script that sends input in one
// frame and checks its effect in a later one.
class EngineInput : public EngineFixture
{
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_hge = hge;
        // Globals outlive a test, so counts left by the previous one must be cleared here.
        g_frame = g_asked = g_switched = g_exits = 0;
        g_allow = true;
        // Keeps frames running while the window lacks the focus, which a test run cannot count on.
        hge->System_SetState(HGE_DONTSUSPEND, true);
        hge->System_SetState(HGE_FRAMEFUNC, [] { return g_script(++g_frame); });
        // The comma operator counts the question first and then answers with g_allow, so a test
        // can refuse the switch.
        hge->System_SetState(HGE_CANSWITCHFUNC, [] { return ++g_asked, g_allow; });
        hge->System_SetState(HGE_FULLSCREENCHANGEDFUNC, [] { return ++g_switched, true; });
        hge->System_SetState(HGE_EXITFUNC, [] { return ++g_exits, true; });
        Start();
    }
    // Returns only when the loop has ended. The frame callback looks g_script up at each call, so
    // it can be set after Start. The limit of 50 frames ends a run whose script never returns
    // true.
    void Run(std::function<bool(int)> script)
    {
        g_script = std::move(script);
        test::QuitAfterFrames(50);
        hge->System_Start();
    }
};

TEST_F(EngineInput, InjectedKeysAndButtonsReachTheStateAndTheQueueForOneFrame)
{
    Run(
        [](int frame)
        {
            if (frame == 1)
            {
                test::InjectKeyDown(HGEK_GRAVE, HGEINP_CTRL, '`');
                test::InjectMouseButton(HGEK_LBUTTON, true, 12, 34);
                test::InjectWheel(-2);
                EXPECT_FALSE(g_hge->Input_KeyDown(HGEK_GRAVE)); // only from the next frame on
            }
            if (frame == 2)
            {
                EXPECT_TRUE(g_hge->Input_KeyDown(HGEK_GRAVE));
                EXPECT_TRUE(g_hge->Input_GetKeyState(HGEK_GRAVE));
                EXPECT_TRUE(g_hge->Input_GetKeyState(HGEK_LBUTTON));
                // GetKey reports the latest press, here the button, while GetChar still gives the
                // character of the key before it, since the button brought none.
                EXPECT_EQ(HGEK_LBUTTON, g_hge->Input_GetKey());
                EXPECT_EQ('`', g_hge->Input_GetChar());
                EXPECT_EQ(-2, g_hge->Input_GetMouseWheel());
                float x = 0, y = 0;
                g_hge->Input_GetMousePos(&x, &y);
                EXPECT_EQ(12.0f, x);
                EXPECT_EQ(34.0f, y);
                const std::vector<hgeInputEvent> evs = DrainEvents();
                EXPECT_EQ(3u, evs.size());
                // The ASSERT macros return without a value and cannot be used in a lambda that
                // returns bool, so the size is checked again before indexing.
                if (evs.size() == 3)
                {
                    EXPECT_EQ(INPUT_KEYDOWN, evs[0].type);
                    EXPECT_EQ(HGEINP_CTRL, evs[0].flags);
                    EXPECT_EQ(INPUT_MBUTTONDOWN, evs[1].type);
                    EXPECT_EQ(HGEK_LBUTTON, evs[1].key);
                    EXPECT_EQ(34.0f, evs[1].y);
                    EXPECT_EQ(INPUT_MOUSEWHEEL, evs[2].type);
                }
                test::InjectKeyDown(HGEK_P); // left unread: dropped at the end of frame 3
            }
            if (frame == 3)
            {
                // KeyDown is true only in the frame that receives the press. GetKeyState lasts
                // until the release, and the wheel starts each frame from 0.
                EXPECT_FALSE(g_hge->Input_KeyDown(HGEK_GRAVE));
                EXPECT_TRUE(g_hge->Input_GetKeyState(HGEK_GRAVE)); // still held
                EXPECT_EQ(0, g_hge->Input_GetMouseWheel());
            }
            if (frame == 4)
            {
                // P was injected in frame 2 and could be read in frame 3. Nobody read it there, so
                // it must not turn up now.
                EXPECT_TRUE(DrainEvents().empty());
                EXPECT_FALSE(g_hge->Input_KeyDown(HGEK_P));
            }
            return frame == 4;
        });
    // Shows that the script ended the run and not the frame limit.
    EXPECT_EQ(4, g_frame);
}

TEST_F(EngineInput, SdlKeyAndTextEventsGiveTheVirtualKeyAndCharacter)
{
    Run(
        [](int frame)
        {
            if (frame == 1)
            {
                // The text event that follows E supplies that key's character. V with Ctrl gets no
                // text, so its character stays 0.
                test::PushKey(SDL_SCANCODE_V, true, KMOD_LCTRL);
                test::PushKey(SDL_SCANCODE_E, true);
                test::PushText("\xC3\xA9");
                test::PushKey(SDL_SCANCODE_LGUI, true);
            }
            if (frame == 2)
            {
                const std::vector<hgeInputEvent> evs = DrainEvents();
                EXPECT_EQ(2u, evs.size()); // the Windows key makes no key-down event
                if (evs.size() == 2)
                {
                    // 86 is the virtual key code of the letter V.
                    EXPECT_EQ(86, evs[0].key);
                    EXPECT_EQ(HGEINP_CTRL, evs[0].flags);
                    EXPECT_EQ(0, evs[0].chr);
                    EXPECT_EQ(HGEK_E, evs[1].key);
                    // The two UTF-8 bytes C3 A9 arrive as the single character code E9.
                    EXPECT_EQ(0xE9, evs[1].chr);
                }
                // The press of the Windows key is missing from the queue but still changes the key
                // state, and its release below does make an event.
                EXPECT_TRUE(g_hge->Input_GetKeyState(HGEK_LWIN));
                EXPECT_EQ(0xE9, g_hge->Input_GetChar());
                EXPECT_STREQ("E", g_hge->Input_GetKeyName(HGEK_E));
                test::PushKey(SDL_SCANCODE_LGUI, false);
            }
            if (frame == 3)
            {
                const std::vector<hgeInputEvent> evs = DrainEvents();
                EXPECT_EQ(1u, evs.size());
                if (!evs.empty())
                {
                    EXPECT_EQ(INPUT_KEYUP, evs[0].type);
                    EXPECT_EQ(HGEK_LWIN, evs[0].key);
                }
            }
            return frame == 3;
        });
}

TEST_F(EngineInput, AltEnterAsksTheVetoAndWhenAllowedSwitchesAndTellsTheGame)
{
    Run(
        [this](int frame)
        {
            if (frame == 1)
            {
                // The veto is asked when the engine handles the key, before frame 2, so the answer
                // must be set now.
                g_allow = false;
                test::PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
            }
            if (frame == 2)
            {
                // The refused request is counted, but the window stays as it was and the game is
                // not told of a change.
                EXPECT_EQ(1, g_asked);
                EXPECT_EQ(0, g_switched);
                EXPECT_TRUE(hge->System_GetState(HGE_WINDOWED));
                EXPECT_TRUE(DrainEvents().empty()); // consumed either way
                test::PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
                g_allow = true;
                // The right Alt key must work like the left one used in frame 1.
                test::PushKey(SDL_SCANCODE_RETURN, true, KMOD_RALT);
            }
            if (frame == 3)
            {
                EXPECT_EQ(2, g_asked);
                EXPECT_EQ(1, g_switched);
                EXPECT_FALSE(hge->System_GetState(HGE_WINDOWED));
                const std::vector<hgeInputEvent> evs = DrainEvents();
                // The second Enter press is consumed as well, and it leaves no character behind.
                EXPECT_EQ(1u, evs.size()); // only the first Enter's key-up
                EXPECT_EQ(0, g_hge->Input_GetChar());
            }
            return frame == 3;
        });
    EXPECT_EQ(2, g_asked);
}

TEST_F(EngineInput, AltF4ClosesLikeTheWindow)
{
    Run(
        [](int frame)
        {
            if (frame == 1)
                test::PushKey(SDL_SCANCODE_F4, true, KMOD_LALT);
            // The script never asks to stop, so the end must come from Alt+F4. One exit call and
            // one frame show that the loop closed before frame 2.
            return false;
        });
    EXPECT_EQ(1, g_exits);
    EXPECT_EQ(1, g_frame);
}

TEST_F(EngineInput, SetMousePosMovesAtOnceAndItsWarpMakesNoEvent)
{
    Run(
        [](int frame)
        {
            if (frame == 1)
            {
                // The new position can be read in the same frame. Moving the real cursor makes SDL
                // send a motion event, which the engine has to keep from the game.
                g_hge->Input_SetMousePos(10, 20);
                float x = 0, y = 0;
                g_hge->Input_GetMousePos(&x, &y);
                EXPECT_EQ(10.0f, x);
                EXPECT_EQ(20.0f, y);
            }
            if (frame == 2)
            {
                // Other events may be present, so only mouse moves are ruled out.
                for (const hgeInputEvent& ev : DrainEvents())
                    EXPECT_NE(INPUT_MOUSEMOVE, ev.type);
                float x = 0, y = 0;
                g_hge->Input_GetMousePos(&x, &y);
                EXPECT_EQ(10.0f, x);
                EXPECT_EQ(20.0f, y);
            }
            return frame == 2;
        });
}

TEST_F(EngineInput, NothingIsReadBeforeAFrameRunsOrAfterShutdown)
{
    // Run is not called, so no frame ever takes this key in and KeyDown stays false.
    test::InjectKeyDown(HGEK_A);
    EXPECT_FALSE(hge->Input_KeyDown(HGEK_A));
    hge->System_Shutdown();
    // After shutdown the input calls still answer, with false, and GetEvent delivers nothing.
    EXPECT_FALSE(hge->Input_GetKeyState(HGEK_A));
    hgeInputEvent ev;
    EXPECT_FALSE(hge->Input_GetEvent(&ev));
}
} // namespace

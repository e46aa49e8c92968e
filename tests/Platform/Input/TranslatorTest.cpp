// SDL events into the engine's input state, without an engine: codes, characters,
// edges, special keys, the mouse and the wheel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Input/InputState.h"
#include "Platform/Input/SdlInputTranslator.h"
#include "Platform/Input/VirtualKeys.h"
#include "Platform/Test/ScriptedLoop.h"

using platform::input::CInputState;
using platform::input::CSdlInputTranslator;
using platform::input::ScancodeToVirtualKey;

namespace
{
// Clearing the event first gives each field not set here a known zero. Only the scancode
// identifies the key; the keysym's sym stays 0, so these tests hold only while translation goes by
// scancode.
SDL_Event Key(SDL_Scancode sc, bool down, Uint16 mod = 0, bool repeat = false)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.scancode = sc;
    ev.key.keysym.mod = mod;
    ev.key.repeat = repeat;
    return ev;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_TEXTINPUT;
    // The copy leaves the last byte alone and the memset has zeroed it, so the text stays
    // terminated even when a longer one is cut.
    std::strncpy(ev.text.text, utf8, sizeof(ev.text.text) - 1);
    return ev;
}

SDL_Event Motion(int x, int y)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x, ev.motion.y = y;
    return ev;
}

// The position is in window pixels; the translator turns it into logical ones when a conversion
// has been set.
SDL_Event Button(Uint8 button, bool down, int x, int y, Uint8 clicks = 1)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = button;
    ev.button.clicks = clicks;
    ev.button.x = x, ev.button.y = y;
    return ev;
}

SDL_Event Wheel(int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.x = x, ev.wheel.y = y;
    ev.wheel.direction = direction;
    return ev;
}

// Joins a translator to a bare input state. Tests feed SDL events in, then check the state
// directly or empty its event queue.
class Translator : public ::testing::Test
{
  protected:
    Translator() : tr(state) {}
    // Takes the events out of the queue in order, so a second call returns only what was fed since
    // the first.
    std::vector<hgeInputEvent> Drain()
    {
        std::vector<hgeInputEvent> out;
        hgeInputEvent ev;
        while (state.PopEvent(&ev))
            out.push_back(ev);
        return out;
    }
    void Feed(const SDL_Event& ev) { tr.Handle(ev); }

    // Declared before the translator, which is built on it: members are constructed in this order
    // and destroyed in reverse.
    CInputState state;
    CSdlInputTranslator tr;
};

TEST(VirtualKeys, ScancodesGiveTheWindowsCodesTheGameUses)
{
    // Left and right Shift share code 16 and both Enter keys give 13, while the two Windows keys
    // stay apart as 91 and 92. A scancode without a counterpart gives 0.
    const struct
    {
        SDL_Scancode sc;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_A, 65},           {SDL_SCANCODE_P, 80},      {SDL_SCANCODE_V, 86},
        {SDL_SCANCODE_Z, 90},           {SDL_SCANCODE_0, 48},      {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_9, 57},           {SDL_SCANCODE_F1, 112},    {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_TAB, 9},          {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_BACKSPACE, 8},    {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_LSHIFT, 16},      {SDL_SCANCODE_RSHIFT, 16}, {SDL_SCANCODE_RCTRL, 17},
        {SDL_SCANCODE_LALT, 18},        {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_UP, 38},          {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_INSERT, 45},
        {SDL_SCANCODE_DELETE, 46},      {SDL_SCANCODE_LGUI, 91},   {SDL_SCANCODE_RGUI, 92},
        {SDL_SCANCODE_KP_0, 96},        {SDL_SCANCODE_KP_9, 105},  {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_SEMICOLON, 186},  {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.vk, ScancodeToVirtualKey(c.sc)) << SDL_GetScancodeName(c.sc);
    EXPECT_STREQ("A", platform::input::VirtualKeyName(65));
    // A code without a name gives a placeholder and not null, so the result can be printed
    // directly.
    EXPECT_STREQ("?", platform::input::VirtualKeyName(0xFF));
}

TEST_F(Translator, AKeyDownCarriesFlagsAndTheFollowingCharacterAndHoldsForTheFrame)
{
    // Left Shift and right Ctrl are mixed to show that the event flags do not tell the sides
    // apart.
    Feed(Key(SDL_SCANCODE_A, true, KMOD_LSHIFT | KMOD_RCTRL | KMOD_CAPS));
    // SDL sends the character as a separate event after the key-down. It has to be joined to the
    // key-down already queued, which is why one event is expected below and not two.
    Feed(Text("A"));
    EXPECT_TRUE(state.KeyWentDown(HGEK_A));
    EXPECT_TRUE(state.KeyHeld(HGEK_A));
    EXPECT_EQ(HGEK_A, state.LastKey());
    EXPECT_EQ('A', state.LastChar());
    std::vector<hgeInputEvent> evs = Drain();
    ASSERT_EQ(1u, evs.size());
    EXPECT_EQ(INPUT_KEYDOWN, evs[0].type);
    EXPECT_EQ(HGEK_A, evs[0].key);
    EXPECT_EQ(HGEINP_SHIFT | HGEINP_CTRL | HGEINP_CAPSLOCK, evs[0].flags);
    EXPECT_EQ('A', evs[0].chr);

    // Ending the frame clears the edges and the last key but not the held state, which lasts until
    // the key-up.
    state.EndFrame();
    EXPECT_FALSE(state.KeyWentDown(HGEK_A));
    EXPECT_TRUE(state.KeyHeld(HGEK_A));
    EXPECT_EQ(0, state.LastKey());

    // Auto-repeat: an event and a character, but no new key-down edge.
    Feed(Key(SDL_SCANCODE_A, true, 0, true));
    Feed(Text("a"));
    EXPECT_FALSE(state.KeyWentDown(HGEK_A));
    EXPECT_EQ(0, state.LastKey());
    EXPECT_EQ('a', state.LastChar());
    evs = Drain();
    ASSERT_EQ(1u, evs.size());
    // The repeat carries no modifiers, so the flags must equal the repeat bit exactly.
    EXPECT_EQ(HGEINP_REPEAT, evs[0].flags);
    state.EndFrame();

    Feed(Key(SDL_SCANCODE_A, false));
    EXPECT_TRUE(state.KeyWentUp(HGEK_A));
    EXPECT_FALSE(state.KeyHeld(HGEK_A));
    evs = Drain();
    ASSERT_EQ(1u, evs.size());
    EXPECT_EQ(INPUT_KEYUP, evs[0].type);
}

TEST_F(Translator, TextBecomesCp1252AndUnmappableCharactersAreDropped)
{
    // The euro sign shows that this is a table lookup and no plain cut to one byte: U+20AC becomes
    // 0x80. In the emoji case the literal is split before the b, because b is a hex digit and
    // would otherwise become part of the escape.
    const struct
    {
        const char* utf8;
        std::vector<int> chars;
    } cases[] = {
        {"\xC3\xA9", {0xE9}},     // é
        {"\xE2\x82\xAC", {0x80}}, // €
        {"\xC5\xBE", {0x9E}},     // ž
        {"\xD0\xB6", {}},         // Cyrillic: none
        {"a\xF0\x9F\x98\x80"
         "b",
         {'a', 'b'}}, // an emoji between two letters
        {"\xC3", {}}, // cut short
    };
    for (const auto& c : cases)
    {
        std::vector<int> out;
        CSdlInputTranslator::Utf8ToCp1252(c.utf8, out);
        EXPECT_EQ(c.chars, out) << c.utf8;
    }
    // Text with no key-down before it still reaches the game, as a character-only event.
    Feed(Text("\xC3\xA9"));
    // No key-down is waiting to take the character, so it gets an event of its own with key 0.
    const std::vector<hgeInputEvent> evs = Drain();
    ASSERT_EQ(1u, evs.size());
    EXPECT_EQ(INPUT_KEYDOWN, evs[0].type);
    EXPECT_EQ(0, evs[0].key);
    EXPECT_EQ(0xE9, evs[0].chr);
}

TEST_F(Translator, EditingKeysCarryTheirOwnCharacter)
{
    const struct
    {
        SDL_Scancode sc;
        int chr;
    } cases[] = {{SDL_SCANCODE_BACKSPACE, 8},
                 {SDL_SCANCODE_TAB, 9},
                 {SDL_SCANCODE_RETURN, 13},
                 {SDL_SCANCODE_ESCAPE, 27},
                 {SDL_SCANCODE_LEFT, 0}};
    for (const auto& c : cases)
    {
        // No text event is fed here, so the character has to come from the key-down itself. The
        // left arrow has none and gives 0.
        Feed(Key(c.sc, true));
        Feed(Key(c.sc, false));
        const std::vector<hgeInputEvent> evs = Drain();
        // Index 0 is the key-down and index 1 the key-up, which is drained too so that the next
        // case starts with an empty queue.
        ASSERT_EQ(2u, evs.size());
        EXPECT_EQ(c.chr, evs[0].chr) << SDL_GetScancodeName(c.sc);
        state.EndFrame();
    }
}

TEST_F(Translator, LeftAndRightModifiersShareOneCodeThatStaysHeldWhileEitherIs)
{
    Feed(Key(SDL_SCANCODE_LSHIFT, true));
    Feed(Key(SDL_SCANCODE_RSHIFT, true));
    // One Shift is still down, so the shared code must stay held. A single flag cleared by any
    // key-up would already report it as released.
    Feed(Key(SDL_SCANCODE_LSHIFT, false));
    EXPECT_TRUE(state.KeyHeld(HGEK_SHIFT));
    Feed(Key(SDL_SCANCODE_RSHIFT, false));
    EXPECT_FALSE(state.KeyHeld(HGEK_SHIFT));
    // A second key-down without its key-up (as after a missed event) is a repeat, not a second hold.
    Feed(Key(SDL_SCANCODE_B, true));
    Feed(Key(SDL_SCANCODE_B, true));
    // One key-up has to be enough. Had the second key-down counted as another hold, B would stay
    // held for good.
    Feed(Key(SDL_SCANCODE_B, false));
    EXPECT_FALSE(state.KeyHeld(HGEK_B));
}

TEST_F(Translator, WindowsKeysAreTrackedButMakeNoKeyDownEvent)
{
    Feed(Key(SDL_SCANCODE_LGUI, true));
    Feed(Key(SDL_SCANCODE_RGUI, true));
    EXPECT_TRUE(state.KeyHeld(HGEK_LWIN));
    EXPECT_TRUE(state.KeyHeld(HGEK_RWIN));
    EXPECT_FALSE(state.KeyWentDown(HGEK_LWIN));
    EXPECT_EQ(0, state.LastKey());
    EXPECT_TRUE(Drain().empty());
    Feed(Key(SDL_SCANCODE_LGUI, false));
    // The key-up does make an event although its key-down made none, so a receiver can meet a
    // key-up without a matching key-down.
    const std::vector<hgeInputEvent> evs = Drain();
    ASSERT_EQ(1u, evs.size());
    EXPECT_EQ(INPUT_KEYUP, evs[0].type);
    EXPECT_EQ(HGEK_LWIN, evs[0].key);
}

TEST_F(Translator, AltEnterAndAltF4GoToTheirHandlersAndAreConsumed)
{
    // Counters and not flags, so a handler called twice for one press would show.
    int switches = 0, exits = 0;
    tr.SetAltEnterHandler([&] { ++switches; });
    tr.SetExitHandler([&] { ++exits; });
    Feed(Key(SDL_SCANCODE_RETURN, true, KMOD_LALT));
    Feed(Key(SDL_SCANCODE_RETURN, true, KMOD_LALT, true)); // auto-repeat: swallowed, no second switch
    EXPECT_EQ(1, switches);
    EXPECT_TRUE(Drain().empty());
    // Enter normally brings its own character 13; a consumed press must not leave that behind
    // either.
    EXPECT_EQ(0, state.LastChar());
    // Only the key-down is consumed. The key-up goes on to the state, and Enter is not left held.
    Feed(Key(SDL_SCANCODE_RETURN, false, KMOD_LALT)); // its key-up passes
    EXPECT_EQ(1u, Drain().size());
    EXPECT_FALSE(state.KeyHeld(HGEK_ENTER));

    // The right Alt key counts the same as the left one used above.
    Feed(Key(SDL_SCANCODE_F4, true, KMOD_RALT));
    EXPECT_EQ(1, exits);
    EXPECT_TRUE(Drain().empty());
    Feed(Key(SDL_SCANCODE_RETURN, true)); // Enter alone is a plain key
    EXPECT_EQ(1, switches);
    EXPECT_EQ(1u, Drain().size());
}

TEST_F(Translator, TheKeyHookSeesKeyDownsFirstAndCanSwallowThem)
{
    std::vector<int> seen;
    // The hook is given the virtual key code, and returning true keeps the key-down from both the
    // held state and the queue. Here it swallows Tab and lets C through.
    tr.SetKeyHook(
        [&](int vk)
        {
            seen.push_back(vk);
            return vk == HGEK_TAB;
        });
    Feed(Key(SDL_SCANCODE_TAB, true));
    Feed(Key(SDL_SCANCODE_C, true));
    EXPECT_EQ((std::vector<int>{HGEK_TAB, HGEK_C}), seen);
    EXPECT_FALSE(state.KeyHeld(HGEK_TAB));
    const std::vector<hgeInputEvent> evs = Drain();
    ASSERT_EQ(1u, evs.size());
    EXPECT_EQ(HGEK_C, evs[0].key);
}

TEST_F(Translator, MouseEventsAreInLogicalPixelsWithButtonCodes)
{
    tr.SetWindowToLogical(
        [](int wx, int wy, float& x, float& y)
        {
            x = (wx - 100) / 2.0f; // a letterbox 100 px wide, scaled 2x
            y = wy / 2.0f;
        });
    // Through the conversion above, (300 - 100) / 2 = 100 and 80 / 2 = 40.
    Feed(Motion(300, 80));
    EXPECT_EQ(100.0f, state.MouseX());
    EXPECT_EQ(40.0f, state.MouseY());
    // The same conversion applies to clicks: (102 - 100) / 2 = 1 and 2 / 2 = 1, as checked on the
    // queued event.
    Feed(Button(SDL_BUTTON_LEFT, true, 102, 2));
    Feed(Button(SDL_BUTTON_LEFT, false, 102, 2));
    Feed(Button(SDL_BUTTON_LEFT, true, 102, 2, 2)); // a double click is just another down
    Feed(Button(SDL_BUTTON_RIGHT, true, 102, 2));
    Feed(Button(SDL_BUTTON_MIDDLE, true, 102, 2));
    EXPECT_TRUE(state.KeyHeld(HGEK_LBUTTON));
    EXPECT_TRUE(state.KeyHeld(HGEK_RBUTTON));
    EXPECT_TRUE(state.KeyHeld(HGEK_MBUTTON));
    // Down, up and down again fall within one frame, so the button is held and still shows its
    // key-up edge.
    EXPECT_TRUE(state.KeyWentUp(HGEK_LBUTTON));
    EXPECT_EQ(HGEK_MBUTTON, state.LastKey()); // a click counts as "any key"
    const std::vector<hgeInputEvent> evs = Drain();
    // One motion and five button events, each kept in the order fed.
    ASSERT_EQ(6u, evs.size());
    EXPECT_EQ(INPUT_MOUSEMOVE, evs[0].type);
    EXPECT_EQ(INPUT_MBUTTONDOWN, evs[1].type);
    EXPECT_EQ(HGEK_LBUTTON, evs[1].key);
    EXPECT_EQ(1.0f, evs[1].x);
    EXPECT_EQ(1.0f, evs[1].y);
    EXPECT_EQ(INPUT_MBUTTONUP, evs[2].type);
    EXPECT_EQ(INPUT_MBUTTONDOWN, evs[3].type);
    EXPECT_EQ(HGEK_RBUTTON, evs[4].key);
    EXPECT_EQ(HGEK_MBUTTON, evs[5].key);
}

TEST_F(Translator, TheWheelCountsNotchesAwayFromTheUser)
{
    Feed(Wheel(0, 2));
    // A flipped wheel reports the opposite sign, so 1 becomes -1 and the frame's total is 2 - 1 =
    // 1.
    Feed(Wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED));
    Feed(Wheel(3, 0)); // horizontal: ignored
    EXPECT_EQ(1, state.Wheel());
    const std::vector<hgeInputEvent> evs = Drain();
    // The horizontal turn adds nothing to the total and queues no event.
    ASSERT_EQ(2u, evs.size());
    EXPECT_EQ(INPUT_MOUSEWHEEL, evs[0].type);
    EXPECT_EQ(2, evs[0].wheel);
    EXPECT_EQ(-1, evs[1].wheel);
    // The total belongs to one frame and starts again from 0, while the queued events keep their
    // own amounts.
    state.EndFrame();
    EXPECT_EQ(0, state.Wheel());
}

TEST_F(Translator, AWarpDropsOnlyItsOwnMotionAndExpires)
{
    tr.ExpectWarp(10, 20);
    // This motion matches the announced warp and is dropped. It also uses the expectation up, so
    // the same position fed again produces the one event counted below.
    Feed(Motion(10, 20));
    Feed(Motion(10, 20)); // a real move to the same place afterwards counts
    EXPECT_EQ(1u, Drain().size());
    tr.ExpectWarp(5, 5);
    // A warp may bring no motion at all. After three frames without one the expectation must have
    // lapsed, or a real move to that spot would be lost.
    for (int i = 0; i < 3; ++i)
    {
        state.EndFrame();
        // The translator has a frame end of its own besides the state's, and both are called as
        // each frame closes.
        tr.EndFrame();
    }
    Feed(Motion(5, 5));
    EXPECT_EQ(1u, Drain().size());
}

TEST_F(Translator, FocusLossReleasesEverythingHeld)
{
    Feed(Key(SDL_SCANCODE_D, true));
    Feed(Button(SDL_BUTTON_LEFT, true, 0, 0));
    // No key-up is fed for either, so the release has to come from this call, for keys and mouse
    // buttons alike.
    tr.OnFocusLost();
    EXPECT_FALSE(state.KeyHeld(HGEK_D));
    EXPECT_FALSE(state.KeyHeld(HGEK_LBUTTON));
    Feed(Key(SDL_SCANCODE_D, true)); // pressed again: a fresh key-down, not a repeat
    EXPECT_TRUE(state.KeyWentDown(HGEK_D));
}

TEST_F(Translator, InjectedInputWaitsForTheNextTurn)
{
    // Works on the fixture's state directly; the translator takes no part in this test.
    platform::test::CScriptedLoop loop(state);
    hgeInputEvent ev = {};
    ev.type = INPUT_KEYDOWN;
    ev.key = HGEK_ESCAPE;
    ev.chr = 27;
    loop.Queue(ev);
    // Sets only whether the key is held. It makes no edge and no event, so one event in total is
    // expected at the end.
    loop.QueueKeyState(HGEK_SHIFT, true);
    EXPECT_FALSE(state.KeyHeld(HGEK_ESCAPE));
    // Queued input reaches the state here, in one step, and not when it is queued.
    loop.OnTurn();
    EXPECT_TRUE(state.KeyWentDown(HGEK_ESCAPE));
    EXPECT_EQ(27, state.LastChar());
    EXPECT_TRUE(state.KeyHeld(HGEK_SHIFT));
    EXPECT_FALSE(state.KeyWentDown(HGEK_SHIFT)); // state only
    EXPECT_EQ(1u, Drain().size());
}

TEST_F(Translator, EnterAndLeaveTrackTheMouseOverTheWindow)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_ENTER;
    Feed(ev);
    EXPECT_TRUE(state.MouseOver());
    // The same event is used again with only its window code changed; the rest is still zero from
    // the memset.
    ev.window.event = SDL_WINDOWEVENT_LEAVE;
    Feed(ev);
    EXPECT_FALSE(state.MouseOver());
}
} // namespace

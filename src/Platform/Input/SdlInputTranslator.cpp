/*
 * Translates SDL events into the input state's own events: scancodes to virtual keys, UTF-8 text
 * to CP1252 characters and window pixels to logical positions. Handle dispatches by type and
 * returns true when the event needs no further handling. A key-down goes in first and the text
 * event that follows adds its character through AttachChar, so SDL's order must be kept. The
 * record of which scancodes are down tells repeats from new presses and is dropped on focus loss.
 */
#include "Platform/Input/SdlInputTranslator.h"

#include <cstring>

#include "Platform/Input/VirtualKeys.h"

namespace platform
{
namespace input
{
namespace
{
// Unicode code points of CP1252 bytes 0x80-0x9F (0 where the byte is unused).
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Values below 0x80 and from 0xA0 to 0xFF equal their CP1252 bytes; the rest are searched in the
// table. The euro sign, 0x20AC, is entry 0 and gives 0x80. The result -1 means the character has
// no CP1252 byte.
int CodePointToCp1252(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp)
            return 0x80 + i;
    return -1;
}

// Keys whose key-down carries its character directly (SDL sends no text for them).
int DirectChar(int vk)
{
    switch (vk)
    {
    case HGEK_BACKSPACE:
    case HGEK_TAB:
    case HGEK_ENTER:
    case HGEK_ESCAPE:
        return vk;
    default:
        return 0;
    }
}
} // namespace

CSdlInputTranslator::CSdlInputTranslator(CInputState& state) : m_state(state)
{
    std::memset(m_scancodeDown, 0, sizeof(m_scancodeDown));
    m_chars.reserve(16);
}

int CSdlInputTranslator::FlagsOf(Uint16 mod)
{
    int flags = 0;
    if (mod & KMOD_SHIFT)
        flags |= HGEINP_SHIFT;
    if (mod & KMOD_CTRL)
        flags |= HGEINP_CTRL;
    if (mod & KMOD_ALT)
        flags |= HGEINP_ALT;
    if (mod & KMOD_CAPS)
        flags |= HGEINP_CAPSLOCK;
    if (mod & KMOD_SCROLL)
        flags |= HGEINP_SCROLLLOCK;
    if (mod & KMOD_NUM)
        flags |= HGEINP_NUMLOCK;
    return flags;
}

void CSdlInputTranslator::Utf8ToCp1252(const char* text, std::vector<int>& out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        uint32_t cp;
        int extra;
        if (*p < 0x80)
            cp = *p, extra = 0;
        else if ((*p & 0xE0) == 0xC0)
            cp = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0)
            cp = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0)
            cp = *p & 0x07, extra = 3;
        else
        {
            ++p; // stray continuation or invalid lead byte
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++p)
        {
            // The terminating 0 also fails this test, so a cut-off sequence does not read past the
            // string. The failing byte is not consumed and is tried again as a lead byte.
            if ((*p & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: for E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (!ok)
            continue;
        const int c = CodePointToCp1252(cp);
        if (c > 0)
            out.push_back(c);
    }
}

void CSdlInputTranslator::Map(int wx, int wy, float& x, float& y) const
{
    if (m_toLogical)
        m_toLogical(wx, wy, x, y);
    else
        x = float(wx), y = float(wy);
}

void CSdlInputTranslator::ExpectWarp(int wx, int wy)
{
    m_warpPending = true;
    m_warpX = wx;
    m_warpY = wy;
    m_warpAge = 0;
}

void CSdlInputTranslator::OnKey(const SDL_KeyboardEvent& key, bool down)
{
    const SDL_Scancode sc = key.keysym.scancode;
    const int vk = ScancodeToVirtualKey(sc);
    const bool inRange = sc > SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES;
    const int flags = FlagsOf(key.keysym.mod);
    if (down)
    {
        // A key-down for a key already down counts as a repeat, whatever SDL says.
        const bool repeat = key.repeat != 0 || (inRange && m_scancodeDown[sc]);
        if (vk == 0)
            return;
        // The hook is asked on repeats too. It runs before the scancode is recorded, so a
        // swallowed press is not remembered as down.
        if (m_keyHook && m_keyHook(vk))
            return; // swallowed before the window ever sees it
        if (inRange)
            m_scancodeDown[sc] = true;
        // The scancode is already recorded, so holding the keys fires the callback once, not at
        // every repeat.
        if ((flags & HGEINP_ALT) && vk == HGEK_ENTER)
        {
            if (!repeat)
                m_state.HoldKey(vk); // consumed: held for its key-up, but no event and no character
            if (!repeat && m_altEnter)
                m_altEnter();
            return;
        }
        if ((flags & HGEINP_ALT) && vk == HGEK_F4)
        {
            if (!repeat)
                m_state.HoldKey(vk);
            if (!repeat && m_exit)
                m_exit();
            return;
        }
        // Held state only on the way down; the key-up below still queues an event and sets the up
        // edge.
        if (IsWindowsKey(vk))
        {
            if (!repeat)
                m_state.HoldKey(vk);
            return;
        }
        hgeInputEvent ev = {};
        ev.type = INPUT_KEYDOWN;
        ev.key = vk;
        // Repeats are queued with the flag, which stops Apply from counting the key as pressed
        // again.
        ev.flags = flags | (repeat ? HGEINP_REPEAT : 0);
        ev.chr = DirectChar(vk);
        m_state.Apply(ev);
        return;
    }
    // A key-up without its key-down (pressed before focus, or swallowed) is still an event.
    if (inRange)
        m_scancodeDown[sc] = false;
    if (vk == 0)
        return;
    hgeInputEvent ev = {};
    ev.type = INPUT_KEYUP;
    ev.key = vk;
    ev.flags = flags;
    m_state.Apply(ev);
}

void CSdlInputTranslator::OnText(const char* text)
{
    // The buffer is a member so that its memory is reused, and the last call's characters must go
    // first.
    m_chars.clear();
    Utf8ToCp1252(text, m_chars);
    for (int c : m_chars)
        m_state.AttachChar(c);
}

bool CSdlInputTranslator::Handle(const SDL_Event& ev)
{
    switch (ev.type)
    {
    case SDL_KEYDOWN:
        OnKey(ev.key, true);
        return true;
    case SDL_KEYUP:
        OnKey(ev.key, false);
        return true;
    case SDL_TEXTINPUT:
        OnText(ev.text.text);
        return true;
    case SDL_MOUSEMOTION:
    {
        // Compared in window pixels, before Map. The motion caused by a warp is dropped, so it
        // neither queues an event nor changes the stored position.
        if (m_warpPending && ev.motion.x == m_warpX && ev.motion.y == m_warpY)
        {
            m_warpPending = false;
            return true;
        }
        hgeInputEvent e = {};
        e.type = INPUT_MOUSEMOVE;
        // SDL's mouse events carry no modifier state, so it is asked for separately.
        e.flags = FlagsOf(SDL_GetModState());
        Map(ev.motion.x, ev.motion.y, e.x, e.y);
        m_state.Apply(e);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        int vk = 0;
        switch (ev.button.button)
        {
        case SDL_BUTTON_LEFT:
            vk = HGEK_LBUTTON;
            break;
        case SDL_BUTTON_RIGHT:
            vk = HGEK_RBUTTON;
            break;
        case SDL_BUTTON_MIDDLE:
            vk = HGEK_MBUTTON;
            break;
        case SDL_BUTTON_X1:
            vk = 0x05;
            break;
        case SDL_BUTTON_X2:
            vk = 0x06;
            break;
        default:
            // Other buttons are consumed without an event.
            return true;
        }
        hgeInputEvent e = {};
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP;
        e.key = vk;
        e.flags = FlagsOf(SDL_GetModState());
        Map(ev.button.x, ev.button.y, e.x, e.y);
        m_state.Apply(e);
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        int notches = ev.wheel.y;
        // SDL negates the amounts when the direction is flipped; negating again gives one sign for
        // both settings, so a flipped -1 counts as 1.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches == 0)
            return true; // horizontal only
        hgeInputEvent e = {};
        e.type = INPUT_MOUSEWHEEL;
        e.wheel = notches;
        e.flags = FlagsOf(SDL_GetModState());
        m_state.Apply(e);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_ENTER)
            m_state.SetMouseOver(true);
        else if (ev.window.event == SDL_WINDOWEVENT_LEAVE)
            m_state.SetMouseOver(false);
        return false; // the engine looks at window events too
    default:
        return false;
    }
}

void CSdlInputTranslator::OnFocusLost()
{
    // Key-ups may not arrive for keys held when focus goes, so forgetting them here lets the next
    // press count as new instead of as a repeat. Both records are cleared together to stay in
    // step.
    std::memset(m_scancodeDown, 0, sizeof(m_scancodeDown));
    m_state.ReleaseAll();
}

// A pending warp survives two calls and is dropped on the third, when its age reaches 3.
void CSdlInputTranslator::EndFrame()
{
    // A warp whose motion never came (the pointer moved first) must not eat a later real move.
    if (m_warpPending && ++m_warpAge > 2)
        m_warpPending = false;
}
} // namespace input
} // namespace platform

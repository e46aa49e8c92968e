/*
 * Keeps the input state the game polls and the queue of events behind it. Apply updates held
 * counts, edges and position, then queues the event; AttachChar may still add a character to the
 * last key-down. PopEvent advances a read index and leaves the vector alone, so queue indices stay
 * good until EndFrame or Reset empties it.
 */
#include "Platform/Input/InputState.h"

#include <cstring>

namespace platform
{
namespace input
{
CInputState::CInputState()
{
    m_queue.reserve(64);
    Reset();
}

void CInputState::Reset()
{
    std::memset(m_held, 0, sizeof(m_held));
    std::memset(m_wentDown, 0, sizeof(m_wentDown));
    std::memset(m_wentUp, 0, sizeof(m_wentUp));
    m_lastKey = m_lastChar = m_wheel = 0;
    m_queue.clear();
    m_read = 0;
    m_charTarget = -1;
}

// Held state is a count because two physical keys can share a code: with both Shift keys down it
// is 2, and letting go of one leaves 1, still held. It stops at 255, the most a uint8_t holds.
void CInputState::Press(int vk)
{
    if (!InRange(vk))
        return;
    if (m_held[vk] < 255)
        ++m_held[vk];
    m_wentDown[vk] = true;
    m_lastKey = vk;
}

void CInputState::Release(int vk)
{
    if (!InRange(vk))
        return;
    if (m_held[vk] > 0)
        --m_held[vk];
    m_wentUp[vk] = true;
}

void CInputState::HoldKey(int vk)
{
    if (InRange(vk) && m_held[vk] < 255)
        ++m_held[vk];
}

void CInputState::Apply(const hgeInputEvent& in)
{
    hgeInputEvent ev = in;
    const bool repeat = (ev.flags & HGEINP_REPEAT) != 0;
    switch (ev.type)
    {
    case INPUT_KEYDOWN:
        // Auto-repeat is queued and may carry a character, but must not raise the count: the
        // single key-up could not undo it.
        if (!repeat && ev.key != 0)
            Press(ev.key);
        if (ev.chr != 0)
            m_lastChar = ev.chr;
        break;
    case INPUT_KEYUP:
        Release(ev.key);
        break;
    case INPUT_MBUTTONDOWN:
        m_mouseX = ev.x, m_mouseY = ev.y;
        Press(ev.key);
        break;
    case INPUT_MBUTTONUP:
        m_mouseX = ev.x, m_mouseY = ev.y;
        Release(ev.key);
        break;
    case INPUT_MOUSEMOVE:
        m_mouseX = ev.x, m_mouseY = ev.y;
        break;
    case INPUT_MOUSEWHEEL:
        m_wheel += ev.wheel;
        break;
    default:
        return; // unknown types are not queued
    }
    if (ev.type == INPUT_KEYDOWN || ev.type == INPUT_KEYUP || ev.type == INPUT_MOUSEWHEEL)
        ev.x = m_mouseX, ev.y = m_mouseY;
    // Taken before push_back, so the size is the index this event is about to get.
    if (ev.type == INPUT_KEYDOWN)
        m_charTarget = ev.chr == 0 ? long(m_queue.size()) : -1;
    m_queue.push_back(ev);
}

void CInputState::AttachChar(int chr)
{
    if (chr <= 0)
        return;
    m_lastChar = chr;
    if (m_charTarget >= 0 && size_t(m_charTarget) < m_queue.size())
    {
        m_queue[m_charTarget].chr = chr;
        m_charTarget = -1;
        return;
    }
    hgeInputEvent ev = {};
    ev.type = INPUT_KEYDOWN;
    ev.chr = chr;
    ev.x = m_mouseX, ev.y = m_mouseY;
    m_queue.push_back(ev);
}

void CInputState::ReleaseAll()
{
    std::memset(m_held, 0, sizeof(m_held));
    m_charTarget = -1;
}

void CInputState::SetMousePos(float x, float y)
{
    m_mouseX = x;
    m_mouseY = y;
}

// Held counts and the mouse position carry over into the next frame.
void CInputState::EndFrame()
{
    std::memset(m_wentDown, 0, sizeof(m_wentDown));
    std::memset(m_wentUp, 0, sizeof(m_wentUp));
    m_lastKey = m_lastChar = m_wheel = 0;
    m_queue.clear();
    m_read = 0;
    m_charTarget = -1;
}

bool CInputState::PopEvent(hgeInputEvent* out)
{
    if (m_read >= m_queue.size())
        return false;
    if (out)
        *out = m_queue[m_read];
    ++m_read;
    return true;
}
} // namespace input
} // namespace platform

#pragma once
// The engine's input as the game polls it: keys held now, keys that went down or
// up this frame, the last key and character, the wheel, the mouse position, and
// the queue of input events since the last frame. Fed by the SDL translator and
// by tests through the same Apply path (the test API's loop driver). Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Types/HgeTypes.h"

namespace platform
{
namespace input
{
class CInputState
{
  public:
    CInputState();

    void Reset(); // nothing held, no edges, empty queue

    // An input event as the engine queues it; it also updates held keys and buttons,
    // the frame's edges, the last key and character, the position and the wheel.
    // Key and wheel events take the current mouse position; mouse events set it.
    void Apply(const hgeInputEvent& ev);
    // A key held without an event (the Windows keys' key-down).
    void HoldKey(int vk);
    // The held state alone: no event, no edge.
    void SetKeyHeld(int vk, bool held)
    {
        if (InRange(vk))
            m_held[vk] = held ? 1 : 0;
    }
    // The character typed after a key-down: merged into the last key-down that has
    // none; otherwise queued as a key-down of key 0 carrying only the character.
    void AttachChar(int chr);
    // Focus loss: every key and button reads as released; no events.
    void ReleaseAll();
    void SetMousePos(float x, float y); // no event
    void SetMouseOver(bool over) { m_mouseOver = over; }

    // End of a frame: unread events are dropped, edges, wheel, key and char cleared.
    void EndFrame();

    bool KeyWentDown(int vk) const { return InRange(vk) && m_wentDown[vk]; }
    bool KeyWentUp(int vk) const { return InRange(vk) && m_wentUp[vk]; }
    bool KeyHeld(int vk) const { return InRange(vk) && m_held[vk] != 0; }
    int LastKey() const { return m_lastKey; }
    int LastChar() const { return m_lastChar; }
    int Wheel() const { return m_wheel; }
    float MouseX() const { return m_mouseX; }
    float MouseY() const { return m_mouseY; }
    bool MouseOver() const { return m_mouseOver; }
    bool PopEvent(hgeInputEvent* out);
    size_t PendingEvents() const { return m_queue.size() - m_read; }

  private:
    static bool InRange(int vk) { return vk > 0 && vk < kKeys; }
    void Press(int vk);
    void Release(int vk);

    static const int kKeys = 256;
    uint8_t m_held[kKeys];
    bool m_wentDown[kKeys];
    bool m_wentUp[kKeys];
    int m_lastKey = 0;
    int m_lastChar = 0;
    int m_wheel = 0;
    float m_mouseX = 0, m_mouseY = 0;
    bool m_mouseOver = false;
    std::vector<hgeInputEvent> m_queue;
    size_t m_read = 0;
    long m_charTarget = -1; // queue index of the last key-down still without a character
};
} // namespace input
} // namespace platform

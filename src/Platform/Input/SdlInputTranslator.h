#pragma once
// Turns SDL events into the engine's input state: virtual-key codes, CP1252
// characters merged into their key-down, logical mouse positions, the wheel.
// Special keys: the Windows keys make no key-down event (their state is still
// tracked), Alt+Enter and Alt+F4 go to their handlers and make no event.
#include <SDL2/SDL_events.h>
#include <functional>

#include "Platform/Input/InputState.h"

namespace platform
{
namespace input
{
class CSdlInputTranslator
{
  public:
    explicit CSdlInputTranslator(CInputState& state);

    // Window pixels -> logical screen pixels (the letterbox undone). Identity when unset.
    void SetWindowToLogical(std::function<void(int, int, float&, float&)> map)
    {
        m_toLogical = std::move(map);
    }
    // Every key-down goes here first, as to an OS keyboard hook; true swallows it.
    void SetKeyHook(std::function<bool(int vk)> hook) { m_keyHook = std::move(hook); }
    void SetAltEnterHandler(std::function<void()> fn) { m_altEnter = std::move(fn); }
    void SetExitHandler(std::function<void()> fn) { m_exit = std::move(fn); }

    // The pointer was warped to window pixel (wx, wy): the motion event this causes is dropped.
    void ExpectWarp(int wx, int wy);

    // True when the event was an input event and has been handled.
    bool Handle(const SDL_Event& ev);
    void OnFocusLost(); // held keys read as released
    void EndFrame();    // after CInputState::EndFrame

    // Modifier and lock flags (HGEINP_*) of an SDL modifier state.
    static int FlagsOf(Uint16 mod);
    // Appends the CP1252 bytes of UTF-8 text; characters CP1252 cannot hold are dropped.
    static void Utf8ToCp1252(const char* text, std::vector<int>& out);

  private:
    void OnKey(const SDL_KeyboardEvent& key, bool down);
    void OnText(const char* text);
    void Map(int wx, int wy, float& x, float& y) const;

    CInputState& m_state;
    std::function<void(int, int, float&, float&)> m_toLogical;
    std::function<bool(int)> m_keyHook;
    std::function<void()> m_altEnter;
    std::function<void()> m_exit;
    bool m_scancodeDown[SDL_NUM_SCANCODES];
    bool m_warpPending = false;
    int m_warpX = 0, m_warpY = 0, m_warpAge = 0;
    std::vector<int> m_chars; // scratch for text events, reused
};
} // namespace input
} // namespace platform

#pragma once
// The engine's side of the window's events and of input: events become input
// (keys, mouse, text) through the translator, and the window's focus and
// minimising decide whether the engine is active (focused and not minimised).
// Closing the window, SIGTERM and SIGINT ask the host to end the loop.
#include <SDL2/SDL_events.h>

#include "Platform/Input/InputState.h"
#include "Platform/Input/SdlInputTranslator.h"
#include "Platform/Render/Presenter.h"

namespace platform
{
namespace engine
{
class CEngineEvents
{
  public:
    class CHost
    {
      public:
        virtual void RequestExit() = 0;
        // The engine became active or inactive (after held keys were released).
        virtual void OnActiveChanged(bool active) = 0;
        // A key the engine's keyboard hook takes (Win+Tab); true when taken.
        virtual bool OnHookKey(int vk) = 0;
        virtual void OnAltEnter() = 0;

      protected:
        ~CHost() = default;
    };

    CEngineEvents(CHost& host, render::CPresenter& presenter);

    // The window is open: input starts from the mouse where it is, text input on.
    void Start();
    void Stop();
    // Everything pending: the window's events, a close by signal.
    void Pump();
    void EndFrame();
    // The outermost loop starts as active as the window is.
    void BeginOutermost() { m_active = m_focused && !m_minimized; }
    void EndOutermost() { m_active = false; }
    void Reset();

    bool IsActive() const { return m_active; }
    input::CInputState& Input() { return m_input; }
    const input::CInputState& Input() const { return m_input; }
    // Input_SetMousePos: the logical position at once, the system's cursor moved there.
    void SetMousePos(float x, float y);

  private:
    void Handle(const SDL_Event& ev);
    void HandleWindowEvent(const SDL_Event& ev);
    void UpdateActive();

    CHost& m_host;
    render::CPresenter& m_presenter;
    input::CInputState m_input;
    input::CSdlInputTranslator m_translator;
    bool m_started = false;
    bool m_active = false;
    bool m_focused = true, m_minimized = false;
};
} // namespace engine
} // namespace platform

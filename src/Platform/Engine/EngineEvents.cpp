/*
 * Drains SDL's event queue into the input state and the active flag, and tells the host about
 * exits, hook keys and changes of activity. Start has to run once the window is open, because Pump
 * polls no SDL events before it. EndFrame then closes each frame's input in both the state and the
 * translator.
 */
#include "Platform/Engine/EngineEvents.h"

#include <SDL2/SDL.h>

#include "Platform/Engine/CloseRequest.h"

namespace platform
{
namespace engine
{
CEngineEvents::CEngineEvents(CHost& host, render::CPresenter& presenter)
    : m_host(host), m_presenter(presenter), m_translator(m_input)
{
    // Mouse positions arrive in window pixels; without an open presenter there is no scaling to
    // undo, so they pass unchanged.
    m_translator.SetWindowToLogical(
        [this](int wx, int wy, float& x, float& y)
        {
            if (m_presenter.IsOpen())
                m_presenter.WindowToLogical(wx, wy, x, y);
            else
                x = float(wx), y = float(wy);
        });
    m_translator.SetKeyHook([this](int vk) { return m_host.OnHookKey(vk); });
    m_translator.SetAltEnterHandler([this] { m_host.OnAltEnter(); });
    m_translator.SetExitHandler([this] { m_host.RequestExit(); });
}

void CEngineEvents::Start()
{
    m_input.Reset();
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    float x = 0, y = 0;
    m_presenter.WindowToLogical(wx, wy, x, y);
    m_input.SetMousePos(x, y);
    m_input.SetMouseOver(SDL_GetMouseFocus() == m_presenter.Window());
    SDL_StartTextInput();
    // Focus is assumed here and corrected by the next focus event; m_active stays as it is until
    // such an event or BeginOutermost.
    m_focused = true;
    m_minimized = false;
    m_started = true;
}

void CEngineEvents::Stop()
{
    if (m_started)
        SDL_StopTextInput();
    m_started = false;
    m_input.Reset();
    m_active = false;
}

// Unlike Stop, this leaves text input on and m_started set, so events are still pumped.
void CEngineEvents::Reset()
{
    m_input.Reset();
    m_active = false;
}

void CEngineEvents::Pump()
{
    SDL_Event ev;
    // m_started is tested before each poll, since a handler may reach Stop through the host; the
    // remaining events then stay queued.
    while (m_started && SDL_PollEvent(&ev))
        Handle(ev);
    if (TakeSignalClose())
    {
        CloseHandled();
        m_host.RequestExit();
    }
}

void CEngineEvents::EndFrame()
{
    m_input.EndFrame();
    m_translator.EndFrame();
}

void CEngineEvents::SetMousePos(float x, float y)
{
    // Set first, so a read right after the call sees the new position without waiting for SDL's
    // motion event.
    m_input.SetMousePos(x, y);
    if (SDL_Window* window = m_presenter.Window())
    {
        int wx = 0, wy = 0;
        m_presenter.LogicalToWindow(x, y, wx, wy);
        // Announced before the warp, because the warp itself produces a motion event.
        m_translator.ExpectWarp(wx, wy);
        SDL_WarpMouseInWindow(window, wx, wy);
    }
}

void CEngineEvents::Handle(const SDL_Event& ev)
{
    if (ev.type == SDL_QUIT)
    {
        CloseHandled();
        m_host.RequestExit();
        return;
    }
    if (ev.type == SDL_WINDOWEVENT)
    {
        HandleWindowEvent(ev);
        return;
    }
    m_translator.Handle(ev);
}

void CEngineEvents::HandleWindowEvent(const SDL_Event& ev)
{
    SDL_Window* window = m_presenter.Window();
    if (window && ev.window.windowID != SDL_GetWindowID(window))
        return;
    m_translator.Handle(ev); // enter / leave
    switch (ev.window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        CloseHandled();
        m_host.RequestExit();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focused = true, UpdateActive();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focused = false, UpdateActive();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimized = true, UpdateActive();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_minimized = false, UpdateActive();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        m_presenter.RePresent();
        break;
    default:
        break;
    }
}

void CEngineEvents::UpdateActive()
{
    const bool active = m_focused && !m_minimized;
    // Only real changes go on. Focus lost and then minimised reports inactive once; a restore
    // without focus still leaves the engine inactive.
    if (active == m_active)
        return;
    m_active = active;
    if (!active)
        m_translator.OnFocusLost(); // held keys read as released
    m_host.OnActiveChanged(active);
}
} // namespace engine
} // namespace platform

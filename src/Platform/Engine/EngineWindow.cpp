// CEngineCore's window mode (windowed, full screen, minimised) and cursor.
#include "Platform/Engine/EngineCore.h"

#include <SDL2/SDL.h>
#include <mutex>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Os/Cursors.h"

namespace platform
{
namespace engine
{
// ---- window mode and cursor ---------------------------------------------

void CEngineCore::ApplyWindowed(bool windowed)
{
    m_settings.windowed = windowed;
    if (m_presenter.IsOpen())
        m_presenter.SetWindowed(windowed);
    m_cursorApplied = false;
    ApplyCursorRule();
}

bool CEngineCore::SwitchWindowMode()
{
    if (!m_guard.Allows())
        return false;
    return m_switcher.SwitchWindowMode();
}

bool CEngineCore::CanSwitch()
{
    return !m_settings.canSwitchFunc || m_settings.canSwitchFunc();
}

void CEngineCore::ToggleWindowed()
{
    if (m_initiated)
        ApplyWindowed(!m_settings.windowed);
    else
        m_settings.windowed = !m_settings.windowed;
}

void CEngineCore::OnSwitched()
{
    if (m_settings.fullscreenChangedFunc)
        m_settings.fullscreenChangedFunc(); // result ignored
}

void CEngineCore::Minimize()
{
    ++m_minimizeRequests;
    if (SDL_Window* window = m_presenter.Window())
        SDL_MinimizeWindow(window);
}

void CEngineCore::SetWindowCursor(HCURSOR cursor)
{
    if (!m_guard.Allows())
        return;
    m_cursor = cursor;
    ApplyCursorRule();
}

void CEngineCore::ApplyCursorRule(bool force)
{
    if (!m_initiated)
        return;
    // Over the client area of the active engine with HIDEMOUSE: no cursor; else the stored one.
    const bool hide = m_active && m_input.MouseOver() && m_settings.hideMouse;
    if (!force && m_cursorApplied && hide == m_cursorHidden && (hide || m_appliedCursor == m_cursor))
        return;
    m_cursorApplied = true;
    m_cursorHidden = hide;
    if (hide)
        os::HideCursor();
    else
    {
        m_appliedCursor = m_cursor;
        os::ApplyCursor(m_cursor); // null hides
    }
}

} // namespace engine
} // namespace platform

/*
 * Passes window changes on to the presenter and remembers which cursor was applied last, so that
 * ApplyCursor can skip repeated requests. SetWindowed and ResetCursor clear m_cursorApplied, which
 * makes the next ApplyCursor act even if nothing else differs.
 */
#include "Platform/Engine/EngineWindow.h"

#include <SDL2/SDL.h>

#include "Platform/Os/Cursors.h"
#include "Platform/Os/Encoding.h"

namespace platform
{
namespace engine
{
void CEngineWindow::SetWindowed(bool windowed)
{
    if (m_presenter.IsOpen())
        m_presenter.SetWindowed(windowed);
    m_cursorApplied = false;
}

void CEngineWindow::Minimize()
{
    ++m_minimizeRequests;
    if (SDL_Window* window = m_presenter.Window())
        SDL_MinimizeWindow(window);
}

void CEngineWindow::SetTitle(const std::string& titleCp1252)
{
    m_presenter.SetTitle(os::Cp1252ToUtf8(titleCp1252));
}

bool CEngineWindow::SetIcon(int id)
{
    return os::SetWindowIcon(m_presenter.Window(), id);
}

void CEngineWindow::ApplyCursor(bool hide, bool force)
{
    // While the cursor stays hidden, a newly stored m_cursor does not count as a change; it is
    // compared only when one is to be shown.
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

void CEngineWindow::ResetCursor()
{
    m_cursor = os::LoadSystemCursor(os::IDC_ARROW);
    m_cursorApplied = false;
}
} // namespace engine
} // namespace platform

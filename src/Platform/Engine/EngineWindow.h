#pragma once
// The engine's window and cursor: the window mode and minimising through the
// presenter, and the cursor shown over the window, applied only when it changes.
#include <string>

#include "Platform/Render/Presenter.h"
#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace engine
{
class CEngineWindow
{
  public:
    explicit CEngineWindow(render::CPresenter& presenter) : m_presenter(presenter) {}

    // Windowed or full screen when the window is open; the cursor is applied anew.
    void SetWindowed(bool windowed);
    void Minimize();
    void SetTitle(const std::string& titleCp1252);
    HWND Handle() const { return reinterpret_cast<HWND>(m_presenter.Window()); } // null before the window
    // The window's icon from the program's icon resources; false when there is no such one.
    bool SetIcon(int id);
    // An icon id as the settings give it: 0 the default icon (nothing to do), -1 a name
    // that is no resource number; false when there is no such icon.
    bool ApplyIcon(int id) { return id == 0 || (id > 0 && SetIcon(id)); }
    int MinimizeRequests() const { return m_minimizeRequests; }

    void SetCursor(HCURSOR cursor) { m_cursor = cursor; }
    // hide: no cursor (over the active window with HIDEMOUSE); else the stored one.
    // Unless forced, nothing happens when that is what is shown already.
    void ApplyCursor(bool hide, bool force);
    // The next ApplyCursor applies whatever it is given (a new or closed window).
    void ForgetAppliedCursor() { m_cursorApplied = false; }
    // The arrow again, not yet applied.
    void ResetCursor();
    bool IsCursorHidden() const { return m_cursorHidden; }
    HCURSOR AppliedCursor() const { return m_appliedCursor; }

  private:
    render::CPresenter& m_presenter;
    int m_minimizeRequests = 0;
    HCURSOR m_cursor = nullptr;
    bool m_cursorApplied = false, m_cursorHidden = false;
    HCURSOR m_appliedCursor = nullptr;
};
} // namespace engine
} // namespace platform

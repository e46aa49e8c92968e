#pragma once
// The engine's own switches between windowed and full screen: Alt+Enter, Win+Tab
// in full screen, and the delayed return to full screen after a Win+Tab.
//
// Win+Tab in full screen turns the game into a window and lets the system's task
// switcher show over it (winTabPending). Coming back to the window arms a return to
// full screen one second later; leaving it again before then minimises the window.
#include "Platform/Engine/OsKeyboard.h"

namespace platform
{
namespace engine
{
class CWindowSwitcher
{
  public:
    class CHost
    {
      public:
        virtual bool IsEngineActive() = 0;
        virtual bool IsWindowed() = 0;
        virtual bool CanSwitch() = 0;      // the application's veto (true when it has none)
        virtual void ToggleWindowed() = 0; // rebuilds the window in the other mode
        virtual void OnSwitched() = 0;     // tells the application
        virtual void Minimize() = 0;
        virtual double Time() = 0; // engine seconds

      protected:
        ~CHost() = default;
    };

    CWindowSwitcher(CHost& host, COsKeyboard* keyboard) : m_host(host), m_keyboard(keyboard) {}
    void SetKeyboard(COsKeyboard* keyboard) { m_keyboard = keyboard; }
    COsKeyboard* Keyboard() const { return m_keyboard; }
    void Reset();

    // Veto first, then flip the mode, then tell the application. False when vetoed.
    bool SwitchWindowMode();
    // A key-down seen by the keyboard hook. True when it is swallowed.
    bool OnHookKeyDown(int vk);
    // After the engine's own focus handling.
    void OnActivate(bool active);
    // After every frame and while waiting for the next one.
    void CheckDeadline();

    bool WinTabPending() const { return m_winTabPending; }
    double ReturnDeadline() const { return m_returnDeadline; }

  private:
    bool ResendWinTab();

    CHost& m_host;
    COsKeyboard* m_keyboard;
    bool m_winTabPending = false;
    double m_returnDeadline = -1.0; // 0 or below: none
};
} // namespace engine
} // namespace platform

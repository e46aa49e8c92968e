/*
 * Carries a mode switch through a pending flag and a deadline that the methods share. A swallowed
 * Win+Tab sets the flag, an activation while windowed starts the deadline, and CheckDeadline,
 * which has to be polled, switches back. SwitchWindowMode clears both before it asks for
 * permission, so a vetoed attempt also cancels a planned return.
 */
#include "Platform/Engine/WindowSwitcher.h"

#include "Platform/Engine/HGE.h"

namespace platform
{
namespace engine
{
void CWindowSwitcher::Reset()
{
    m_winTabPending = false;
    m_returnDeadline = -1.0;
}

bool CWindowSwitcher::SwitchWindowMode()
{
    m_returnDeadline = -1.0;
    m_winTabPending = false;
    if (!m_host.CanSwitch())
        return false;
    m_host.ToggleWindowed();
    m_host.OnSwitched();
    return true;
}

bool CWindowSwitcher::ResendWinTab()
{
    const bool left = m_keyboard->IsKeyDown(HGEK_LWIN);
    const bool right = m_keyboard->IsKeyDown(HGEK_RWIN);
    if (!left && !right)
    {
        // The Windows key went up before the task switcher could be asked: straight back.
        SwitchWindowMode();
        return false;
    }
    m_keyboard->SendKeyDown(left ? HGEK_LWIN : HGEK_RWIN);
    m_keyboard->SendKeyDown(HGEK_TAB);
    return true;
}

bool CWindowSwitcher::OnHookKeyDown(int vk)
{
    if (!m_keyboard || vk != HGEK_TAB || !m_host.IsEngineActive())
        return false;
    if (!m_keyboard->IsKeyDown(HGEK_LWIN) && !m_keyboard->IsKeyDown(HGEK_RWIN))
        return false;
    if (m_keyboard->MajorVersion() < 6 || m_host.IsWindowed())
        return false;
    // The flag is set after the switch because SwitchWindowMode clears it.
    if (SwitchWindowMode() && ResendWinTab())
        m_winTabPending = true;
    return true;
}

void CWindowSwitcher::OnActivate(bool active)
{
    const bool windowed = m_host.IsWindowed();
    // At Time() 20.0 the return falls due at 21.0.
    if (active && m_winTabPending && windowed)
        m_returnDeadline = m_host.Time() + 1.0;
    else if (!active && m_winTabPending && windowed && m_returnDeadline > 0)
    {
        // The pending flag stays set, so activating the window again starts a fresh second.
        m_host.Minimize();
        m_returnDeadline = -1.0;
    }
    else
        m_returnDeadline = -1.0;
}

void CWindowSwitcher::CheckDeadline()
{
    if (m_returnDeadline > 0 && m_host.Time() >= m_returnDeadline)
    {
        SwitchWindowMode();
        m_returnDeadline = -1.0;
    }
}
} // namespace engine
} // namespace platform

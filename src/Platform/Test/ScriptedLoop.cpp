#include "Platform/Test/ScriptedLoop.h"

namespace platform
{
namespace test
{
void CScriptedLoop::ApplyQueued()
{
    // Taken first: a hook or an applied event may queue more for the next turn.
    std::vector<SKeyState> states;
    states.swap(m_states);
    std::vector<hgeInputEvent> events;
    events.swap(m_events);
    for (const SKeyState& s : states)
        m_input.SetKeyHeld(s.vk, s.held);
    for (const hgeInputEvent& ev : events)
        m_input.Apply(ev);
}

void CScriptedLoop::DropQueued()
{
    m_events.clear();
    m_states.clear();
}

void CScriptedLoop::OnTurn()
{
    if (m_hook)
        m_hook();
    ApplyQueued();
}

bool CScriptedLoop::EndsAfterFrame(long framesRun)
{
    if (m_quitAt < 0 || framesRun < m_quitAt)
        return false;
    m_quitAt = -1;
    return true;
}
} // namespace test
} // namespace platform

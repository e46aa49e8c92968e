#pragma once
// The test API's loop driver: input queued by a test reaches the engine's input
// at the start of the next loop turn (with the next frame's input, as SDL events
// would), a frame budget ends every level, and a hook runs at every turn.
#include <functional>
#include <vector>

#include "Platform/Engine/LoopDriver.h"
#include "Platform/Input/InputState.h"

namespace platform
{
namespace test
{
class CScriptedLoop final : public engine::CLoopDriver
{
  public:
    explicit CScriptedLoop(input::CInputState& input) : m_input(input) {}

    void Queue(const hgeInputEvent& ev) { m_events.push_back(ev); }
    void QueueKeyState(int vk, bool held) { m_states.push_back({vk, held}); } // no event, no edge
    // Held states first, then the events, in the order they were queued.
    void ApplyQueued();
    void DropQueued();

    // After this many more frames, every level returns; 0 clears.
    void QuitAfterFrames(long framesRunNow, int frames)
    {
        m_quitAt = frames > 0 ? framesRunNow + frames : -1;
    }
    void SetTurnHook(std::function<void()> hook) { m_hook = std::move(hook); }

    void OnTurn() override;
    bool EndsAfterFrame(long framesRun) override;

  private:
    struct SKeyState
    {
        int vk;
        bool held;
    };
    input::CInputState& m_input;
    std::vector<hgeInputEvent> m_events;
    std::vector<SKeyState> m_states;
    long m_quitAt = -1;
    std::function<void()> m_hook;
};
} // namespace test
} // namespace platform

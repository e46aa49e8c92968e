#pragma once
// Steers the frame loop from outside, beside its host: seen at the start of every
// turn (before the events are read) and after every frame. The program has none;
// the test API installs its twin (scripted input, a frame budget, a per-turn hook).

namespace platform
{
namespace engine
{
class CLoopDriver
{
  public:
    virtual ~CLoopDriver() = default;
    virtual void OnTurn() = 0;
    // After the framesRun-th frame of the process: true ends every level now.
    virtual bool EndsAfterFrame(long framesRun) = 0;
};
} // namespace engine
} // namespace platform

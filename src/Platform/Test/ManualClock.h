#pragma once
// A clock that moves only when told: by hand, by a fixed step at the start of
// every loop turn, and by the engine's pacing "sleeps", which return at once.
#include "Platform/Engine/Clock.h"

namespace platform
{
namespace test
{
class CManualClock final : public engine::CClock
{
  public:
    double Now() override { return m_now; }
    void Sleep(double seconds) override
    {
        if (seconds > 0)
            m_now += seconds;
    }
    void OnLoopTurn() override { m_now += m_step; }

    void Advance(double seconds) { m_now += seconds; }
    void SetStep(double seconds) { m_step = seconds; }
    void Set(double now) { m_now = now; }

  private:
    double m_now = 0;
    double m_step = 0;
};
} // namespace test
} // namespace platform

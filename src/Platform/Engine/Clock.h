#pragma once
// The time source behind Timer_*, the frame pacing and the suspended wait.
// The engine uses the steady clock; tests install a clock they step by hand.

namespace platform
{
namespace engine
{
class CClock
{
  public:
    virtual ~CClock() = default;
    virtual double Now() = 0;                     // seconds, any fixed origin
    virtual void Sleep(double seconds) = 0;       // a real clock sleeps, a manual one advances
    virtual void OnLoopTurn() {}                  // called at the start of every loop turn
    virtual bool IsReal() const { return false; } // false: never block waiting for events
};
} // namespace engine
} // namespace platform

#pragma once
// The engine's random numbers: Marsaglia's xorshift32 (shifts 13, 17, 5), so a
// seed gives the same sequence on every build and platform. A seed of 0 is not a
// valid state; the engine never passes one (Random_Seed(0) means "from the clock").
#include <cstdint>

namespace platform
{
namespace engine
{
class CRandom
{
  public:
    explicit CRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed) { m_state = seed != 0 ? seed : 0x9E3779B9u; }
    uint32_t Next()
    {
        uint32_t x = m_state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return m_state = x;
    }
    // Both ends included; min when max < min.
    int Int(int min, int max);
    // [min, max); min when max <= min.
    float Float(float min, float max);

  private:
    uint32_t m_state;
};

// A seed from the wall clock, never 0 (Random_Seed(0)).
uint32_t ClockSeed();
} // namespace engine
} // namespace platform

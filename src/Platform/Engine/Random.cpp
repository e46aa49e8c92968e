/*
 * Scales the raw 32-bit draws of CRandom into ranges and derives a seed from the clock.
 */
#include "Platform/Engine/Random.h"

#include <chrono>
#include <cmath>

namespace platform
{
namespace engine
{
int CRandom::Int(int min, int max)
{
    if (max <= min)
        return min;
    // The top half of draw times range is the offset: for 1 to 6, a draw of 0x80000000 gives 3,
    // hence 4.
    const uint64_t range = uint64_t(int64_t(max) - int64_t(min)) + 1; // up to 2^32
    return int(int64_t(min) + int64_t((uint64_t(Next()) * range) >> 32));
}

float CRandom::Float(float min, float max)
{
    if (!(max > min))
        return min;
    const float unit = float(Next() >> 8) * (1.0f / 16777216.0f); // 24 bits: exact in a float
    const float r = min + (max - min) * unit;
    return r < max ? r : std::nextafter(max, min); // rounding must not reach max
}

uint32_t ClockSeed()
{
    const auto t = std::chrono::system_clock::now().time_since_epoch().count();
    const uint32_t seed = uint32_t(uint64_t(t) ^ (uint64_t(t) >> 32));
    return seed != 0 ? seed : 1;
}
} // namespace engine
} // namespace platform

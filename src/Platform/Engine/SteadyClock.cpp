/*
 * Reads and waits on the monotonic clock in seconds, so the difference between two readings is
 * unaffected by wall-clock changes.
 */
#include "Platform/Engine/SteadyClock.h"

#include <chrono>
#include <thread>

namespace platform
{
namespace engine
{
double CSteadyClock::Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void CSteadyClock::Sleep(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
} // namespace engine
} // namespace platform

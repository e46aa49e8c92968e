#pragma once
// The one recursive lock that guards the engine's shared stores (textures,
// resource manager, resolver cache, ini, log) against the preload worker thread.
#include <mutex>

namespace platform
{
inline std::recursive_mutex& EngineMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
} // namespace platform

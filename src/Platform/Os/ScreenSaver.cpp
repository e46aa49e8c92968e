/*
 * Turns a file name into a canonical absolute path and records it as a registry value, giving up
 * before the key is opened if the path cannot be resolved.
 */
#include "Platform/Os/ScreenSaver.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Platform/Files/FileSystem.h"
#include "Platform/Os/Registry.h"
#include "Platform/Log/Log.h"

namespace platform
{
namespace os
{
bool InstallScreenSaver(const std::string& file)
{
    const std::string resolved = files::ResolvePath(file);
    if (resolved.empty())
        return false;
    char* real = ::realpath(resolved.c_str(), nullptr);
    if (real == nullptr)
        return false;
    // realpath allocated this buffer, so it is copied before being freed.
    const std::string path = real;
    std::free(real);

    CRegistryKey key("Control Panel\\Desktop");
    if (!key.SetString("SCRNSAVE.EXE", path))
        return false;
    // Nothing on this system runs it: recorded only.
    platform::logging::Printf("Screen saver: %s recorded (not installed on this desktop)", path.c_str());
    return true;
}
} // namespace os
} // namespace platform

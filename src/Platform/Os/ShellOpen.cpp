#include "Platform/Os/ShellOpen.h"
#include "Platform/Log/Log.h"
#include "Platform/Types/OsServices.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform
{
namespace os
{
namespace
{
// Long enough for any real link; bounds what reaches the helper program.
const size_t kMaxUrlLength = 4096;

bool HasPrefix(const std::string& s, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return s.size() >= n && ::strncasecmp(s.c_str(), prefix, n) == 0;
}

bool Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The browser must not read the game's terminal nor die with its Ctrl+C.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
    {
        platform::logging::Printf("Open URL: cannot start %s: %s", argv[0], std::strerror(rc));
        return false;
    }
    // Reaped on a thread of its own, so no zombie is left and the game's
    // SIGCHLD handling stays as it was.
    std::thread(
        [pid]()
        {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}
} // namespace

bool SpawnDetached(const std::vector<std::string>& argv)
{
    return Spawn(argv);
}

bool IsOpenableUrl(const std::string& url)
{
    size_t hostStart = 0;
    if (HasPrefix(url, "http://"))
        hostStart = 7;
    else if (HasPrefix(url, "https://"))
        hostStart = 8;
    else
        return false;
    if (url.size() > kMaxUrlLength || url.size() == hostStart)
        return false;
    // A link has no spaces, controls or raw 8-bit bytes (those are percent-encoded).
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\')
            return false;
    const char first = url[hostStart];
    return first != '/' && first != '?' && first != '#';
}

bool OpenUrl(const std::string& url)
{
    if (!IsOpenableUrl(url))
    {
        std::string shown = url.substr(0, 200);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?'; // keep the log one line
        platform::logging::Printf("Open URL: refused \"%s\" (only plain http:// and https:// links open)",
                                  shown.c_str());
        return false;
    }
    const std::vector<std::string> args = {"xdg-open", url};
    if (COsServices* services = InstalledOsServices())
        return services->ShellOpen(args);
    return SpawnDetached(args);
}

} // namespace os
} // namespace platform

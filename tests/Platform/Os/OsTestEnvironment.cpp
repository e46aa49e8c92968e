/*
 * Gives the test process its own home, data and config folders below one temporary root, plus
 * small file helpers. The environment object is registered before main runs, prepares folders and
 * variables ahead of the first test and deletes the root after the last. Fixtures call
 * ResetUserFolders again to start each test empty.
 */
#include "OsTestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Common/Sandbox.h"
#include "Platform/Files/FileSystem.h"

namespace ostest
{
namespace
{
using testkit::RemoveTree;

std::string MakeRoot()
{
    // mkdtemp writes the final name over the X characters, so it needs a string it may change.
    // Without a root the process aborts, as the tests would otherwise work in the real home.
    std::string pattern = testkit::TempRoot() + "/test_os_XXXXXX";
    const char* made = ::mkdtemp(&pattern[0]);
    if (made == nullptr)
    {
        std::perror("mkdtemp");
        std::abort();
    }
    return made;
}

class COsEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        TempRoot();
        ResetUserFolders();
        // Headless whatever the caller's session: no box may block a test.
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override { RemoveTree(TempRoot()); }
};

// The comma expression turns the registration into a value for a constant, so it runs during
// static initialisation. GoogleTest owns and deletes the object.
const bool g_registered = (::testing::AddGlobalTestEnvironment(new COsEnvironment), true);
} // namespace

const std::string& TempRoot()
{
    // Made on the first call and the same from then on, whichever caller comes first.
    static const std::string root = MakeRoot();
    return root;
}

void ResetUserFolders()
{
    const std::string& root = TempRoot();
    for (const char* sub : {"/home", "/data", "/config"})
        RemoveTree(root + sub);
    for (const char* sub : {"/home", "/data", "/config"})
        ::mkdir((root + sub).c_str(), 0700);
    ::setenv("HOME", (root + "/home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    platform::files::InvalidateCache(); // listings of the removed folders
}

bool WriteText(const std::string& path, const std::string& text)
{
    return testkit::WriteFile(path, text);
}

std::string ReadText(const std::string& path)
{
    // Read as binary, so bytes come back unchanged. A file that cannot be opened gives an empty
    // string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path)
{
    // stat follows links, so a link whose target is gone counts as missing.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace ostest

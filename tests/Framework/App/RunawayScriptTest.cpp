// A script that never returns, in the entry script or in a call made during a
// frame, is stopped by a request to close (SIGTERM, SIGINT, the window's close
// button): it gets a script error and the game then exits the normal way. Each
// case runs the game in a child process that is killed should it hang.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Framework/Harness/GameFolderCopy.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Test/TestApi.h"

namespace
{
const char kStopped[] = "script stopped: the game is closing";

// TestClose(how): the request, made from inside the running script.
int TestClose(lua_State* L)
{
    const std::string how = luaL_checkstring(L, 1);
    if (how == "SIGTERM")
        raise(SIGTERM);
    else if (how == "SIGINT")
        raise(SIGINT);
    else
        platform::test::PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    return 0;
}

// The child's exit code, -signal when a signal ended it, or -1000 when it was
// still running after the limit (it is killed then).
int RunInChild(const std::function<int()>& body, int limitSeconds)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        int code = 90;
        try
        {
            code = body();
        }
        catch (...)
        {
            code = 91;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(code);
    }
    if (pid < 0)
        return -2000;
    for (int i = 0; i < limitSeconds * 100; ++i)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1000;
}

struct SCase
{
    const char* what;
    const char* gameInitTail; // appended to the entry script
    const char* runaway;      // run during the third frame, when set
};

// 0 when the script was stopped and the game closed early and normally.
int PlayCase(const SCase& c, const std::string& gameDir)
{
    CGameHarness::SOptions options;
    options.gameDir = gameDir;
    options.beforeInit = [](GameApp*)
    {
        CScriptManager* scripts = CScriptManager::GetInstance();
        auto lock = scripts->Lock();
        lua_register(scripts->GetLuaState(), "TestClose", &TestClose);
    };
    CGameHarness harness(options);
    if (!harness.Boot())
        return 10;
    int turns = 0;
    harness.RunFrames(1000,
                      [&](int turn)
                      {
                          turns = turn;
                          if (turn == 3 && c.runaway)
                              CScriptManager::GetInstance()->DoString(c.runaway);
                      });
    const std::string log = harness.HtmlLog();
    harness.Shutdown();
    if (log.find(kStopped) == std::string::npos)
        return 11;
    if (turns >= 1000)
        return 12; // closed by the harness's own close, not by the request
    if (harness.ReadSaveFile("data/users.xml").find("Players") == std::string::npos)
        return 13; // not the normal exit: the profiles were not saved
    return 0;
}
} // namespace

TEST(RunawayScript, ARequestToCloseStopsAScriptThatNeverReturns)
{
    const SCase cases[] = {
        {"entry script, SIGTERM", "TestClose('SIGTERM') while true do end", nullptr},
        {"entry script, window close", "TestClose('window') while true do end", nullptr},
        {"frame call, SIGINT", "", "TestClose('SIGINT') while true do end"},
        {"frame call, window close", "", "TestClose('window') local n = 0 while true do n = n + 1 end"},
        {"frame call that catches the error, SIGTERM", "",
         "TestClose('SIGTERM') while true do pcall(function() while true do end end) end"},
    };
    for (const SCase& c : cases)
    {
        CGameFolderCopy folder(c.gameInitTail);
        ASSERT_FALSE(folder.Path().empty());
        // The child's temporary folders go inside the game folder copy, which is removed here.
        const std::string tmp = folder.Path() + "/tmp";
        std::filesystem::create_directories(tmp);
        const int result = RunInChild(
            [&]
            {
                setenv("TMPDIR", tmp.c_str(), 1);
                return PlayCase(c, folder.Path());
            },
            60);
        EXPECT_EQ(0, result) << c.what;
    }
}

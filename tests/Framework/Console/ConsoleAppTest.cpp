// The one console inside the running game: a hidden root element on top of
// the others, the scripts' "Console", the target of script errors, and alive
// after the application is gone. (Run in a fresh process: the console is
// made once per process.)
#include <gtest/gtest.h>

extern "C"
{
#include <lua.h>
}

#include <algorithm>
#include <list>
#include <vector>

#include "Base/GameApp.h"
#include "Common/FreshProcess.h"
#include "Framework/Harness/GameFolderCopy.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/Console.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
std::string GlobalText(const char* chunk)
{
    CScriptManager* scripts = CScriptManager::GetInstance();
    scripts->DoString(std::string("probe = tostring(") + chunk + ")");
    lua_State* L = scripts->GetLuaState();
    lua_getglobal(L, "probe");
    const char* text = lua_tostring(L, -1);
    std::string value = text ? text : "";
    lua_pop(L, 1);
    return value;
}
} // namespace

TEST(ConsoleApp, TheOneConsoleIsAHiddenTopRootElementThatScriptErrorsShow)
{
    // The console must be the one this game makes: an earlier test of the
    // process may have made it without a game.
    RunInFreshProcess(
        []
        {
            CGameHarness harness;
            ASSERT_TRUE(harness.Boot());
            CScriptManager* scripts = CScriptManager::GetInstance();
            // The game made the console during its start-up, after its entry script ran.
            CConsole* console = CConsole::GetInstance();
            ASSERT_NE(nullptr, console);
            EXPECT_EQ(console, CConsole::GetInstance());
            EXPECT_EQ("true", GlobalText("Console ~= nil"));
            scripts->DoString("Console:RegisterCommand('cmd')");
            EXPECT_EQ("app_console", console->GetName());
            EXPECT_EQ((std::list<std::string>{"cmd"}), console->GetCommands());
            EXPECT_FALSE(console->IsVisible());
            EXPECT_TRUE(console->IsInactive());

            CApplication* app = harness.App();
            EXPECT_EQ(static_cast<CTreeRoot<CElement>*>(app), console->GetParent());
            EXPECT_EQ(1000, console->GetZOrder());
            harness.RunFrames(2);
            ASSERT_FALSE(app->GetChildren().empty());
            EXPECT_EQ(console, app->GetChildren().back().Get());

            // The error path prints into it and shows and activates it.
            scripts->DoString("error('from the test')");
            ASSERT_FALSE(console->GetOutputLines().empty());
            EXPECT_NE(std::string::npos, console->GetOutputLines().front().find("from the test"));
            EXPECT_TRUE(console->IsVisible());
            EXPECT_FALSE(console->IsInactive());

            console->SetVisible(false);
            console->SetInactive(true);
            ShowConsole();
            ConsolePrint("printed");
            EXPECT_TRUE(console->IsVisible());
            EXPECT_FALSE(console->IsInactive());
            EXPECT_EQ("printed", console->GetOutputLines().front());

            harness.Shutdown();
            // The tree let go; the console lives on.
            EXPECT_EQ(nullptr, console->GetParent());
            EXPECT_EQ(console, CConsole::GetInstance());
            EXPECT_EQ("app_console", console->GetName());
        });
}

TEST(ConsoleApp, ErrorsOfTheEntryScriptMakeTheConsoleAndShowIt)
{
    // The entry script runs before the game asks for the console itself.
    CGameFolderCopy folder("error('raised while the game starts')");
    CGameHarness::SOptions options;
    options.gameDir = folder.Path();
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Boot());
    CConsole* console = CConsole::GetInstance();
    const std::list<std::string> lines = console->GetOutputLines();
    const bool printed =
        std::any_of(lines.begin(), lines.end(),
                    [](const std::string& line)
                    { return line.find("raised while the game starts") != std::string::npos; });
    EXPECT_TRUE(printed);
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsInactive());
    EXPECT_EQ(static_cast<CTreeRoot<CElement>*>(harness.App()), console->GetParent());
    EXPECT_EQ("true", GlobalText("Console ~= nil"));
    EXPECT_NE(std::string::npos, harness.HtmlLog().find("raised while the game starts"));
}

// The game manager as scripts see it after a real start-up: "GM", the
// game-wide timer behind GTimerDoString, and the value classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern "C" {
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
double GlobalNumber(const char* name)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    lua_getglobal(L, name);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    lua_pop(L, 1);
    return value;
}

bool GlobalTrue(const char* name)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    lua_getglobal(L, name);
    const bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return value;
}
} // namespace

TEST(GameManager, DelayedCallFromAScriptRunsOnTheGameTimerAtTheRightFrame)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CScriptManager::GetInstance()->DoString("fired = 0 GTimerDoString('fired = fired + 1', 0.25)");
    // Frames of 0.1 s: the delay runs out in the third, the call comes in the fourth.
    const double expected[] = {0, 0, 0, 1, 1};
    for (double fired : expected)
    {
        harness.App()->Update(0.1f);
        EXPECT_EQ(GlobalNumber("fired"), fired);
    }
    harness.Shutdown();
}

TEST(GameManager, ScriptsSeeTheManagerAndTheValueClasses)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CScriptManager::GetInstance()->DoString(
        "ok_gm = GM ~= nil and GetGameManager() == GM and GM:GetTimer() ~= nil\n"
        "local v = Vector(3, 4)\n"
        "ok_len = v:Length() == 5\n"
        "local w = v * 2\n"
        "ok_mul = w.x == 6 and w.y == 8\n"
        "ok_eq = not (Vector(1, 2) == Vector(1, 2.5)) and Vector(1, 2) == Vector(1, 2)\n"
        "local r = Rect() r.x2 = 7 ok_rect = r.x2 == 7\n"
        "local s = vector_string() s:push_back('a') s:push_back('b') s:erase(0)\n"
        "ok_vs = s:size() == 1 and s:get(0) == 'b' and not pcall(function() return s:get(5) end)\n"
        "ok_volume = GM:GetMusicVolume() == 0.5 and GM:GetFullScreen()\n");
    for (const char* name : {"ok_gm", "ok_len", "ok_mul", "ok_eq", "ok_rect", "ok_vs", "ok_volume"})
        EXPECT_TRUE(GlobalTrue(name)) << name;
    harness.Shutdown();
}

namespace
{
// The build's game folder with its entry script replaced: everything else is a
// link to the original.
class CGameFolderWithEntryScript
{
public:
    explicit CGameFolderWithEntryScript(const std::string& prologue)
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "gameinit_XXXXXX").string();
        m_path = mkdtemp(&pattern[0]) ? pattern : std::string();
        const fs::path game = GAME_DIR;
        for (const fs::path& folder : {fs::path(), fs::path("data"), fs::path("data/Lua")})
            for (const auto& entry : fs::directory_iterator(game / folder))
            {
                const fs::path name = folder / entry.path().filename();
                if (name == "data" || name == "data/Lua")
                    fs::create_directory(fs::path(m_path) / name);
                else if (name != "data/Lua/GameInit.lua")
                    fs::create_symlink(entry.path(), fs::path(m_path) / name);
            }
        std::ifstream original(game / "data/Lua/GameInit.lua", std::ios::binary);
        std::ostringstream text;
        text << original.rdbuf();
        std::ofstream(fs::path(m_path) / "data/Lua/GameInit.lua", std::ios::binary) << prologue << "\n"
                                                                                    << text.str();
    }
    ~CGameFolderWithEntryScript()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
} // namespace

// The entry script runs inside the manager's constructor; asking for the
// manager there gets that one, and the script and the registrations run once.
TEST(GameManager, TopLevelGetGameManagerInTheEntryScriptBuildsNoSecondManager)
{
    if (CSingleton<CGameManager>::Peek())
        GTEST_SKIP() << "the manager of this process is already built";
    CGameFolderWithEntryScript folder("init_runs = (init_runs or 0) + 1\n"
                                      "local gm = GetGameManager()\n"
                                      "early_same = gm == GM and gm:GetProfilesCount() == 0\n");
    ASSERT_FALSE(folder.Path().empty());
    CGameHarness::SOptions options;
    options.gameDir = folder.Path();
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Boot());
    EXPECT_EQ(GlobalNumber("init_runs"), 1);
    EXPECT_TRUE(GlobalTrue("early_same"));
    CScriptManager::GetInstance()->DoString("late_same = GetGameManager() == GM");
    EXPECT_TRUE(GlobalTrue("late_same"));
    EXPECT_EQ(GetGameManager(), CSingleton<CGameManager>::Peek());
    harness.Shutdown();
}

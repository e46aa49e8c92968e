// The game manager as scripts see it after a real start-up: "GM", the
// game-wide timer behind GTimerDoString, and the value classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Checks the game manager from both sides: Lua chunks leave their results in globals, which two
// small readers fetch, and C++ calls go to the manager directly. Each test boots a harness first,
// since the manager and its script bindings come from the start-up. One test needs a process in
// which the manager does not exist yet, and it boots from a temporary copy of the game folder with
// extra lines in front of the entry script. The Lua state is shared, so globals are set by a test
// before it reads them.
extern "C"
{
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Singleton.h"
#include "Base/GameManager/Player.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// A global that is missing or not a number reads as -1, which keeps "never set" apart from a real
// 0. The pop leaves the Lua stack as it was found.
double GlobalNumber(const char* name)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    lua_getglobal(L, name);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    lua_pop(L, 1);
    return value;
}

// Follows Lua's idea of truth: nil and false give false, anything else gives true, even 0. A flag
// that its chunk never reached therefore fails the check.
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
    // Each line works on locals and leaves one boolean global, so a failure can be reported by
    // name. The numbers are easy to check by hand: Vector(3, 4) has the length 5 because 9 + 16 =
    // 25, and erasing index 0 from a, b leaves b at index 0. The out-of-range get is wrapped in
    // pcall because it is expected to raise an error.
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
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
        // constant string. If it fails, the path stays empty, which the test checks through Path.
        std::string pattern = (fs::temp_directory_path() / "gameinit_XXXXXX").string();
        m_path = mkdtemp(&pattern[0]) ? pattern : std::string();
        const fs::path game = GAME_DIR;
        // Parents come before their children: data must exist as a real folder before its entries
        // are linked, and data/Lua likewise.
        for (const fs::path& folder : {fs::path(), fs::path("data"), fs::path("data/Lua")})
            for (const auto& entry : fs::directory_iterator(game / folder))
            {
                const fs::path name = folder / entry.path().filename();
                // These two are made as real folders, because a link to data/Lua would lead the
                // new entry script into the original folder. The entry script itself is skipped
                // here and written below.
                if (name == "data" || name == "data/Lua")
                    fs::create_directory(fs::path(m_path) / name);
                else if (name != "data/Lua/GameInit.lua")
                    fs::create_symlink(entry.path(), fs::path(m_path) / name);
            }
        std::ifstream original(game / "data/Lua/GameInit.lua", std::ios::binary);
        std::ostringstream text;
        text << original.rdbuf();
        // The prologue goes in front of the complete original text, so its lines run first and the
        // normal start-up still follows.
        std::ofstream(fs::path(m_path) / "data/Lua/GameInit.lua", std::ios::binary) << prologue << "\n"
                                                                                    << text.str();
    }
    ~CGameFolderWithEntryScript()
    {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor. Links are removed themselves and their targets stay untouched.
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
    // The manager lives as long as the process. If an earlier test has built it, its constructor
    // will not run the entry script again and there is nothing left to observe.
    if (CSingleton<CGameManager>::Peek())
        GTEST_SKIP() << "the manager of this process is already built";
    // init_runs keeps its value between runs, so a second run of the script would leave 2.
    // early_same is worked out while the manager is still being built.
    CGameFolderWithEntryScript folder("init_runs = (init_runs or 0) + 1\n"
                                      "local gm = GetGameManager()\n"
                                      "early_same = gm == GM and gm:GetProfilesCount() == 0\n");
    ASSERT_FALSE(folder.Path().empty());
    CGameHarness::SOptions options;
    options.gameDir = folder.Path();
    // Declared after folder, so it is destroyed first and the temporary folder outlasts the game
    // that uses it.
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Boot());
    EXPECT_EQ(GlobalNumber("init_runs"), 1);
    EXPECT_TRUE(GlobalTrue("early_same"));
    CScriptManager::GetInstance()->DoString("late_same = GetGameManager() == GM");
    EXPECT_TRUE(GlobalTrue("late_same"));
    EXPECT_EQ(GetGameManager(), CSingleton<CGameManager>::Peek());
}

TEST(GameManager, VectorAndStringListEdgesAsScriptsSeeThem)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    // Rotating (1, 0) by a quarter turn gives (0, 1), compared within 1e-6 because math.pi / 2 is
    // not exact. Writing 7 through r and finding it in v shows that Rotate changes the vector in
    // place and returns that same vector. The failed erase must leave all three strings where they
    // were.
    CScriptManager::GetInstance()->DoString(
        "local v = Vector(1, 0)\n"
        "local r = v:Rotate(math.pi / 2)\n"
        "ok_rotated = math.abs(v.x) < 1e-6 and math.abs(v.y - 1) < 1e-6\n"
        "r.x = 7 ok_rotate_self = v.x == 7\n"
        "local n = -Vector(1, 2)\n"
        "ok_unm = n.x == -1 and n.y == -2\n"
        "local s = vector_string() s:push_back('a') s:push_back('b') s:push_back('c')\n"
        "ok_get = not pcall(function() return s:get(5) end)\n"
        "ok_erase = not pcall(function() s:erase(5) end)\n"
        "ok_kept = s:size() == 3 and s:get(2) == 'c'\n");
    for (const char* name : {"ok_rotated", "ok_rotate_self", "ok_unm", "ok_get", "ok_erase", "ok_kept"})
        EXPECT_TRUE(GlobalTrue(name)) << name;
    harness.Shutdown();
}

TEST(GameManager, PreferencesWithoutAndWithACurrentPlayer)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CGameManager* gm = GetGameManager();
    // Without a current player the getters still answer, with the defaults checked in the next
    // four lines.
    ASSERT_EQ(nullptr, gm->GetCurrPlayer());
    EXPECT_EQ(0.5f, gm->GetMusicVolume());
    EXPECT_EQ(0.5f, gm->GetSoundVolume());
    EXPECT_TRUE(gm->GetFullScreen());
    EXPECT_TRUE(gm->GetShowCustomCursor());

    ASSERT_TRUE(gm->AddPlayer("kit"));
    // The lookup ignores case but returns the player under the name as it was added.
    EXPECT_EQ("kit", gm->GetPlayer("KIT")->name);
    EXPECT_EQ(nullptr, gm->GetPlayer("nobody"));
    gm->SetCurrPlayer("kit");
    // Deliberately above the range, so that the clamped volume and the stored preference come out
    // different: 1.0 and 1.5.
    gm->SetMusicVolume(1.5f);
    EXPECT_EQ(1.0f, harness.App()->GetAudioManager()->GetMusicVolume()) << "the audio manager clamps";
    EXPECT_EQ(1.5f, gm->GetMusicVolume()) << "the preference keeps the value";
    gm->SetShowCustomCursor(false);
    EXPECT_EQ(3, harness.App()->GetCursorMode());
    EXPECT_FALSE(gm->GetShowCustomCursor());
    gm->SetShowCustomCursor(true);
    EXPECT_EQ(1, harness.App()->GetCursorMode());
    harness.Shutdown();
}

TEST(GameManager, RefusedWindowStillWritesTheIniAndThePreference)
{
    CGameHarness::SOptions options;
    // With a desktop of this size the switch to a window is refused, which is the case under test.
    options.desktopWidth = 1024;
    options.desktopHeight = 768;
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Boot());
    // Defined after Boot so that it replaces any function of that name from the entry script. If
    // it were never called, shown would stay nil and read as -1.
    CScriptManager::GetInstance()->DoString(
        "shown = nil function DisplayMessage(caption, text, code) shown = code end");
    CGameManager* gm = GetGameManager();
    ASSERT_TRUE(gm->AddPlayer("kit"));
    gm->SetCurrPlayer("kit");
    gm->SetFullScreen(false);
    // The fallback of -1 tells a missing key from a written 0 or 1.
    EXPECT_EQ(1, harness.Hge()->Ini_GetInt("SYSTEM", "Windowed", -1));
    EXPECT_FALSE(gm->GetFullScreen());
    EXPECT_TRUE(harness.App()->IsFullScreen()) << "the display stays full screen";
    EXPECT_EQ(57, GlobalNumber("shown")) << "the refusal reached the script";
    harness.Shutdown();
}

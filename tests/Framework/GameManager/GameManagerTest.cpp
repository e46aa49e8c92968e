// The game manager as scripts see it after a real start-up: "GM", the
// game-wide timer behind GTimerDoString, and the value classes.
#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// Gives -1 for a global that is missing or not a number, so such a global cannot pass for an
// expected 0 or 1.
double GlobalNumber(const char* name)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    lua_getglobal(L, name);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    // Takes the value off again, so repeated calls leave the script stack as they found it.
    lua_pop(L, 1);
    return value;
}

// A missing global is nil and reads as false, so a check that the script never reached counts as
// failed.
bool GlobalTrue(const char* name)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    lua_getglobal(L, name);
    const bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return value;
}
} // namespace

// After three frames 0.3 s have passed, more than the delay of 0.25 s, but the call waits for the
// next frame. The fifth frame shows that it runs just once.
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
    // Each result goes to its own global, so a failure names the feature concerned. If the script
    // stops early, the later names stay unset and fail too. The string vector counts from 0:
    // erasing index 0 leaves 'b' there, and reading index 5 raises an error that pcall catches.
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

// A delayed call with delay 0 scheduled before the game's first frame, as
// "StartApplication" may do: the engine's first frame takes 0 s, and the call
// still runs exactly once.
#include <gtest/gtest.h>

extern "C"
{
#include <lua.h>
}

#include "Common/FreshProcess.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"

TEST(DelayedCallApp, AZeroDelayCallScheduledBeforeTheFirstFrameRunsOnce)
{
    // The game's own manager and timer, as a fresh start has them.
    RunInFreshProcess(
        []
        {
            CGameHarness harness;
            ASSERT_TRUE(harness.Boot());
            CScriptManager* scripts = CScriptManager::GetInstance();
            scripts->DoString("zeroDelayRuns = 0\nGTimerDoString('zeroDelayRuns = zeroDelayRuns + 1', 0)");
            harness.RunFrames(4);
            lua_State* L = scripts->GetLuaState();
            lua_getglobal(L, "zeroDelayRuns");
            EXPECT_EQ(1, lua_tointeger(L, -1));
            lua_pop(L, 1);
            scripts->DoString("zeroDelayRuns = nil");
            harness.Shutdown();
        });
}

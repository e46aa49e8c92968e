// The running game's exit with an entity that a script built and handed to a
// screen: the manager deletes it with the engine, and Lua collects the
// script's variable afterwards (here explicitly; at exit inside lua_close)
// without touching the deleted entity.
#include <gtest/gtest.h>

#include "Framework/Entities/CountBase.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"

TEST(ScreenOwnershipApp, AnAttachedScriptBuiltEntitySurvivesTheExitOrder)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CScriptManager* scripts = CScriptManager::GetInstance();
    scripts->DoString("ownershipScreen = CreateScreen()\n"
                      "ownershipBuilt = AnimEntity()\n"
                      "ownershipScreen:AttachElement(ownershipBuilt)\n");
    harness.RunFrames(2);
    harness.Shutdown();
    const int afterShutdown = ZelvoFramework::CCountBase::s_instanceCount;
    scripts->DoString("ownershipBuilt = nil\nownershipScreen = nil\ncollectgarbage('collect')");
    EXPECT_EQ(afterShutdown, ZelvoFramework::CCountBase::s_instanceCount);
    EXPECT_EQ(std::string::npos, harness.HtmlLog().find("Lua error"));
}

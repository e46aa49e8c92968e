#pragma once
// The game's screens inside a headless game run: an entry script that only
// journals the callbacks the screens make, frames through the real loop, and
// the game manager as the screen stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

extern "C"
{
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Test/TestApi.h"

namespace gamescreens
{
const char* const kJournalInit = R"(
rec = {}
function note(text) rec[#rec + 1] = text end
function PreloadSounds() end
function StartApplication() end
function AppFocusLost() end
function AppFocusGain() end
function ScreenDidFinish(screen) note("finish:" .. screen:GetName()) end
function CreditsFinished() note("CreditsFinished") end
function MenuButtonMouseEnter(name) note("enter:" .. name) end
function MenuButtonMouseLeave(name) note("leave:" .. name) end
preload = "note"
function PreloadIntroResources()
    if preload == "endless" then while true do end end
    if preload == "slow" then
        note("intro-start")
        local t = os.clock() while os.clock() - t < 0.2 do end
        note("intro-end")
        return
    end
    note("intro")
end
function PreloadPanelResources() note("panel") end
)";

inline std::string Journal()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    manager->DoString("rec_text = table.concat(rec, '|')");
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    lua_getglobal(L, "rec_text");
    const std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return text;
}

class GameScreensTest : public ::testing::Test
{
  protected:
    void Boot(double frameStep = 0.25)
    {
        CGameHarness::SOptions options;
        options.gameInit = kJournalInit;
        options.frameStep = frameStep;
        m_harness.reset(new CGameHarness(options));
        ASSERT_TRUE(m_harness->Boot());
        // One script state serves every test of a process: a fresh journal.
        CScriptManager::GetInstance()->DoString("rec = {} preload = 'note'");
        // The clock's first frame has no time: one frame before the test's own.
        Frames(1);
    }

    void TearDown() override
    {
        if (m_harness)
            m_harness->Shutdown();
        m_harness.reset();
    }

    GameApp* App() const { return m_harness->App(); }
    EntityManager* Manager() const { return GetEntityManager(); }
    CGameManager* GM() const { return GetGameManager(); }
    // Newly made entities join the manager's lists now, not in the next frame.
    void Merge() { Manager()->Update(0.0f); }
    // Real frames; `onTurn` runs before each turn's input is read.
    void Frames(int count, std::function<void(int)> onTurn = {})
    {
        App()->m_quit = false; // the last run ended through the exit
        m_harness->RunFrames(count, onTurn);
    }

    std::unique_ptr<CGameHarness> m_harness;
};
} // namespace gamescreens

#pragma once
// A headless game run for level play: the real start-up (the game folder of
// the build, a temporary save folder), fixed frame steps, seeded random, and
// a scenario of steps by loop turn. A step runs at the start of its turn,
// before that turn's input and frame; so after turn t's step, t - 1 frames
// have passed.
//
// The game starts at the main menu, with nothing timed under it: the timed
// front-end flow (logo, intro, loading) would take the current screen from a
// level started during it. The whole flow with the level is the demo test's.
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include "Base/GameManager/GameManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/Inventory.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/PlayField.h"

namespace leveltest
{

// The game's own entry script, with the start-up going straight to the menu.
inline std::string EntryScriptStartingAtTheMenu()
{
    std::ifstream in(std::string(GAME_DIR) + "/data/Lua/GameInit.lua", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text + "\nfunction StartApplication() ShowMenu() end\n";
}

inline CGameHarness::SOptions Options(double step)
{
    CGameHarness::SOptions options;
    options.frameStep = step;
    options.gameInit = EntryScriptStartingAtTheMenu();
    return options;
}

// Runs the chunk; the first result as text ("" for none); a script error
// is returned as "error: " + message.
inline std::string Lua(const std::string& chunk)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    const int top = lua_gettop(L);
    std::string result;
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
    {
        result = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    }
    else if (!lua_isnil(L, -1))
    {
        if (lua_isboolean(L, -1))
            result = lua_toboolean(L, -1) ? "true" : "false";
        else if (const char* text = lua_tostring(L, -1))
            result = text;
    }
    lua_settop(L, top);
    return result;
}

// The demo level's log as one line: "a | b | c".
inline std::string DemoLog()
{
    return Lua("local t = DEMO_LOG or {} return table.concat(t, ' | ')");
}

inline CLevelScreen* CurrentLevel()
{
    CGameManager* manager = GetGameManager();
    return manager ? dynamic_cast<CLevelScreen*>(manager->GetCurrentScreen()) : nullptr;
}

class CLevelRun
{
  public:
    explicit CLevelRun(double step = 0.05) : m_harness(Options(step)) {}

    bool Boot() { return m_harness.Boot(); }

    // Steps by turn; Run plays every turn up to the last step's, plus one.
    void At(int turn, std::function<void()> step) { m_steps[turn] = std::move(step); }
    // A game that ended early (its Exit pressed) fails the run: its later
    // steps would pass unseen.
    void Run(int seed = 7)
    {
        const int last = m_steps.empty() ? 1 : m_steps.rbegin()->first;
        size_t ran = 0;
        m_harness.RunFrames(last,
                            [this, seed, &ran](int turn)
                            {
                                if (turn == 1 && m_harness.Hge())
                                    m_harness.Hge()->Random_Seed(seed);
                                auto step = m_steps.find(turn);
                                if (step != m_steps.end())
                                {
                                    ++ran;
                                    step->second();
                                }
                            });
        EXPECT_EQ(m_steps.size(), ran) << "the game ended before its last step";
    }

    CGameHarness& Harness() { return m_harness; }

  private:
    CGameHarness m_harness;
    std::map<int, std::function<void()>> m_steps;
};

} // namespace leveltest

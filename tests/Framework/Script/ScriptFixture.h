#pragma once
// The process's one script state after the start-up registrations, with the
// console side of error reports recorded and the HTML log in a private
// temporary folder, so every report (console line, console shown, log row)
// can be counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C"
{
#include <lua.h>
}

#include "Common/FreshProcess.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/TempFolder.h"
#include "Base/Registrations.h"
#include "Framework/Script/ScriptManager.h"

class ScriptFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RunStartupRegistrations();
        m_manager = CScriptManager::GetInstance();
        L = m_manager->GetLuaState();
        m_manager->SetConsoleSinks([this](const std::string& line) { m_lines.push_back(line); },
                                   [this] { ++m_shown; });
        m_logFile = m_temp / "Log.html";
        CGameLog::GetInstance().SetFileName(m_logFile);
        CGameLog::GetInstance().WriteHeader();
    }

    void TearDown() override
    {
        m_manager->SetConsoleSinks(nullptr, nullptr);
        CGameLog::GetInstance().SetFileName("");
    }

    // Runs a chunk that must not fail (its asserts included).
    void Run(const std::string& code)
    {
        const size_t before = m_lines.size();
        m_manager->DoString(code);
        EXPECT_EQ(before, m_lines.size()) << "script failed: " << (m_lines.empty() ? "" : m_lines.back());
    }

    // The "Lua error: " rows in the HTML log.
    int LogErrorRows() const
    {
        const std::string text = ReadFileBytes(m_logFile);
        int rows = 0;
        for (size_t at = text.find("Lua error: "); at != std::string::npos;
             at = text.find("Lua error: ", at + 1))
            ++rows;
        return rows;
    }

    std::string Global(const char* name)
    {
        lua_getglobal(L, name);
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : (lua_isnil(L, -1) ? "<nil>" : "<not a string>");
        lua_pop(L, 1);
        return value;
    }

    // body where the script state holds only the start-up declarations,
    // whatever other tests of this process declared: in a fresh process
    // (Common/FreshProcess.h), torn down there.
    void InFreshScriptState(const std::function<void()>& body)
    {
        RunInFreshProcess(body,
                          [this]
                          {
                              TearDown();
                              m_temp.~CTempFolder();
                          });
    }

    CTempFolder m_temp;
    std::string m_logFile;
    CScriptManager* m_manager = nullptr;
    lua_State* L = nullptr;
    std::vector<std::string> m_lines;
    int m_shown = 0;
};

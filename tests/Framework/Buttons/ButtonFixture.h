#pragma once
// An engine object with a live entity manager, the engine's input, the
// script state (its error reports counted, the HTML log in a private folder)
// and a resource script of button sprites: "Up" 10 x 10, "Over" 20 x 20 and
// "Down" 30 x 30 of one opaque texture, hot spots centred, and "Half"
// 20 x 20 whose left half is opaque and right half transparent.
#include <fstream>
#include <string>
#include <vector>

#include "Framework/Core/TempFolder.h"
#include "Framework/Entities/ButtonListener.h"
#include "Framework/GUI/GuiFixture.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Base/Registrations.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/ResourceManager.h"

extern "C"
{
#include <lua.h>
}

// Journals what a button tells its listener.
class CRecListener : public ZelvoFramework::CButtonListener
{
  public:
    explicit CRecListener(Journal& journal) : m_journal(journal) {}
    void OnButtonPressed(const std::string& name) override { m_journal.push_back("press:" + name); }
    void OnButtonReleased(const std::string& name) override { m_journal.push_back("release:" + name); }
    void OnButtonMouseEnter(const std::string& name) override { m_journal.push_back("enter:" + name); }
    void OnButtonMouseLeave(const std::string& name) override { m_journal.push_back("leave:" + name); }

  private:
    Journal& m_journal;
};

class ButtonFixture : public GuiFixture
{
  protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        RunStartupRegistrations();
        m_script = CScriptManager::GetInstance();
        L = m_script->GetLuaState();
        m_script->SetConsoleSinks([this](const std::string& line) { m_lines.push_back(line); }, [] {});
        m_logFile = m_temp / "Log.html";
        CGameLog::GetInstance().SetFileName(m_logFile);
        CGameLog::GetInstance().WriteHeader();

        restest::WritePng(m_temp / "solid.png", 32, 32, restest::Solid(0xFFFFFFFFu));
        restest::WritePng(m_temp / "half.png", 20, 20,
                          [](int x, int) { return x < 10 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
        std::ofstream(m_temp / "buttons.res")
            << "Texture solid { filename = " << (m_temp / "solid.png") << " }\n"
            << "Texture half { filename = " << (m_temp / "half.png") << " }\n"
            << "Sprite Up { texture = solid; rect = 0,0,10,10; hotspot = 5,5 }\n"
            << "Sprite Over { texture = solid; rect = 0,0,20,20; hotspot = 10,10 }\n"
            << "Sprite Down { texture = solid; rect = 0,0,30,30; hotspot = 15,15 }\n"
            << "Sprite Half { texture = half; rect = 0,0,20,20; hotspot = 10,10 }\n";
        m_engine->m_hgeResources = new hgeResourceManager((m_temp / "buttons.res").c_str());
    }

    void TearDown() override
    {
        // The entities go first (they draw with the sprites), then the sprites.
        TearDownManager();
        delete m_engine->m_hgeResources;
        m_engine->m_hgeResources = nullptr;
        m_script->SetConsoleSinks(nullptr, nullptr);
        CGameLog::GetInstance().SetFileName("");
        GuiFixture::TearDown();
    }

    // One frame of input: the mouse at (x, y), then the entity update.
    void Step(float x, float y, int buttonEdge = 0)
    {
        NewFrame(x, y);
        if (buttonEdge > 0)
            ButtonDown(HGEK_LBUTTON);
        else if (buttonEdge < 0)
            ButtonUp(HGEK_LBUTTON);
        // After the events, which carry a position of their own: where
        // GetMousePosition reads it.
        m_hge->Input_SetMousePos(x, y);
        m_manager->Update(0.016f);
    }

    // Runs a chunk that must not fail.
    void Run(const std::string& code)
    {
        const size_t before = m_lines.size();
        m_script->DoString(code);
        EXPECT_EQ(before, m_lines.size()) << "script failed: " << (m_lines.empty() ? "" : m_lines.back());
    }

    std::string Global(const char* name)
    {
        lua_getglobal(L, name);
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : "<nil>";
        lua_pop(L, 1);
        return value;
    }

    hgeSprite* Sprite(const char* name) { return m_engine->m_hgeResources->GetSprite(name); }

    CTempFolder m_temp;
    std::string m_logFile;
    CScriptManager* m_script = nullptr;
    lua_State* L = nullptr;
    std::vector<std::string> m_lines;
};

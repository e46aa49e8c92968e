// The game manager's profiles after a real start-up: the list file with its
// checksum, the state files, adding, deleting and selecting profiles, and the
// script classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Player.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Profiles/ProfileFiles.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
std::vector<std::string> Names(const CGameManager& gm)
{
    std::vector<std::string> names;
    for (const SPlayer* player : gm.m_players)
        names.push_back(player->name);
    return names;
}

bool GlobalTrue(const char* name)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    lua_getglobal(L, name);
    const bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return value;
}

// Runs a chunk; a script error fails the test with its message.
void RunChunk(const std::string& chunk)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0)
    {
        ADD_FAILURE() << lua_tostring(L, -1);
        lua_pop(L, 1);
    }
}

void ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << text;
    text.replace(at, from.size(), to);
}
} // namespace

class Profiles : public ::testing::Test
{
protected:
    explicit Profiles(const CGameHarness::SOptions& options = CGameHarness::SOptions())
        : m_harness(options)
    {
    }
    void SetUp() override
    {
        // The manager outlives each start-up: begin without profiles.
        Forget();
        ASSERT_TRUE(m_harness.Boot());
        m_gm = GetGameManager();
    }
    void TearDown() override
    {
        Forget();
        m_harness.Shutdown();
    }
    // Drops the in-memory profiles (records are never freed while running).
    static void Forget()
    {
        if (CGameManager* gm = CSingleton<CGameManager>::Peek())
        {
            gm->m_players.clear();
            gm->m_currentPlayer = nullptr;
        }
    }
    void Reload()
    {
        Forget();
        m_gm->LoadPlayers();
    }
    std::string DataFile(const std::string& name) const { return m_harness.SaveFolder() + "data/" + name; }
    std::string ListText() const { return ReadText(DataFile("users.xml")); }

    CGameHarness m_harness;
    CGameManager* m_gm = nullptr;
};

TEST_F(Profiles, EmptyListIsSavedWithItsChecksum)
{
    m_gm->SavePlayers();
    EXPECT_EQ(ListText(), "<Players>\r\n    <Profiles/>\r\n    <Checksum Value=\"237\"/>\r\n</Players>");
}

TEST_F(Profiles, SavedProfilesLoadBackWithStatesPreferencesAndCurrentPlayer)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    ASSERT_TRUE(m_gm->AddPlayer("Bob"));
    m_gm->SetCurrPlayer("Bob");
    m_gm->SetMusicVolume(0.3f);
    m_gm->SetShowCustomCursor(false);
    m_gm->GetCurrPlayer()->m_gameState.AddState("level", "2");
    m_gm->SavePlayers();

    const std::string list = ListText();
    EXPECT_NE(list.find("<Profiles CurrentPlayer=\"Bob\">\r\n        <Player Name=\"Ann\"/>\r\n"
                        "        <Player Name=\"Bob\"/>\r\n    </Profiles>"),
              std::string::npos)
        << list;
    const std::string state = ReadText(DataFile("Bob_state.xml"));
    EXPECT_NE(state.find("<State Name=\"level\" Value=\"2\"/>"), std::string::npos) << state;
    EXPECT_NE(state.find("<MusicVolume>0.3</MusicVolume>"), std::string::npos) << state;
    EXPECT_NE(state.find("</Data>\r\n    <Checksum Value=\""), std::string::npos) << state;

    // A second save writes the same files (no second checksum, no second preferences).
    m_gm->SavePlayers();
    EXPECT_EQ(ReadText(DataFile("Bob_state.xml")), state);

    Reload();
    EXPECT_EQ(m_gm->last_players_load_result_, "");
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"Ann", "Bob"}));
    ASSERT_NE(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "Bob");
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.3f);
    EXPECT_FALSE(m_gm->GetShowCustomCursor());
    EXPECT_TRUE(m_gm->GetCurrPlayer()->m_gameState.HasState("level"));
    EXPECT_NE(m_harness.HtmlLog().find("CURRENT PLAYER: Bob"), std::string::npos);
}

TEST_F(Profiles, DamagedListLoadsNoProfileAndTouchesNoFile)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    m_gm->SavePlayers();
    const std::string good = ListText();
    std::string oneLetter = good;
    ReplaceOnce(oneLetter, "Name=\"Ann\"", "Name=\"Anm\"");
    const std::string cases[] = {oneLetter, "<Players/>", "<Players><Profiles>", "not xml"};
    for (const std::string& text : cases)
    {
        WriteText(DataFile("users.xml"), text);
        Reload();
        EXPECT_EQ(m_gm->last_players_load_result_, "profiles list corrupted") << text;
        EXPECT_TRUE(m_gm->m_players.empty()) << text;
        EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
        EXPECT_TRUE(Exists(DataFile("Ann_state.xml"))) << text;
    }
    // The next save writes a sound list again.
    m_gm->SavePlayers();
    Reload();
    EXPECT_EQ(m_gm->last_players_load_result_, "");
}

TEST_F(Profiles, DamagedStateFileDropsOnlyThatProfile)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    ASSERT_TRUE(m_gm->AddPlayer("Bob"));
    m_gm->SetCurrPlayer("Ann");
    m_gm->SetMusicVolume(0.9f);
    m_gm->GetCurrPlayer()->m_gameState.AddState("k", "1");
    m_gm->SavePlayers();
    std::string state = ReadText(DataFile("Ann_state.xml"));
    ReplaceOnce(state, "Value=\"1\"", "Value=\"2\"");
    WriteText(DataFile("Ann_state.xml"), state);

    Reload();
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(m_gm->last_players_load_result_, "profile corrupted:Ann");
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.5f);
    EXPECT_FALSE(Exists(DataFile("Ann_state.xml")));

    // A missing state file counts the same.
    m_gm->SavePlayers();
    std::remove(DataFile("Bob_state.xml").c_str());
    Reload();
    EXPECT_TRUE(m_gm->m_players.empty());
    EXPECT_EQ(m_gm->last_players_load_result_, "profile corrupted:Bob");
}

TEST_F(Profiles, ListEntriesThatAreNoSafeFileNameAreLeftOut)
{
    // A list whose checksum matches but whose names would leave the data folder.
    XMLDocument document("Players");
    XMLDocument::XMLElement* root = document.GetRoot().GetAs<XMLDocument::XMLElement>();
    RefCountedHolder profiles(new XMLDocument::XMLElement("Profiles"));
    profiles.GetAs<XMLDocument::XMLElement>()->AddAttribute("CurrentPlayer", "../escape");
    for (const char* name : {"../escape", "ok", "ok"})
    {
        RefCountedHolder entry(new XMLDocument::XMLElement("Player"));
        entry.GetAs<XMLDocument::XMLElement>()->AddAttribute("Name", name);
        profiles.GetAs<XMLDocument::XMLElement>()->AddChild(entry);
    }
    RefCountedHolder checksum(new XMLDocument::XMLElement("Checksum"));
    checksum.GetAs<XMLDocument::XMLElement>()->AddIntAttribute(
        "Value", ComputeChecksum(profiles.GetAs<XMLDocument::XMLElement>()));
    root->AddChild(profiles);
    root->AddChild(checksum);
    ASSERT_TRUE(m_gm->AddPlayer("ok"));
    m_gm->SavePlayers(); // a sound state file for "ok"
    const std::string outside = m_harness.SaveFolder() + "escape_state.xml";
    WriteText(outside, "keep");
    ASSERT_TRUE(document.Save(DataFile("users.xml")));

    Reload();
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(m_gm->last_players_load_result_, "profile corrupted:../escape");
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_EQ(ReadText(outside), "keep");
}

TEST_F(Profiles, AddPlayerComparesExactlyAndRefusesUnsafeNames)
{
    ASSERT_TRUE(m_gm->AddPlayer("kit"));
    EXPECT_TRUE(m_gm->AddPlayer("Kit"));
    EXPECT_FALSE(m_gm->AddPlayer("Kit"));
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"kit", "Kit"}));
    EXPECT_EQ(m_gm->GetPlayer("KIT"), m_gm->m_players.front());
    EXPECT_EQ(m_gm->GetPlayer("Kit"), m_gm->m_players.front());
    EXPECT_EQ(m_gm->GetPlayer("nobody"), nullptr);
    EXPECT_TRUE(Exists(DataFile("Kit_state.xml")));

    for (const char* name : {"", "../x", "a\\b", "a/b", "bad\nname"})
    {
        EXPECT_FALSE(m_gm->AddPlayer(name)) << name;
    }
    EXPECT_EQ(m_gm->GetProfilesCount(), 2);
    EXPECT_FALSE(Exists(m_harness.SaveFolder() + "x_state.xml"));
    EXPECT_NE(m_harness.HtmlLog().find("profile name refused"), std::string::npos);
}

TEST_F(Profiles, AddPlayerStartsFreshAndTakesTheCurrentSettings)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    m_gm->SetCurrPlayer("Ann");
    m_gm->SetMusicVolume(0.3f);
    m_gm->SetSoundVolume(0.4f);
    m_gm->SetShowCustomCursor(false);
    // A state file left from an earlier profile of that name is not taken over.
    WriteText(DataFile("Zed_state.xml"),
              "<GameState><Data><State Name=\"old\" Value=\"1\"/></Data></GameState>");
    ASSERT_TRUE(m_gm->AddPlayer("Zed"));
    SPlayer* zed = m_gm->m_players.back();
    EXPECT_FALSE(zed->m_gameState.HasState("old"));
    EXPECT_FLOAT_EQ(zed->m_preferences.m_musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(zed->m_preferences.m_soundVolume, 0.4f);
    EXPECT_FALSE(zed->m_preferences.m_customCursor);
    EXPECT_EQ(zed->m_preferences.m_fullScreen, m_harness.App()->IsFullScreen());
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "Ann"); // the new one does not become current
}

TEST_F(Profiles, DeletingTheCurrentProfileSelectsTheLastOne)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(m_gm->AddPlayer(name));
    m_gm->m_players.back()->m_preferences.m_musicVolume = 0.75f;
    m_gm->SetCurrPlayer("A");
    EXPECT_FALSE(m_gm->DeletePlayer("nobody"));
    EXPECT_FALSE(m_gm->DeletePlayer("a"));

    EXPECT_TRUE(m_gm->DeletePlayer("A"));
    EXPECT_FALSE(Exists(DataFile("A_state.xml")));
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"B", "C"}));
    ASSERT_NE(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "C");
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.75f);

    EXPECT_TRUE(m_gm->DeletePlayer("B")); // not current: the current one stays
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "C");
    EXPECT_TRUE(m_gm->DeletePlayer("C"));
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.5f);
}

TEST_F(Profiles, PreferenceSettersStoreUnclampedValuesOnTheCurrentPlayer)
{
    m_gm->SetMusicVolume(0.2f); // no current player: nothing stored
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.5f);
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    m_gm->SetCurrPlayer("Ann");
    m_gm->SetMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 1.5f);
    EXPECT_FLOAT_EQ(m_harness.App()->GetAudioManager()->GetMusicVolume(), 1.0f);
    m_gm->SetCurrPlayer("");
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.5f);
    m_gm->SetCurrPlayer("nobody"); // unknown: nothing changes
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
}

TEST_F(Profiles, ScriptsReachProfilesAndStores)
{
    const std::string path = m_harness.SaveFolder() + "script_state.xml";
    RunChunk(
        "ok_add = GM:AddPlayer('Lua') and not GM:AddPlayer('Lua')\n"
        "local p = GM:GetPlayer('lua')\n"
        "ok_name = p.name == 'Lua' and GM:GetLastPlayer().name == 'Lua'\n"
        "p.m_gameState:AddState('k', 'v')\n"
        "local r = p.m_gameState:GetState('k')\n"
        "r:AddValue('w')\n"
        "ok_ref = GM:GetPlayer('Lua').m_gameState:GetState('k'):GetSize() == 2\n"
        "ok_get = r:Get(1) == 'w' and not pcall(function() return r:Get(2) end)\n"
        "  and not pcall(function() return r:Get(-1) end)\n"
        "  and not pcall(function() return p.m_gameState:GetState('none') end)\n"
        "ok_set = GM:SetCurrPlayer('Lua') == false and GM:GetCurrPlayer().name == 'Lua'\n"
        "local g = p.m_gameState\n"
        "g:SetState('k', 'w', 'z') g:SetState('k', 'first')\n"
        "ok_sets = g:GetState('k'):Get(0) == 'first' and g:GetState('k'):Get(1) == 'z'\n"
        "g:RemoveState('k', 'first') g:RemoveState('k', 'z')\n"
        "g:AddState('t_1', '1') g:AddState('u', '1') g:ClearByPrefix('t_', true)\n"
        "ok_remove = not g:HasState('k') and not g:HasState('t_1') and g:HasState('u')\n"
        "local rec = CGameStateRecord() rec:AddValue('a')\n"
        "ok_record = rec:GetSize() == 1 and rec:HasValue('a')\n"
        "local s = CGameState('" + path + "') s:AddState('x', '1') s = nil collectgarbage()\n"
        "ok_save = GM:SavePlayers() and GM:DeletePlayer('Lua') and GM:GetProfilesCount() == 0\n"
        "local q = CGameState('" + path + "') ok_reload = q:HasState('x') q:Clear()\n"
        "q = nil collectgarbage()\n"); // saved now, not at exit into a folder already removed
    for (const char* name : {"ok_add", "ok_name", "ok_ref", "ok_get", "ok_set", "ok_sets",
                             "ok_remove", "ok_record", "ok_save", "ok_reload"})
        EXPECT_TRUE(GlobalTrue(name)) << name;
    // SetState("k", "first") met two values.
    EXPECT_NE(m_harness.HtmlLog().find("rec.GetSize() == 1"), std::string::npos);
}

namespace
{
CGameHarness::SOptions SmallDesktop()
{
    CGameHarness::SOptions options;
    options.desktopWidth = 1024;
    options.desktopHeight = 768;
    return options;
}
} // namespace

class ProfilesOnSmallDesktop : public Profiles
{
protected:
    ProfilesOnSmallDesktop() : Profiles(SmallDesktop()) {}
};

TEST_F(ProfilesOnSmallDesktop, RefusedSwitchToAWindowIsRecordedAsFullScreen)
{
    ASSERT_TRUE(m_harness.App()->IsFullScreen());
    ASSERT_TRUE(m_gm->AddPlayer("W"));
    m_gm->m_players.back()->m_preferences.m_fullScreen = false;
    m_gm->SetCurrPlayer("W");
    EXPECT_TRUE(m_harness.App()->IsFullScreen());
    EXPECT_TRUE(m_gm->GetCurrPlayer()->m_preferences.m_fullScreen);
}

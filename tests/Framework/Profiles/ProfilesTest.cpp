// The game manager's profiles after a real start-up: the list file with its
// checksum, the state files, adding, deleting and selecting profiles, and the
// script classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C"
{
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
// Copies the names in list order, so one comparison checks both which profiles exist and how they
// are ordered.
std::vector<std::string> Names(const CGameManager& gm)
{
    std::vector<std::string> names;
    for (const SPlayer* player : gm.m_players)
        names.push_back(player->name);
    return names;
}

// A global that was never set reads as nil and so as false: a flag the chunk did not reach fails
// its check. The pop leaves the Lua stack as it was found.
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
    // The chunk runs only if it compiled. Either failure leaves one message on the stack, so a
    // single pop is right for both. It is printed before the pop because the string belongs to
    // Lua.
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0)
    {
        ADD_FAILURE() << lua_tostring(L, -1);
        lua_pop(L, 1);
    }
}

// Changes the first occurrence only. The assertion makes sure a test that damages a file really
// damaged it, but it leaves just this function, not the calling test.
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
    explicit Profiles(const CGameHarness::SOptions& options = CGameHarness::SOptions()) : m_harness(options)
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
    // Empties the in-memory profiles; the records are retired as the game's
    // own reload does, since scripts may still hold them.
    static void Forget()
    {
        if (CGameManager* gm = CSingleton<CGameManager>::Peek())
            gm->RetirePlayers();
    }
    void Reload()
    {
        Forget();
        m_gm->LoadPlayers();
    }
    std::string DataFile(const std::string& name) const { return m_harness.SaveFolder() + "data/" + name; }
    std::string ListText() const { return ReadText(DataFile("users.xml")); }
    // Names in the data folder that begin with prefix, sorted.
    std::vector<std::string> DataFilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(DataFile("").c_str()))
        {
            while (struct dirent* entry = readdir(dir))
                if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0)
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The one kept copy of a damaged file, "" when there is not exactly one.
    std::string KeptCopy(const std::string& name, const char* tag = "damaged") const
    {
        const std::vector<std::string> copies = DataFilesStartingWith(name + "." + tag + "-");
        return copies.size() == 1 ? copies.front() : std::string();
    }

    CGameHarness m_harness;
    CGameManager* m_gm = nullptr;
};

TEST_F(Profiles, EmptyListIsSavedWithItsChecksum)
{
    m_gm->SavePlayers();
    // 237 is the sum of "<Profiles/>", with 256 taken off three times on the way. It is taken over
    // the compact text, so the line breaks and indentation of the file do not count.
    EXPECT_EQ(ListText(), "<Players>\r\n    <Profiles/>\r\n    <Checksum Value=\"237\"/>\r\n</Players>");
}

TEST_F(Profiles, SavedProfilesLoadBackWithStatesPreferencesAndCurrentPlayer)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    ASSERT_TRUE(m_gm->AddPlayer("Bob"));
    m_gm->SetCurrPlayer("Bob");
    // The settings go to the current player, which therefore has to be selected first.
    m_gm->SetMusicVolume(0.3f);
    m_gm->SetShowCustomCursor(false);
    m_gm->GetCurrPlayer()->m_gameState.AddState("level", "2");
    // Writes the list and the state file of each profile.
    m_gm->SavePlayers();

    const std::string list = ListText();
    EXPECT_NE(list.find("<Profiles CurrentPlayer=\"Bob\">\r\n        <Player Name=\"Ann\"/>\r\n"
                        "        <Player Name=\"Bob\"/>\r\n    </Profiles>"),
              std::string::npos)
        << list;
    // The state file carries a checksum of its own, placed after its Data element.
    const std::string state = ReadText(DataFile("Bob_state.xml"));
    EXPECT_NE(state.find("<State Name=\"level\" Value=\"2\"/>"), std::string::npos) << state;
    EXPECT_NE(state.find("<MusicVolume>0.3</MusicVolume>"), std::string::npos) << state;
    EXPECT_NE(state.find("</Data>\r\n    <Checksum Value=\""), std::string::npos) << state;

    // A second save writes the same files (no second checksum, no second preferences).
    m_gm->SavePlayers();
    EXPECT_EQ(ReadText(DataFile("Bob_state.xml")), state);

    Reload();
    // An empty result means that the list and its profiles loaded without complaint.
    EXPECT_EQ(m_gm->last_players_load_result_, "");
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"Ann", "Bob"}));
    ASSERT_NE(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "Bob");
    // The volume and the cursor setting come from Bob's state file, and loading makes him current
    // again because the list names him.
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.3f);
    EXPECT_FALSE(m_gm->GetShowCustomCursor());
    EXPECT_TRUE(m_gm->GetCurrPlayer()->m_gameState.HasState("level"));
    EXPECT_NE(m_harness.HtmlLog().find("CURRENT PLAYER: Bob"), std::string::npos);
}

// The load leaves a damaged list alone; the save that replaces it first keeps
// it under a new name and says where.
TEST_F(Profiles, DamagedListIsKeptAsideBeforeANewOneIsWritten)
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
        EXPECT_EQ(ListText(), text); // the load touches no file

        ASSERT_TRUE(m_gm->SavePlayers()) << text;
        const std::string copy = KeptCopy("users.xml");
        ASSERT_NE(copy, "") << text;
        EXPECT_EQ(ReadText(DataFile(copy)), text);
        EXPECT_NE(m_harness.HtmlLog().find("it is kept as " + DataFile(copy)), std::string::npos) << text;
        std::remove(DataFile(copy).c_str());
        // The new list is sound.
        Reload();
        EXPECT_EQ(m_gm->last_players_load_result_, "") << text;
    }
    // A sound list is simply replaced.
    m_gm->SavePlayers();
    EXPECT_TRUE(DataFilesStartingWith("users.xml.").empty());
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
    // Kept under a new name with an Error row naming it, never deleted.
    EXPECT_FALSE(Exists(DataFile("Ann_state.xml")));
    const std::string copy = KeptCopy("Ann_state.xml");
    ASSERT_NE(copy, "");
    EXPECT_EQ(ReadText(DataFile(copy)), state);
    EXPECT_NE(m_harness.HtmlLog().find("it is kept as " + DataFile(copy)), std::string::npos);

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
    // The list is built by hand because AddPlayer refuses such names. The checksum is computed
    // after the last child is added; otherwise the whole list would be refused before any name is
    // looked at.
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
    // Where "data/../escape_state.xml" leads: one level above the data folder.
    const std::string outside = m_harness.SaveFolder() + "escape_state.xml";
    WriteText(outside, "keep");
    // Comes after SavePlayers, which writes the same users.xml and would replace the list made
    // here.
    ASSERT_TRUE(document.Save(DataFile("users.xml")));

    Reload();
    // The second "ok" is dropped as a duplicate, and "../escape" is left out but reported. As the
    // current player it selects nobody.
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(m_gm->last_players_load_result_, "profile corrupted:../escape");
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
    // Dropping a profile normally deletes its state file. For an unsafe name this must not happen,
    // or the file outside the folder would be lost.
    EXPECT_EQ(ReadText(outside), "keep");
}

TEST_F(Profiles, AddPlayerComparesExactlyAndRefusesUnsafeNames)
{
    // Adding compares names exactly, so "kit" and "Kit" can both exist, while looking up ignores
    // case and returns the first match. That is why even GetPlayer("Kit") gives the record of
    // "kit".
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
    // The place "../x" would have led to from the data folder.
    EXPECT_FALSE(Exists(m_harness.SaveFolder() + "x_state.xml"));
    EXPECT_NE(m_harness.HtmlLog().find("profile name refused"), std::string::npos);
}

// Save-folder files are named exactly: profiles whose names differ only in
// case never read, replace or delete each other's files.
TEST_F(Profiles, ProfilesDifferingInCaseKeepTheirOwnFiles)
{
    ASSERT_TRUE(m_gm->AddPlayer("kit"));
    m_gm->m_players.back()->m_gameState.AddState("owner", "kit");
    m_gm->SavePlayers();
    const std::string kitState = ReadText(DataFile("kit_state.xml"));
    ASSERT_TRUE(m_gm->AddPlayer("Kit"));
    EXPECT_EQ(ReadText(DataFile("kit_state.xml")), kitState);
    EXPECT_FALSE(m_gm->m_players.back()->m_gameState.HasState("owner"));
    m_gm->SavePlayers();

    // Kit's file goes missing: kit's file is neither read for it nor touched.
    std::remove(DataFile("Kit_state.xml").c_str());
    Reload();
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"kit"}));
    EXPECT_EQ(m_gm->last_players_load_result_, "profile corrupted:Kit");
    EXPECT_EQ(ReadText(DataFile("kit_state.xml")), kitState);
    EXPECT_TRUE(DataFilesStartingWith("kit_state.xml.").empty());

    ASSERT_TRUE(m_gm->AddPlayer("Kit"));
    EXPECT_TRUE(m_gm->DeletePlayer("Kit"));
    EXPECT_EQ(ReadText(DataFile("kit_state.xml")), kitState);
    EXPECT_FALSE(Exists(DataFile("Kit_state.xml")));
}

// The cases in which a write fails (here the disk is "full": files may not grow
// past a few bytes): SavePlayers says so, names the file, and every file on
// disk keeps its old bytes.
TEST_F(Profiles, FailedSaveAnswersFalseAndChangesNoFile)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    ASSERT_TRUE(m_gm->AddPlayer("Bob"));
    m_gm->SetCurrPlayer("Ann");
    ASSERT_TRUE(m_gm->SavePlayers());
    const std::string list = ListText();
    const std::string ann = ReadText(DataFile("Ann_state.xml"));
    const std::string bob = ReadText(DataFile("Bob_state.xml"));

    // Files may not grow past the limit: the log stays below it, Ann's new file does not.
    const size_t limit = m_harness.HtmlLog().size() + 16384;
    m_gm->GetCurrPlayer()->m_gameState.AddState("level", std::string(limit, 'x'));
    m_gm->SetCurrPlayer("Bob");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tiny = old;
    tiny.rlim_cur = limit;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool saved = m_gm->SavePlayers();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ListText(), list);
    EXPECT_EQ(ReadText(DataFile("Ann_state.xml")), ann);
    EXPECT_EQ(ReadText(DataFile("Bob_state.xml")), bob);
    EXPECT_TRUE(DataFilesStartingWith("Ann_state.xml.").empty());
    EXPECT_TRUE(DataFilesStartingWith("users.xml.").empty());
    const std::string log = m_harness.HtmlLog();
    EXPECT_NE(log.find("Profiles: cannot write " + m_harness.SaveFolder() + "data\\Ann_state.xml"),
              std::string::npos)
        << log;

    // Room again: the same save goes through.
    EXPECT_TRUE(m_gm->SavePlayers());
    Reload();
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "Bob");
    EXPECT_TRUE(m_gm->GetPlayer("Ann")->m_gameState.HasState("level"));

    // A target that cannot be replaced (a folder in its place) fails as well.
    std::remove(DataFile("users.xml").c_str());
    ASSERT_EQ(mkdir(DataFile("users.xml").c_str(), 0755), 0);
    EXPECT_FALSE(m_gm->SavePlayers());
    EXPECT_TRUE(DataFilesStartingWith("users.xml.").empty());
    rmdir(DataFile("users.xml").c_str());
}

// A store a script makes on the current player's file saves the whole file:
// the preferences stay and the checksum matches, so the profile still loads.
TEST_F(Profiles, ScriptStoreOnAPlayersFileKeepsTheProfileWhole)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    m_gm->SetCurrPlayer("Ann");
    m_gm->SetMusicVolume(0.25f);
    ASSERT_TRUE(m_gm->SavePlayers());
    const std::string path = m_gm->GetCurrPlayer()->m_gameState.GetPath();
    std::string escaped;
    for (char c : path)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    RunChunk("local s = CGameState('" + escaped + "') s:AddState('script', 'yes') s = nil collectgarbage()");
    const std::string state = ReadText(DataFile("Ann_state.xml"));
    EXPECT_NE(state.find("<MusicVolume>0.25</MusicVolume>"), std::string::npos) << state;
    EXPECT_NE(state.find("<Checksum Value="), std::string::npos) << state;

    Reload();
    EXPECT_EQ(m_gm->last_players_load_result_, "");
    ASSERT_EQ(Names(*m_gm), (std::vector<std::string>{"Ann"}));
    EXPECT_TRUE(m_gm->m_players.front()->m_gameState.HasState("script"));
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.25f);
}

// What an interrupted save leaves behind goes at the next start; the files are whole.
TEST_F(Profiles, TemporariesOfAnInterruptedSaveGoAtTheNextStart)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    ASSERT_TRUE(m_gm->SavePlayers());
    WriteText(DataFile("Ann_state.xml.tmp-a1B2c3"), "<GameState><Data>");
    WriteText(DataFile("users.xml.tmp-zzzzzz"), "");
    WriteText(DataFile("users.xml.tmp"), "<Players>");
    WriteText(DataFile("notes.txt"), "mine");
    Reload();
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"Ann"}));
    EXPECT_TRUE(DataFilesStartingWith("Ann_state.xml.").empty());
    EXPECT_TRUE(DataFilesStartingWith("users.xml.").empty());
    EXPECT_EQ(ReadText(DataFile("notes.txt")), "mine");
    EXPECT_NE(m_harness.HtmlLog().find("removed 3 unfinished temporary file(s)"), std::string::npos);
}

// A state file changed behind the game's back is kept aside before it is replaced.
TEST_F(Profiles, StateFileDamagedWhileRunningIsKeptAsideBySave)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    ASSERT_TRUE(m_gm->SavePlayers());
    std::string state = ReadText(DataFile("Ann_state.xml"));
    ReplaceOnce(state, "<MusicVolume>0.5", "<MusicVolume>0.7");
    for (const std::string& damaged : {state, std::string("<GameState><Data>")})
    {
        WriteText(DataFile("Ann_state.xml"), damaged);
        ASSERT_TRUE(m_gm->SavePlayers());
        const std::string copy = KeptCopy("Ann_state.xml");
        ASSERT_NE(copy, "");
        EXPECT_EQ(ReadText(DataFile(copy)), damaged);
        std::remove(DataFile(copy).c_str());
        Reload();
        EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"Ann"}));
    }
}

// A FIFO named "users.xml" does not block the start: it counts as missing.
TEST_F(Profiles, SpecialFileAsTheListIsLikeAMissingList)
{
    mkdir(DataFile("").c_str(), 0755);
    ASSERT_EQ(mkfifo(DataFile("users.xml").c_str(), 0600), 0);
    alarm(20); // a blocked read ends the test instead of hanging it
    Reload();
    alarm(0);
    EXPECT_EQ(m_gm->last_players_load_result_, "");
    EXPECT_TRUE(m_gm->m_players.empty());
    EXPECT_NE(m_harness.HtmlLog().find("is not a regular file"), std::string::npos);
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
    // ... but kept under another name, not deleted.
    const std::string copy = KeptCopy("Zed_state.xml", "replaced");
    ASSERT_NE(copy, "");
    EXPECT_NE(ReadText(DataFile(copy)).find("Name=\"old\""), std::string::npos);
    EXPECT_FLOAT_EQ(zed->m_preferences.m_musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(zed->m_preferences.m_soundVolume, 0.4f);
    EXPECT_FALSE(zed->m_preferences.m_customCursor);
    EXPECT_EQ(zed->m_preferences.m_fullScreen, m_harness.App()->IsFullScreen());
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "Ann"); // the new one does not become current
}

// Loading the list again takes the old records out without freeing them: a
// script that still holds one reads it safely, and what it stores there after
// the load is never written.
TEST_F(Profiles, RecordsALoadTakesOutStayReadableAndAreNotSaved)
{
    ASSERT_TRUE(m_gm->AddPlayer("Ann"));
    m_gm->SetCurrPlayer("Ann");
    m_gm->GetCurrPlayer()->m_gameState.AddState("level", "2");
    ASSERT_TRUE(m_gm->SavePlayers());
    RunChunk("held = GM:GetCurrPlayer()");
    const SPlayer* old = m_gm->GetCurrPlayer();

    ASSERT_TRUE(m_gm->LoadPlayers());
    ASSERT_EQ(Names(*m_gm), (std::vector<std::string>{"Ann"}));
    EXPECT_NE(m_gm->GetCurrPlayer(), old);
    RunChunk("ok_held = held.name == 'Ann' and held.m_gameState:HasState('level')\n"
             "held.m_gameState:AddState('late', '1')");
    EXPECT_TRUE(GlobalTrue("ok_held"));
    ASSERT_TRUE(m_gm->SavePlayers());
    const std::string state = ReadText(DataFile("Ann_state.xml"));
    EXPECT_NE(state.find("Name=\"level\""), std::string::npos) << state;
    EXPECT_EQ(state.find("Name=\"late\""), std::string::npos) << state;
}

TEST_F(Profiles, DeletingTheCurrentProfileSelectsTheLastOne)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(m_gm->AddPlayer(name));
    // Set on the record itself, since the setter reaches only the current player. The unusual
    // value shows later that C's settings took effect.
    m_gm->m_players.back()->m_preferences.m_musicVolume = 0.75f;
    m_gm->SetCurrPlayer("A");
    EXPECT_FALSE(m_gm->DeletePlayer("nobody"));
    // Deleting compares exactly, unlike GetPlayer: "a" must not remove "A".
    EXPECT_FALSE(m_gm->DeletePlayer("a"));

    EXPECT_TRUE(m_gm->DeletePlayer("A"));
    EXPECT_FALSE(Exists(DataFile("A_state.xml")));
    EXPECT_EQ(Names(*m_gm), (std::vector<std::string>{"B", "C"}));
    ASSERT_NE(m_gm->GetCurrPlayer(), nullptr);
    // C is the last of the remaining list {B, C}, not the neighbour of the deleted profile.
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "C");
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.75f);

    EXPECT_TRUE(m_gm->DeletePlayer("B")); // not current: the current one stays
    EXPECT_EQ(m_gm->GetCurrPlayer()->name, "C");
    EXPECT_TRUE(m_gm->DeletePlayer("C"));
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
    // With the last profile gone nobody is current, and the default volume is reported.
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
    // The stored preference keeps 1.5, while the audio manager plays at its maximum of 1.0.
    EXPECT_FLOAT_EQ(m_harness.App()->GetAudioManager()->GetMusicVolume(), 1.0f);
    // An empty name deselects the current player, in contrast to an unknown name, which is
    // ignored.
    m_gm->SetCurrPlayer("");
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
    EXPECT_FLOAT_EQ(m_gm->GetMusicVolume(), 0.5f);
    m_gm->SetCurrPlayer("nobody"); // unknown: nothing changes
    EXPECT_EQ(m_gm->GetCurrPlayer(), nullptr);
}

TEST_F(Profiles, ScriptsReachProfilesAndStores)
{
    const std::string path = m_harness.SaveFolder() + "script_state.xml";
    RunChunk("ok_add = GM:AddPlayer('Lua') and not GM:AddPlayer('Lua')\n"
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
             "local s = CGameState('" +
             path +
             "') s:AddState('x', '1') s = nil collectgarbage()\n"
             "ok_save = GM:SavePlayers() and GM:DeletePlayer('Lua') and GM:GetProfilesCount() == 0\n"
             "local q = CGameState('" +
             path +
             "') ok_reload = q:HasState('x') q:Clear()\n"
             "q = nil collectgarbage()\n"); // saved now, not at exit into a folder already removed
    for (const char* name : {"ok_add", "ok_name", "ok_ref", "ok_get", "ok_set", "ok_sets", "ok_remove",
                             "ok_record", "ok_save", "ok_reload"})
        EXPECT_TRUE(GlobalTrue(name)) << name;
    // SetState("k", "first") met two values.
    EXPECT_NE(m_harness.HtmlLog().find("rec.GetSize() == 1"), std::string::npos);
}

namespace
{
// A function, so the options are ready while the fixture's base class is being constructed, before
// the boot reads them.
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
    // Changed before the profile becomes current, because selecting it is what applies the
    // preference.
    m_gm->m_players.back()->m_preferences.m_fullScreen = false;
    m_gm->SetCurrPlayer("W");
    EXPECT_TRUE(m_harness.App()->IsFullScreen());
    // Selecting W asks for a window, which this desktop does not get. The stored preference is
    // turned back to full screen, so the profile and the application agree again.
    EXPECT_TRUE(m_gm->GetCurrPlayer()->m_preferences.m_fullScreen);
}

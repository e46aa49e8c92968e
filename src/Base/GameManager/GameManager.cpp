/*
 * Keeps the player profiles, applies the current one's preferences to sound, screen and cursor,
 * and loads and saves them all. The constructor makes the manager reachable for screens, timers
 * and scripts, then runs the entry script. LoadPlayers checks the list and each state file before
 * building records; SavePlayers writes temporaries first and then swaps them in. Records taken out
 * of the list are never freed but move to a retired list, so pointers held by scripts stay valid.
 * m_currentPlayer is either null or one of the records in m_players, and code that removes records
 * has to keep it so.
 */
#include "Base/GameManager/GameManager.h"

#include "Base/GameApp.h"
#include "Base/GameManager/Player.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/ProcessObject.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/DelayedCalls.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/XMLDocument.h"
#include "Platform/Files/AsciiCase.h"
#include "Platform/Files/FileSystem.h"

#include <cstdio>
#include <vector>

#include "Screens/GameSession.h"
#include "Screens/PlayerRoster.h"

namespace
{
// The game manager's profiles as the players screen sees them.
class CGameManagerRoster : public CPlayerRoster
{
  public:
    explicit CGameManagerRoster(CGameManager* manager) : m_manager(manager) {}

    std::vector<std::string> GetPlayerNames() const override
    {
        // Names come in the order of m_players, the order GetCurrentPlayerIndex counts in, so its
        // index fits this vector.
        std::vector<std::string> names;
        for (SPlayer* player : m_manager->m_players)
            names.push_back(player->name);
        return names;
    }

    int GetCurrentPlayerIndex() const override
    {
        int index = 0;
        for (SPlayer* player : m_manager->m_players)
        {
            if (player == m_manager->GetCurrPlayer())
                return index;
            ++index;
        }
        // No current profile, so there is no row to mark.
        return -1;
    }

    void SetCurrentPlayer(const std::string& name) override { m_manager->SetCurrPlayer(name); }
    void SetManager(CGameManager* manager) { m_manager = manager; }

  private:
    CGameManager* m_manager;
};

// The game manager as the level screens see it.
class CGameManagerSession : public CGameSession
{
  public:
    void SetCurrentScreen(CScreenEx* screen) override { m_manager->SetCurrentScreen(screen); }
    void SavePlayers() override { m_manager->SavePlayers(); }
    std::string GetCurrentPlayerName() const override
    {
        SPlayer* player = m_manager->GetCurrPlayer();
        return player ? player->name : std::string();
    }
    CGameState* GetCurrentGameState() override
    {
        SPlayer* player = m_manager->GetCurrPlayer();
        return player ? &player->m_gameState : nullptr;
    }
    void SetManager(CGameManager* manager) { m_manager = manager; }

  private:
    CGameManager* m_manager = nullptr;
};
} // namespace

// The order matters: roster, session, timer provider and script classes are in place before the
// entry script runs, because that script may use them.
CGameManager::CGameManager() : m_currentPlayer(nullptr)
{
    CScreenController::SetActive(this);
    // One roster for the process, pointing at the manager in use.
    static CGameManagerRoster roster(nullptr);
    // The roster and session objects are static and outlive the manager. They hold a bare pointer
    // to it, which is why the destructor takes them out of use.
    roster.SetManager(this);
    CPlayerRoster::Set(&roster);
    static CGameManagerSession session;
    session.SetManager(this);
    CGameSession::Set(&session);
    // The lambda keeps this manager's address, so the provider must be reset before the manager
    // goes away.
    SetGameTimerProvider([this]() { return &m_timer; });
    RegisterGameManagerScriptClasses();
    RegisterDelayedCallsBinding();
    // After the class registration, since Lua can only be given an object whose class it knows.
    CScriptManager::GetInstance()->SetGlobal("GM", this);
    CScriptManager::GetInstance()->DoFile("data/Lua/GameInit.lua");
}

namespace
{
struct SRetiredPlayersTag;

// Player records taken out of the list stay alive; kept here so that they
// stay reachable, not merely leaked.
std::vector<SPlayer*>& RetiredPlayers()
{
    static const SProcessRow row = {
        "the retired players", EProcessEnd::KeptUntilExit,
        "scripts may still hold their \"SPlayer\", and their state files must not "
        "be written again at exit"};
    return *CProcessObject<std::vector<SPlayer*>, SRetiredPlayersTag>::Get(row);
}

// Moves the pointers and empties the list, but knows nothing of m_currentPlayer; a caller whose
// manager lives on must reset that itself, as RetirePlayers does.
void Retire(std::list<SPlayer*>& players)
{
    RetiredPlayers().insert(RetiredPlayers().end(), players.begin(), players.end());
    players.clear();
}
} // namespace

CGameManager::~CGameManager()
{
    CGameSession::Set(nullptr);
    SetGameTimerProvider(nullptr);
    CPlayerRoster::Set(nullptr);
    // The profiles are not freed here: their state files must not be written again at exit.
    Retire(m_players);
}

void CGameManager::RetirePlayers()
{
    Retire(m_players);
    // Otherwise later preference changes would go into a retired record, which SavePlayers no
    // longer visits.
    m_currentPlayer = nullptr;
}

// Preferences of the current player; without one the defaults answer and nothing is stored.
float CGameManager::GetMusicVolume()
{
    return m_currentPlayer ? m_currentPlayer->m_preferences.m_musicVolume : 0.5f;
}
float CGameManager::GetSoundVolume()
{
    return m_currentPlayer ? m_currentPlayer->m_preferences.m_soundVolume : 0.5f;
}
bool CGameManager::GetFullScreen()
{
    return m_currentPlayer ? m_currentPlayer->m_preferences.m_fullScreen : true;
}
bool CGameManager::GetShowCustomCursor()
{
    return m_currentPlayer ? m_currentPlayer->m_preferences.m_customCursor : true;
}

void CGameManager::SetMusicVolume(float volume)
{
    // The manager also works without an engine; the value is then only stored in the profile.
    // Without a current profile it is only applied.
    if (g_engine && g_engine->GetAudioManager())
        g_engine->GetAudioManager()->SetMusicVolume(volume, true);
    if (m_currentPlayer)
        m_currentPlayer->m_preferences.m_musicVolume = volume;
}

void CGameManager::SetSoundVolume(float volume)
{
    if (g_engine && g_engine->GetAudioManager())
        g_engine->GetAudioManager()->SetSoundVolume(volume);
    if (m_currentPlayer)
        m_currentPlayer->m_preferences.m_soundVolume = volume;
}

void CGameManager::SetFullScreen(bool on)
{
    if (GameApp* app = GetGameApp())
    {
        // The key is the inverse of the argument: full screen on writes 0.
        app->GetHge()->Ini_SetInt("SYSTEM", "Windowed", on ? 0 : 1);
        app->SetFullScreen(on);
    }
    if (m_currentPlayer)
        m_currentPlayer->m_preferences.m_fullScreen = on;
}

void CGameManager::SetShowCustomCursor(bool on)
{
    if (GameApp* app = GetGameApp())
        app->SetCursorMode(on ? CursorImage : CursorCustomSystem);
    if (m_currentPlayer)
        m_currentPlayer->m_preferences.m_customCursor = on;
}

void CGameManager::SetPlayersFile(const std::string& relativeName)
{
    // The save folder is read at the time of this call, so the engine must already have it.
    // Without an engine the name stays relative to the working directory.
    m_playersFile = (g_engine ? g_engine->GetSaveFolder() : std::string()) + relativeName;
}

namespace
{
typedef XMLDocument::XMLElement XMLElement;

using platform::LowerAscii;

// Save-folder files are named exactly: "Kit" never touches "kit_state.xml".
void DeleteStateFile(const std::string& path)
{
    platform::files::RemoveFile(XMLDocument::TargetPath(path));
}

// A list that LoadPlayers would refuse: unreadable, failing its check, or
// without a "Profiles" element. A missing file is none.
bool IsDamagedList(const std::string& path)
{
    XMLDocument document("Players");
    // Error 2 stands for a missing file, so there is nothing to preserve; any other load failure
    // counts as damage.
    if (!document.Load(path))
        return document.GetErrorId() != 2;
    if (IsSectionCorrupted(document, "Profiles"))
        return true;
    for (const RefCountedHolder& child : document.GetRoot().GetAs<XMLElement>()->GetElementList())
        if (child.GetAs<XMLElement>()->GetName() == "Profiles")
            return false;
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One file of a save that replaces several together.
struct SPendingFile
{
    std::string temporary;
    std::string path;
    // Set when the file now at path must be moved aside before the temporary takes its place.
    bool damaged;
};
} // namespace

SPlayer* CGameManager::GetPlayer(const std::string& name) const
{
    // Here case is ignored, so "KIT" finds "kit". SetCurrPlayer, AddPlayer and DeletePlayer
    // compare names exactly.
    const std::string wanted = LowerAscii(name);
    for (SPlayer* player : m_players)
        if (LowerAscii(player->name) == wanted)
            return player;
    return nullptr;
}

std::string CGameManager::GetStateFilePath(const std::string& name) const
{
    // The name becomes part of a file name, so it should have passed IsSafePlayerName first, as
    // AddPlayer and LoadPlayers ensure. "kit" gives "data\kit_state.xml" below the save folder.
    return (g_engine ? g_engine->GetSaveFolder() : std::string()) + "data\\" + name + "_state.xml";
}

bool CGameManager::SetCurrPlayer(const std::string& name)
{
    // An empty name deselects the current profile, while an unknown name below leaves the
    // selection as it was.
    if (name.empty())
    {
        m_currentPlayer = nullptr;
        return false;
    }
    SPlayer* player = nullptr;
    for (SPlayer* candidate : m_players)
        if (candidate->name == name)
        {
            player = candidate;
            break;
        }
    if (!player)
    {
        CGameLog::GetInstance().Error("SetCurrPlayer: no profile named \"" + name + "\"; unchanged.");
        return false;
    }
    // Switched before the setters run, because they store into m_currentPlayer; in the other order
    // the new profile's values would overwrite the previous profile's.
    m_currentPlayer = player;
    // A copy, since the calls below write into the same record while its values are still being
    // applied. A full-screen change, for one, can store the mode through
    // GameApp::OnFullScreenChange.
    const SPlayerPreferences preferences = player->m_preferences;
    SetMusicVolume(preferences.m_musicVolume);
    SetSoundVolume(preferences.m_soundVolume);
    GameApp* app = GetGameApp();
    if (app)
        app->SetFullScreen(preferences.m_fullScreen);
    SetShowCustomCursor(preferences.m_customCursor);
    // A refused switch to a window is recorded as it really is.
    if (app)
        player->m_preferences.m_fullScreen = app->IsFullScreen();
    CGameLog::GetInstance().Info("CURRENT PLAYER: " + name);
    return false;
}

bool CGameManager::AddPlayer(const std::string& name)
{
    // The comparison is exact, so names that differ only in case are not duplicates here.
    for (const SPlayer* player : m_players)
        if (player->name == name)
            return false;
    std::string why;
    // Has to precede GetStateFilePath, so that a refused name never reaches the file system.
    if (!IsSafePlayerName(name, &why))
    {
        CGameLog::GetInstance().Error("AddPlayer: profile name refused: " + why + ".");
        return false;
    }
    const std::string path = GetStateFilePath(name);
    // A file already there (say of a profile whose list was damaged) is kept
    // under another name rather than deleted: the new profile starts fresh.
    if (platform::files::EntryExists(XMLDocument::TargetPath(path)))
    {
        const std::string copy = platform::files::MoveAside(XMLDocument::TargetPath(path), "replaced");
        // Without a copy the old file would be overwritten by the next save, so the profile is
        // refused instead.
        if (copy.empty())
        {
            CGameLog::GetInstance().Error(CGameLog::Escape(
                "AddPlayer: " + path + " is in the way and cannot be moved; profile not added."));
            return false;
        }
        CGameLog::GetInstance().Warning(
            CGameLog::Escape("AddPlayer: an earlier " + path + " is kept as " + copy + "."));
    }
    SPlayer* player = new SPlayer(name, path);
    GameApp* app = GetGameApp();
    // A new profile starts with the settings in force: the real screen mode, and the current
    // profile's volumes and cursor choice, or the defaults if there is none. It is added to the
    // list but not made current, and SavePlayers is not called here.
    player->m_preferences.m_fullScreen = app ? app->IsFullScreen() : true;
    player->m_preferences.m_musicVolume = GetMusicVolume();
    player->m_preferences.m_soundVolume = GetSoundVolume();
    player->m_preferences.m_customCursor = GetShowCustomCursor();
    m_players.push_back(player);
    return true;
}

bool CGameManager::DeletePlayer(const std::string& name)
{
    auto it = m_players.begin();
    while (it != m_players.end() && (*it)->name != name)
        ++it;
    if (it == m_players.end())
        return false;
    // The record stays alive: scripts may still hold it, and its state must
    // not be written again.
    RetiredPlayers().push_back(*it);
    // Only after the pointer has been copied, as erasing invalidates the iterator.
    m_players.erase(it);
    DeleteStateFile(GetStateFilePath(name));
    // m_currentPlayer may point at the record just retired, which can still be read because it is
    // not freed. With a, b, c in the list and b current, deleting b selects c; deleting a leaves b
    // selected. Deleting the only profile passes an empty name and so clears the selection.
    if (m_currentPlayer && m_currentPlayer->name == name)
        SetCurrPlayer(m_players.empty() ? std::string() : m_players.back()->name);
    return true;
}

bool CGameManager::SavePlayers()
{
    CGameLog& log = CGameLog::GetInstance();
    XMLDocument document("Players");
    XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    RefCountedHolder profiles(new XMLElement("Profiles"));
    RefCountedHolder checksum(new XMLElement("Checksum"));
    root->AddChild(profiles);
    root->AddChild(checksum);
    if (m_currentPlayer)
        profiles.GetAs<XMLElement>()->AddAttribute("CurrentPlayer", m_currentPlayer->name);

    // Every file is written whole under a temporary name first; only when all
    // of them are written do they replace the old ones, state files before the
    // list, so a failure or a crash never leaves a half-written file.
    std::vector<SPendingFile> pending;
    // Holds the path of the first file that could not be written, and stops further writing. If
    // the second of three profiles fails, the third and the list are not written, and the first
    // one's temporary is discarded.
    std::string failed;
    for (SPlayer* player : m_players)
    {
        RefCountedHolder entry(new XMLElement("Player"));
        entry.GetAs<XMLElement>()->AddAttribute("Name", player->name);
        profiles.GetAs<XMLElement>()->AddChild(entry);

        const std::string& path = player->m_gameState.GetPath();
        XMLDocument state("GameState");
        bool damaged = false;
        // The flag travels with the pending file, so that the commit loop knows to move the
        // existing state file aside.
        player->m_gameState.BuildDocument(state, &damaged);
        player->m_preferences.ApplyTo(state);
        // Sealed last, once both the game state and the preferences are in the document.
        CGameState::Seal(state);
        const std::string temporary = failed.empty() ? state.SaveTemporary(path) : std::string();
        if (temporary.empty())
        {
            if (failed.empty())
                failed = path;
            continue;
        }
        pending.push_back({temporary, path, damaged});
    }
    // Computed after the CurrentPlayer attribute and all entries are in place. Anything added to
    // the section later would not be covered, and the next load could take the list for corrupted.
    checksum.GetAs<XMLElement>()->AddIntAttribute("Value", ComputeChecksum(profiles.GetAs<XMLElement>()));
    if (failed.empty())
    {
        // The list joins the pending files last and is therefore committed last, so it does not
        // name a new profile before that profile's state file has had its turn.
        const std::string temporary = document.SaveTemporary(m_playersFile);
        if (temporary.empty())
            failed = m_playersFile;
        else
            pending.push_back({temporary, m_playersFile, IsDamagedList(m_playersFile)});
    }
    if (!failed.empty())
    {
        // Nothing has been replaced yet, so dropping the temporaries is enough to undo the whole
        // attempt.
        for (const SPendingFile& file : pending)
            XMLDocument::DiscardTemporary(file.temporary);
        log.Error(CGameLog::Escape("Profiles: cannot write " + failed +
                                   "; the profiles were not saved, the files on disk are unchanged."));
        return false;
    }

    // From here there is no way back to the old set: a file that cannot be replaced is skipped,
    // the others still go ahead, and the result is false.
    bool saved = true;
    for (const SPendingFile& file : pending)
    {
        // A file that failed its check is kept under a new name, never written over.
        if (file.damaged && MoveDamagedFileAside(file.path).empty() &&
            platform::files::EntryExists(XMLDocument::TargetPath(file.path)))
        {
            // Reached only if the damaged file could not be moved and still exists. If it is no
            // longer there, nothing can be lost and the commit below goes ahead.
            XMLDocument::DiscardTemporary(file.temporary);
            saved = false;
            continue;
        }
        if (!XMLDocument::CommitTemporary(file.temporary, file.path))
            saved = false;
    }
    if (!saved)
        log.Error(CGameLog::Escape("Profiles: saving to " + FolderOf(m_playersFile) +
                                   " did not complete; files not replaced keep their old contents."));
    return saved;
}

bool CGameManager::LoadPlayers()
{
    static const char* const kListCorrupted = "profiles list corrupted";
    CGameLog& log = CGameLog::GetInstance();
    // Temporaries of a save that a crash interrupted: the files they were to
    // replace are whole, the temporaries are of no use.
    if (const int removed = m_playersFile.empty() ? 0
                                                  : platform::files::RemoveLeftoverTemporaries(
                                                        XMLDocument::TargetPath(FolderOf(m_playersFile))))
        log.Warning(CGameLog::Escape("Profiles: removed " + std::to_string(removed) +
                                     " unfinished temporary file(s) in " + FolderOf(m_playersFile) + "."));
    XMLDocument document("Players");
    // The result is not used here; the error id and the section check below tell a missing list
    // from a damaged one.
    document.Load(m_playersFile);
    last_players_load_result_.clear();

    // With a missing or corrupted list the profiles already in memory stay as they are; only a
    // list that passes its check replaces them.
    if (document.GetErrorId() == 2)
    {
        // First run: no list yet.
    }
    else if (IsSectionCorrupted(document, "Profiles"))
    {
        // The damaged list is left in place here; SavePlayers moves it aside when it next writes a
        // list.
        last_players_load_result_ = kListCorrupted;
        log.Error("Profiles: " + m_playersFile + ": " + kListCorrupted + "; no profile loaded.");
    }
    else
    {
        // Emptied before reading, otherwise a second load would find its own earlier records and
        // refuse the entries as duplicates.
        RetirePlayers();
        const XMLElement* root = document.GetRoot().GetAs<XMLElement>();
        const XMLElement* list = nullptr;
        for (const RefCountedHolder& child : root->GetElementList())
            if (child.GetAs<XMLElement>()->GetName() == "Profiles")
                list = child.GetAs<XMLElement>();
        if (!list)
        {
            last_players_load_result_ = kListCorrupted;
            log.Error("Profiles: " + m_playersFile + ": no profile list; no profile loaded.");
        }
        else
        {
            // Cleared again below if the profile it names is left out, so that SetCurrPlayer is
            // not asked for a profile that was not loaded.
            std::string current = list->GetStringAttribute("CurrentPlayer");
            for (const RefCountedHolder& child : list->GetElementList())
            {
                const XMLElement* entry = child.GetAs<XMLElement>();
                if (entry->GetName() != "Player")
                    continue;
                const std::string name = entry->GetStringAttribute("Name");
                std::string why;
                bool duplicate = false;
                // The first loaded entry of a name wins, and later ones are left out.
                for (const SPlayer* player : m_players)
                    duplicate = duplicate || player->name == name;
                if (!IsSafePlayerName(name, &why) || duplicate)
                {
                    // Never turned into a file name, so nothing is deleted.
                    log.Error("Profiles: entry \"" + name +
                              "\" left out: " + (duplicate ? std::string("the name is taken") : why) + ".");
                    // A duplicate leaves the selection alone, because the name still refers to the
                    // profile already loaded. With two entries "kit" and "kit" current, one
                    // profile is loaded and it becomes current.
                    if (!duplicate)
                    {
                        if (current == name)
                            current.clear();
                        // Each refused profile overwrites this text, so after several it names the
                        // last one.
                        last_players_load_result_ = "profile corrupted:" + name;
                    }
                    continue;
                }
                const std::string path = GetStateFilePath(name);
                XMLDocument state("GameState");
                state.Load(path);
                // Unlike a missing list, a missing state file is an error, because the list says
                // that the profile exists.
                if (state.GetErrorId() == 2 || IsSectionCorrupted(state, CGameState::s_data))
                {
                    if (current == name)
                        current.clear();
                    last_players_load_result_ = "profile corrupted:" + name;
                    log.Error(CGameLog::Escape("Profiles: state file of \"" + name +
                                               "\" is missing or damaged; profile left out."));
                    // Kept under a new name, never deleted: the player's progress is in it.
                    MoveDamagedFileAside(path);
                    continue;
                }
                SPlayer* player = new SPlayer(name, path);
                // Preferences sit in the same state file as the game state, so they are read only
                // after that file has passed its check.
                player->m_preferences.LoadPreferences(path);
                m_players.push_back(player);
            }
            // After the loop, as SetCurrPlayer looks the name up among the loaded records.
            if (!current.empty())
                SetCurrPlayer(current);
        }
    }

    // Covers a first run, a refused list and a selection that was cleared. With no current profile
    // the setters only apply these values and store them nowhere.
    if (!m_currentPlayer)
    {
        SetMusicVolume(0.5f);
        SetSoundVolume(0.5f);
        if (GameApp* app = GetGameApp())
            app->SetFullScreen(true);
    }
    return true;
}

CGameManager* GetGameManager()
{
    return CSingleton<CGameManager>::Instance();
}

#pragma once
// The game-wide object behind the scripts: the game's screen stack, the
// preferences of the current player and the game-wide timer.
#include <list>
#include <string>

#include "Base/Timer/Timer.h"
#include "Screens/ScreenController.h"

struct SPlayer;

class CGameManager : public CScreenController
{
  public:
    CGameManager();
    ~CGameManager();
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

    Timer& GetTimer() { return m_timer; }
    SPlayer* GetCurrPlayer() const { return m_currentPlayer; }
    // Case-insensitive (ASCII letters); the first match, or null.
    SPlayer* GetPlayer(const std::string& name) const;
    SPlayer* GetLastPlayer() const { return m_players.empty() ? nullptr : m_players.back(); }
    int GetProfilesCount() const { return static_cast<int>(m_players.size()); }

    float GetMusicVolume();
    void SetMusicVolume(float volume);
    float GetSoundVolume();
    void SetSoundVolume(float volume);
    bool GetFullScreen();
    void SetFullScreen(bool on);
    bool GetShowCustomCursor();
    void SetShowCustomCursor(bool on);
    bool IsDebugTasksMode() const { return false; }
    void SetPlayersFile(const std::string& relativeName);
    const std::string& GetPlayersFile() const { return m_playersFile; }

    // Profiles. Names compare exactly here. SetCurrPlayer always answers false;
    // an empty name leaves no current player, an unknown one changes nothing.
    bool SetCurrPlayer(const std::string& name);
    // Refuses a name already taken or unfit for a file name (logged).
    bool AddPlayer(const std::string& name);
    bool DeletePlayer(const std::string& name);
    bool SavePlayers();
    bool LoadPlayers();
    // Empties the list and leaves no current player. The records are retired,
    // not freed (scripts may still hold them); no file is touched.
    void RetirePlayers();
    // Save folder + "data\" + name + "_state.xml".
    std::string GetStateFilePath(const std::string& name) const;

    std::list<SPlayer*> m_players;
    SPlayer* m_currentPlayer;
    std::string m_playersFile;
    std::string last_players_load_result_;
    Timer m_timer;
};

// The game's global script API: the classes of the game manager's scope.
bool RegisterGameManagerScriptClasses();
CGameManager* GetGameManager();

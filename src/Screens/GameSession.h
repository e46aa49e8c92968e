#pragma once
// What the level screens need of the game manager, without reaching up into
// it: the screen it reports to, saving the profiles, and the current player's
// name and game state. The game manager installs its own while it lives.
#include <string>

class CGameState;
class CScreenEx;

class CGameSession
{
  public:
    virtual void SetCurrentScreen(CScreenEx* screen) = 0;
    virtual void SavePlayers() = 0;
    // The current player's name, empty for none.
    virtual std::string GetCurrentPlayerName() const = 0;
    // The current player's game state, or null without a current player.
    virtual CGameState* GetCurrentGameState() = 0;

    // The session in use, or null.
    static CGameSession* Get() { return s_session; }
    static void Set(CGameSession* session) { s_session = session; }

  protected:
    ~CGameSession() = default;

  private:
    static inline CGameSession* s_session = nullptr;
};

#pragma once
// What the players screen needs of the game's profiles, without reaching up
// into the game manager: the names in list order, which one is current, and
// making one current. The game manager installs its own.
#include <string>
#include <vector>

class CPlayerRoster
{
  public:
    virtual std::vector<std::string> GetPlayerNames() const = 0;
    // The index in GetPlayerNames of the current profile, -1 for none.
    virtual int GetCurrentPlayerIndex() const = 0;
    virtual void SetCurrentPlayer(const std::string& name) = 0;

    // The roster in use, or null.
    static CPlayerRoster* Get() { return s_roster; }
    static void Set(CPlayerRoster* roster) { s_roster = roster; }

  protected:
    ~CPlayerRoster() = default;

  private:
    static CPlayerRoster* s_roster;
};

#pragma once
// The profile chooser: a list box of the players' names in the game's order,
// with the current one selected; scripts reload it, read the chosen name and
// make it current.
#include <string>

#include "Framework/Entities/ListboxListener.h"
#include "Screens/ScreenEx.h"

namespace ZelvoFramework
{
class CListboxEntity;
}

class CPlayersScreen : public CScreenEx, public ZelvoFramework::CListboxListener
{
  public:
    explicit CPlayersScreen(const std::string& name);
    ~CPlayersScreen() override;

    // Empties the list, one row per profile, the current one's name selected.
    void ReloadData();
    // The selected row's text; "" with no row selected.
    std::string GetSelectedPlayer() const;
    // Makes the selected name current; nothing with no row selected.
    void PerformOK();

    void OnListboxClick(const std::string& listboxName, const std::string& text) override;

    ZelvoFramework::CListboxEntity* GetPlayerList() const { return m_playerList; }

  protected:
    ZelvoFramework::CListboxEntity* m_playerList;
};

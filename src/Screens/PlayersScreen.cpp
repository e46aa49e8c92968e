/*
 * Fills a list box from the shared player roster and hands the chosen name back to it. ReloadData
 * rebuilds rows and selection, GetSelectedPlayer reads the selected row's text, and PerformOK
 * makes that name current. The roster is looked up at each use and may be null, in which case the
 * list stays empty and nothing is changed.
 */
#include "Screens/PlayersScreen.h"

#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/ListboxEntity.h"
#include "Screens/PlayerRoster.h"
#include "Screens/ScreenKeys.h"

CPlayerRoster* CPlayerRoster::s_roster = nullptr;

CPlayersScreen::CPlayersScreen(const std::string& name) : CScreenEx(name), m_playerList(nullptr)
{
    // The screen passes itself as the listener, which brings the clicks to OnListboxClick.
    m_playerList = new ZelvoFramework::CListboxEntity("PL", this);
    m_playerList->SetXY(512.0f, 350.0f);
    m_playerList->OnPositionChanged();
    m_playerList->AttachTo(this);
    m_playerList->SetZ(1.0f);
    m_playerList->SetSize(430.0f, 360.0f);
    m_playerList->SetFontName("IngameMenu");
    m_playerList->SetHighlightColor(0x96823C14u);
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(m_playerList);
    // Comes last because it uses m_playerList without a null test.
    ReloadData();
}

CPlayersScreen::~CPlayersScreen() {}

void CPlayersScreen::ReloadData()
{
    // Removes from the end and reads the count again each time: three rows go as 2, 1, 0.
    while (m_playerList->GetItemCount() > 0)
        m_playerList->RemoveItem(m_playerList->GetItemCount() - 1);
    // Done before the roster test, so no old selection survives when there is no roster or no
    // current player.
    m_playerList->SetSelected(-1);
    CPlayerRoster* roster = CPlayerRoster::Get();
    if (!roster)
        return;
    const std::vector<std::string> names = roster->GetPlayerNames();
    const int current = roster->GetCurrentPlayerIndex();
    for (size_t i = 0; i < names.size(); ++i)
    {
        m_playerList->AddItem(names[i], 0);
        // The row is looked up by its text, not taken as i. A current index of -1 matches no i and
        // leaves nothing selected.
        if (static_cast<int>(i) == current)
            m_playerList->SetSelected(m_playerList->FindItem(names[i]));
    }
}

std::string CPlayersScreen::GetSelectedPlayer() const
{
    const ZelvoFramework::CListboxEntity::SItem* item = m_playerList->GetItem(m_playerList->GetSelected());
    // A null item turns into an empty name, which PerformOK reads as no choice.
    return item ? item->text : std::string();
}

void CPlayersScreen::PerformOK()
{
    const std::string name = GetSelectedPlayer();
    // No row chosen: the current player stays.
    if (name.empty())
        return;
    if (CPlayerRoster* roster = CPlayerRoster::Get())
        roster->SetCurrentPlayer(name);
}

void CPlayersScreen::OnListboxClick(const std::string&, const std::string&)
{
    // A click gives only the sound; the current player changes in PerformOK.
    PlayScreenSound("OnButtonPress");
}

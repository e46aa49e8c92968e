// The menu screen (fading in again only when hidden, the P key, hover calls)
// and the players screen (its list against the profiles, the choice made
// current, a press on a row).
#include "GameScreensFixture.h"

#include "Base/GameManager/Player.h"
#include "Framework/Entities/ListboxEntity.h"
#include "Screens/MenuScreen.h"
#include "Screens/PlayerRoster.h"
#include "Screens/PlayersScreen.h"

using gamescreens::GameScreensTest;
using gamescreens::Journal;

namespace
{
// Tests the two screens at three levels: direct calls on a screen, Lua chunks that use the script
// bindings, and real frames with injected keys and mouse. Small subclasses record the calls a
// screen receives, and a roster with public fields stands in for the profiles where exact lists
// are needed. A new screen has to be merged into the entity manager before frames can reach it.
// Injected input is sent at the start of a chosen turn, before that turn reads its input.
typedef GameScreensTest MenuScreenTest;
typedef GameScreensTest PlayersScreenTest;

// Notes the name of the press and does not pass it on, so the menu's own reaction is left out and
// the screen stays as it is.
class CRecordingMenu : public CMenuScreen
{
  public:
    CRecordingMenu() : CMenuScreen("menu") {}
    void ButtonPress(const std::string& name) override { presses.push_back(name); }
    std::vector<std::string> presses;
};

// Notes the click and then hands it to the real screen, so its normal handling still takes place.
class CRecordingPlayers : public CPlayersScreen
{
  public:
    CRecordingPlayers() : CPlayersScreen("players") {}
    void OnListboxClick(const std::string& listbox, const std::string& text) override
    {
        clicks.push_back(listbox + ":" + text);
        CPlayersScreen::OnListboxClick(listbox, text);
    }
    std::vector<std::string> clicks;
};

// A roster the test writes directly (duplicate names included).
class CFixedRoster : public CPlayerRoster
{
  public:
    std::vector<std::string> GetPlayerNames() const override { return names; }
    int GetCurrentPlayerIndex() const override { return current; }
    // Only records the name and leaves current alone, so a test sees what the screen asked for
    // without the roster changing under it.
    void SetCurrentPlayer(const std::string& name) override { chosen.push_back(name); }
    std::vector<std::string> names;
    int current = -1;
    std::vector<std::string> chosen;
};

// Copies the row texts in display order, so a whole list can be compared at once.
std::vector<std::string> Rows(ZelvoFramework::CListboxEntity* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItem(i)->text);
    return rows;
}
} // namespace

TEST_F(MenuScreenTest, UncoveredItFadesInAgainOnlyIfItWasHidden)
{
    Boot();
    CMenuScreen* menu = new CMenuScreen("menu");
    EXPECT_EQ(-1.0f, menu->GetZ());
    EXPECT_EQ(1.0f, menu->GetLayer());
    GM()->SetCurrentScreen(menu);
    Merge();
    // At 0.25 s a frame this is enough for the first fade to finish; otherwise IsShowing could
    // still be true from the start and hide the result of the loop.
    Frames(4); // faded in
    EXPECT_FALSE(menu->IsShowing());
    // The same cover goes on and off twice. The first pass leaves the menu visible and expects no
    // new fade, the second hides it by hand and expects one.
    for (bool hidden : {false, true})
    {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        CScreenEx* cover = new CScreenEx("cover");
        Merge();
        Manager()->PushModal(cover);
        EXPECT_TRUE(menu->IsDeactivated());
        EXPECT_FALSE(menu->IsHidden()) << "it never hides itself";
        if (hidden)
            menu->Hide();
        Manager()->RemoveModal(cover);
        EXPECT_FALSE(menu->IsDeactivated());
        EXPECT_EQ(hidden, menu->IsShowing());
        EXPECT_FALSE(menu->IsHidden());
        // Destroyed and merged away, so the next pass starts without an old cover among the
        // entities.
        cover->Destroy();
        Merge();
    }
}

TEST_F(MenuScreenTest, PMapsToSelectPlayerAndHoverCallsTheMenuFunctions)
{
    Boot();
    CRecordingMenu* menu = new CRecordingMenu();
    GM()->SetCurrentScreen(menu);
    Merge();
    // The key goes down in turn 2, after the menu has had a frame, and the last turn leaves room
    // for the press to arrive.
    Frames(3,
           [](int turn)
           {
               if (turn == 2)
                   platform::test::InjectKeyDown(CMenuScreen::kSelectPlayerKey);
           });
    EXPECT_EQ(std::vector<std::string>{"SelectPlayer"}, menu->presses);
    menu->OnButtonMouseEnter("play");
    menu->OnButtonMouseLeave("play");
    EXPECT_EQ("enter:play|leave:play", Journal());
}

TEST_F(PlayersScreenTest, ReloadListsTheProfilesInOrderAndSelectsTheCurrentOnesFirstRow)
{
    Boot();
    CFixedRoster roster;
    // Kept so that it can be put back at the end; the roster set below is a local and must not
    // stay registered after the test.
    CPlayerRoster* previous = CPlayerRoster::Get();
    CPlayerRoster::Set(&roster);
    // The selection goes by name, not by index. With ann, bob, ann and current 2, the current name
    // is ann, whose first row is 0.
    const struct
    {
        const char* what;
        std::vector<std::string> names;
        int current;
        int selected;
    } cases[] = {
        {"no players", {}, -1, -1},
        {"the second current", {"ann", "bob"}, 1, 1},
        {"duplicate names: the first of them", {"ann", "bob", "ann"}, 2, 0},
        {"one deleted, reloaded", {"ann"}, 0, 0},
        {"none current", {"ann", "bob"}, -1, -1},
    };
    // One screen serves all the cases, so each reload also has to remove the rows of the case
    // before it.
    CPlayersScreen* screen = new CPlayersScreen("players");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        roster.names = c.names;
        roster.current = c.current;
        screen->ReloadData();
        EXPECT_EQ(c.names, Rows(screen->GetPlayerList()));
        EXPECT_EQ(c.selected, screen->GetPlayerList()->GetSelected());
    }
    // Nothing selected: no name, and OK changes nothing.
    EXPECT_EQ("", screen->GetSelectedPlayer());
    // The last case had rows but no current player, so OK meets a filled list without a selection
    // and must not pick a row by itself.
    screen->PerformOK();
    EXPECT_TRUE(roster.chosen.empty());
    screen->GetPlayerList()->SetSelected(1);
    screen->PerformOK();
    EXPECT_EQ(std::vector<std::string>{"bob"}, roster.chosen);
    CPlayerRoster::Set(previous);
    screen->Destroy();
    Merge();
}

TEST_F(PlayersScreenTest, FollowsTheGameManagerAndMakesTheChoiceCurrent)
{
    Boot();
    // The first note gives bob, the current player when the screen is made. Clearing the current
    // player and reloading then leaves no row selected, so PerformOK sets nobody and the second
    // note reads nil.
    CScriptManager::GetInstance()->DoString(
        "GM:AddPlayer('ann') GM:AddPlayer('bob') GM:AddPlayer('cy') GM:SetCurrPlayer('bob')\n"
        "players = CreatePlayersScreen()\n"
        "note(players:GetSelectedPlayer())\n"
        "GM:DeletePlayer('cy') players:ReloadData()\n"
        "GM:SetCurrPlayer('') players:ReloadData()\n"
        "players:PerformOK()\n"
        "note(tostring(GM:GetCurrPlayer()))\n");
    EXPECT_EQ("bob|nil", Journal());
}

TEST_F(PlayersScreenTest, APressOnARowSelectsItAndTellsTheScreenOnce)
{
    Boot();
    CScriptManager::GetInstance()->DoString("GM:AddPlayer('ann') GM:AddPlayer('bob')");
    CRecordingPlayers* screen = new CRecordingPlayers();
    screen->Show();
    GM()->SetCurrentScreen(screen);
    Merge();
    ZelvoFramework::CListboxEntity* list = screen->GetPlayerList();
    // Profiles exist but none is current, so a selection found later can only come from the press.
    ASSERT_EQ(-1, list->GetSelected());
    const float x = 512.0f;
    // One and a half rows below the top of the list is the middle of the second row, well away
    // from its edges.
    const float y = list->GetRect().y1 + list->GetRowHeight() * 1.5f; // the second row
    // The pointer arrives two turns before the button goes down, and the release follows one turn
    // later. The remaining turns would reveal a repeated click.
    Frames(8,
           [&](int turn)
           {
               if (turn == 2)
                   platform::test::InjectMouseMove(x, y);
               if (turn == 4)
                   platform::test::InjectMouseButton(HGEK_LBUTTON, true, x, y);
               if (turn == 5)
                   platform::test::InjectMouseButton(HGEK_LBUTTON, false, x, y);
           });
    EXPECT_EQ(1, list->GetSelected());
    EXPECT_EQ("bob", screen->GetSelectedPlayer());
    // A press and its release count as one click, so the list has a single entry.
    EXPECT_EQ(std::vector<std::string>{"PL:11111"}, screen->clicks);
}

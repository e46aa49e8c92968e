// The demo level's panel: layouts by mode (timed moves, drift, shown and
// hidden widgets, script calls), the hint delay with its hourglass and the
// player's state, the task lines and the panel's Info rows.
#include <gtest/gtest.h>

#include "Base/GameManager/Player.h"
#include "Framework/Animation/Animation.h"
#include "Framework/Entities/TextEntity.h"
#include "Platform/Test/TestApi.h"
#include "Framework/LevelScreen/LevelRun.h"

using leveltest::CLevelRun;
using leveltest::CurrentLevel;
using leveltest::Lua;

namespace
{
// Null while no level is the current screen. The panel is looked up afresh on each call, so no
// pointer is carried from one turn to the next.
CPanel* Panel()
{
    return CurrentLevel() ? CurrentLevel()->GetPanel() : nullptr;
}

// Needs a current level with a panel; the tests assert Panel() before they use it.
CGameObject* W(const char* name)
{
    return Panel()->GetObject(name);
}

// Counts the panel's script calls from now on.
void CountCalls()
{
    // Each global function is replaced by a wrapper that notes the name with its arguments joined
    // on, then calls the old one: PanelOnChangeMode(2) is noted as "PanelOnChangeMode2". Call it
    // after the level has loaded, when the functions exist, and once per run, since a second call
    // would wrap the wrappers and note each call twice.
    EXPECT_EQ(
        "",
        Lua("calls = {}\n"
            "for _, f in ipairs({'PanelOnChangeMode', 'HideInventory', 'ShowInventory', 'CloseNoteBook'}) "
            "do\n"
            "  local old = _G[f]\n"
            "  _G[f] = function(...) calls[#calls + 1] = f .. table.concat({...}, ',') return old(...) end\n"
            "end"));
}

// Reading also empties the list, so each check sees the calls since the previous one. Before
// CountCalls the result is "".
std::string Calls()
{
    return Lua("local c = calls or {} calls = {} return table.concat(c, ' ')");
}

// The horizontal positions of four widgets, kept as the reference for the later offsets.
struct Xs
{
    float left, right, note_open, hint;
};

// The values are in the order of the fields; a change to one needs the same change to the other.
Xs Snapshot()
{
    return {W("left")->GetX(), W("right")->GetX(), W("note_open")->GetX(), W("button_r_hint")->GetX()};
}
} // namespace

TEST(PanelModes, LayoutsMoveShowAndCallTheScripts)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // Filled in turn 10 and read in turns 18 and 26, so it lives outside the steps.
    Xs start{};
    float background0 = 0;
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(10,
           [&]
           {
               ASSERT_NE(nullptr, Panel());
               EXPECT_EQ(1, Panel()->GetMode());
               EXPECT_FLOAT_EQ(720.0f, Panel()->GetBackground()->GetY());
               start = Snapshot();
               CountCalls();
               Panel()->SetMode(1); // the same mode: nothing at all
               EXPECT_EQ("", Calls());
               Panel()->SetMode(2);
               // The order counts too: the inventory and the note book are closed before the
               // script hears of the new mode.
               EXPECT_EQ("HideInventory CloseNoteBook PanelOnChangeMode2", Calls());
               // The comics view hides the lines, the buttons stay.
               EXPECT_TRUE(Panel()->GetTaskTextEntity("LEVEL_DEMO_CHESS")->IsHidden());
               EXPECT_TRUE(W("button_r_hint")->IsVisible());
               EXPECT_FALSE(W("background")->IsVisible());
               EXPECT_TRUE(W("background_comics")->IsVisible());
           });
    // Eight frames of 0.05 s make 0.4 s, enough for the timed moves to end. The later checks of
    // positions leave the same gap after a mode change.
    run.At(18,
           [&]
           {
               EXPECT_FLOAT_EQ(start.left - 240, W("left")->GetX());
               EXPECT_FLOAT_EQ(start.right + 239, W("right")->GetX());
               EXPECT_FLOAT_EQ(start.note_open + 235, W("note_open")->GetX());
               EXPECT_FLOAT_EQ(start.hint - 238, W("button_r_hint")->GetX());
               EXPECT_NEAR(0.8f, W("background_comics")->GetOpacity(), 1e-4);
               Panel()->SetMode(1);
           });
    // Back again: the distances differ, so the widgets drift.
    run.At(26,
           [&]
           {
               EXPECT_FLOAT_EQ(start.left, W("left")->GetX());
               // The way back is 240 for each widget, whatever the way out was: right 239 - 240 =
               // -1, note_open 235 - 240 = -5, hint -238 + 240 = 2. The left one went out 240 and
               // so returns exactly.
               EXPECT_FLOAT_EQ(start.right - 1, W("right")->GetX());
               EXPECT_FLOAT_EQ(start.note_open - 5, W("note_open")->GetX());
               EXPECT_FLOAT_EQ(start.hint + 2, W("button_r_hint")->GetX());
               EXPECT_FALSE(Panel()->GetTaskTextEntity("LEVEL_DEMO_CHESS")->IsHidden());
               // Into the skip view with the delay run out: it restarts at the full skip delay.
               Panel()->SetDelayTimer(0);
               // The result is dropped: this clears the calls noted for the change back to mode 1.
               Calls();
               Panel()->SetMode(3);
               EXPECT_FLOAT_EQ(Panel()->GetMaxSkipDelay(), Panel()->GetDelayTimer());
               EXPECT_FALSE(Panel()->IsHintTimerStopped());
               // The skip button takes the place of the hint button, and the hourglass shows
               // because the delay is above zero.
               EXPECT_TRUE(W("button_r_skip")->IsVisible());
               EXPECT_FALSE(W("button_r_hint")->IsVisible());
               EXPECT_TRUE(W("sand_glass_back")->IsVisible());
               EXPECT_TRUE(W("sand_glass_fill")->IsVisible());
               // Mode 3 has to be left first, as setting the current mode again does nothing. This
               // time the delay is still running, at 40, and must be kept instead of restarted.
               Panel()->SetMode(1);
               Panel()->SetDelayTimer(40);
               Panel()->SetMode(3);
               EXPECT_FLOAT_EQ(40.0f, Panel()->GetDelayTimer());
               Panel()->SetMode(1);
               Calls();
               // The monologue view: the note book untouched, no "CloseNoteBook".
               Panel()->SetMode(4);
               EXPECT_EQ("HideInventory PanelOnChangeMode4", Calls());
           });
    run.At(34,
           [&]
           {
               EXPECT_FLOAT_EQ(712.0f, W("back_comics_monolog")->GetY());
               Panel()->SetMode(0);
               EXPECT_EQ("ShowInventory PanelOnChangeMode0", Calls());
               // Mode 0 stops the hint countdown; the return to mode 1 in turn 42 starts it again.
               EXPECT_TRUE(Panel()->IsHintTimerStopped());
               EXPECT_TRUE(W("button_menu")->IsVisible());
               EXPECT_TRUE(W("note")->IsVisible());
               // No button: both hourglass parts hidden.
               EXPECT_FALSE(W("sand_glass_back")->IsVisible());
               EXPECT_FALSE(W("sand_glass_fill")->IsVisible());
           });
    run.At(42,
           [&]
           {
               // The monologue background has gone back down from 712 to 830, and the usual one
               // rests at 797, 77 below its place in mode 1.
               EXPECT_FLOAT_EQ(830.0f, W("back_comics_monolog")->GetY());
               EXPECT_FLOAT_EQ(797.0f, Panel()->GetBackground()->GetY());
               Panel()->SetMode(1);
               EXPECT_FALSE(Panel()->IsHintTimerStopped());
           });
    run.At(50,
           [&]
           {
               background0 = W("background")->GetY();
               EXPECT_FLOAT_EQ(720.0f, background0);
               // The side widgets out: the buttons hidden first, both backgrounds 50 lower in 0.3 s.
               Panel()->SetMode(6);
               EXPECT_FALSE(W("button_r_hint")->IsVisible());
               EXPECT_FALSE(W("sand_glass_back")->IsVisible());
               // No frame has passed since SetMode, so the background has not moved yet. By turn
               // 58, 0.4 s later, the 0.3 s move is over.
               EXPECT_FLOAT_EQ(background0, W("background")->GetY());
           });
    run.At(58, [&] { EXPECT_FLOAT_EQ(background0 + 50, W("background")->GetY()); });
    run.Run();
    // An error inside a script function called by the panel does not fail a step by itself; it has
    // to be looked for in the log.
    EXPECT_EQ(std::string::npos, run.Harness().HtmlLog().find("Lua error: "));
}

TEST(PanelModes, AMissingWidgetIsNamedAndTheOthersStillMove)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(10,
           []
           {
               // Mode 0 shows the "note" widget, so deleting it leaves a gap in exactly the layout
               // that is set next.
               EXPECT_EQ("", Lua("demo_level:GetPanel():DeleteObject('note')"));
               Panel()->SetMode(0);
               EXPECT_EQ(0, Panel()->GetMode());
           });
    // The same 797 as with the full set of widgets: the gap did not cut the layout short.
    run.At(18, [] { EXPECT_FLOAT_EQ(797.0f, Panel()->GetBackground()->GetY()); });
    run.Run();
    EXPECT_NE(std::string::npos, run.Harness().HtmlLog().find("Panel widget not found: note"));
}

TEST(PanelModes, TheFirstChangeIntoSixMovesTheBackgroundsAtOnce)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // The demo level's script reads PANEL_FIRST_MODE while loading, so it must be set before
    // load_level.
    run.At(1, [] { Lua("PANEL_FIRST_MODE = 6 load_level('demo')"); });
    run.At(2,
           []
           {
               ASSERT_NE(nullptr, Panel());
               EXPECT_EQ(6, Panel()->GetMode());
               // One frame after loading, both backgrounds are already in place, where the change
               // from mode 1 to mode 6 takes 0.3 s.
               EXPECT_FLOAT_EQ(847.0f, W("background")->GetY());
               EXPECT_FLOAT_EQ(847.0f, W("background_comics")->GetY());
               // Cleared so that a later load in the same script state starts in the usual mode.
               Lua("PANEL_FIRST_MODE = nil");
           });
    run.Run();
}

TEST(PanelDelay, HourglassColoursCountdownAndTheHintTimerState)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(3,
           []
           {
               CPanel* panel = Panel();
               ASSERT_NE(nullptr, panel);
               // Without a player: 90 and 90, and no state written.
               EXPECT_FLOAT_EQ(90.0f, panel->GetMaxHintDelay());
               EXPECT_FLOAT_EQ(90.0f, panel->GetMaxSkipDelay());
               panel->SetDelayTimer(45);
               // The call fills in four values; the height h is the one that shows how full the
               // glass is.
               float x, y, w, h;
               W("sand_glass_fill")->GetAnimation().GetTextureRect(&x, &y, &w, &h);
               EXPECT_FLOAT_EQ(58.0f, h); // 8 + (116 - 16) * 45 / 90
               EXPECT_TRUE(W("sand_glass_fill")->IsVisible());
               // While the delay runs the hint picture is grey and the hint disabled; at zero it
               // turns white and the sand is hidden.
               EXPECT_EQ(0xFF888888u, W("hint")->GetAnimation().GetColor());
               EXPECT_FALSE(panel->IsHintEnabled());
               // Clamped: a delay above this mode's full delay fills the glass, no more.
               panel->SetDelayTimer(300);
               W("sand_glass_fill")->GetAnimation().GetTextureRect(&x, &y, &w, &h);
               // 8 + 100 * 90 / 90 = 108. Without the clamp, 300 would give about 341.
               EXPECT_FLOAT_EQ(108.0f, h);
               panel->SetDelayTimer(0);
               EXPECT_EQ(0xFFFFFFFFu, W("hint")->GetAnimation().GetColor());
               EXPECT_FALSE(W("sand_glass_fill")->IsVisible());
               EXPECT_TRUE(panel->IsHintEnabled());
               // Not a multiple of the 0.05 s step: 0.12, 0.07, 0.02, and the next step would go
               // below zero. The check in turn 8, five frames later, therefore needs the countdown
               // to stop at 0 exactly.
               panel->SetDelayTimer(0.12f);
               // A key without a line: the background's position, a Warning row, no line changed.
               const hgeVector pos = panel->GetTaskTextPos("NO_SUCH_TASK");
               EXPECT_FLOAT_EQ(panel->GetBackground()->GetScrX(), pos.x);
               EXPECT_FLOAT_EQ(panel->GetBackground()->GetScrY(), pos.y);
               panel->UpdateTaskTexts("NO_SUCH_TASK");
               EXPECT_EQ("3 chess pieces", panel->GetTaskTextEntity("LEVEL_DEMO_CHESS")->GetText());
           });
    // The countdown ends at exactly 0 and stays there.
    run.At(8, [] { EXPECT_EQ(0.0f, Panel()->GetDelayTimer()); });
    // "Hint": the sound, a hint, the full hint delay, the script last.
    run.At(9,
           []
           {
               // The delay has run out by now, so the hint is enabled. No frame passes before the
               // next check, so the full 90 is still unreduced.
               Panel()->ButtonPress("Hint");
               EXPECT_FLOAT_EQ(90.0f, Panel()->GetDelayTimer());
               EXPECT_NE(std::string::npos, leveltest::DemoLog().find("PanelOnButtonPress Hint"));
           });
    run.Run();
    EXPECT_EQ(std::string::npos, run.Harness().HtmlLog().find("Lua error: "));
    EXPECT_NE(std::string::npos, run.Harness().HtmlLog().find("Task has no line: NO_SUCH_TASK"));
}

TEST(PanelDelay, HardPlayAndTheHintTimerInThePlayersState)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1,
           []
           {
               // The player and the HARD_PLAY_MODE state are set before the level loads, so they
               // are in place when the panel is filled.
               EXPECT_EQ("", Lua("GM:AddPlayer('Tess') GM:SetCurrPlayer('Tess')\n"
                                 "GM:GetCurrPlayer().m_gameState:AddState('HARD_PLAY_MODE', '1')\n"
                                 "load_level('demo')"));
           });
    run.At(3,
           []
           {
               CPanel* panel = Panel();
               ASSERT_NE(nullptr, panel);
               // Hard play gives 180 and 300, against 90 and 90 without a player.
               EXPECT_FLOAT_EQ(180.0f, panel->GetMaxHintDelay());
               EXPECT_FLOAT_EQ(300.0f, panel->GetMaxSkipDelay());
               panel->SetDelayTimer(45.5f);
               CGameState& state = GetGameManager()->GetCurrPlayer()->m_gameState;
               ASSERT_TRUE(state.HasState("HintTimer"));
               // The delay is stored as text. The size of 1 shows that a new delay replaces the
               // old value instead of being added to it.
               EXPECT_EQ("45.5", state.GetState("HintTimer").Get(0));
               EXPECT_EQ(1u, state.GetState("HintTimer").GetSize());
               // In the skip view nothing is written.
               panel->SetMode(3);
               // The running delay is kept on entering mode 3 and is then changed to 12, but the
               // stored hint delay must not follow.
               panel->SetDelayTimer(12);
               EXPECT_NE("12", state.GetState("HintTimer").Get(0));
               panel->SetMode(1);
           });
    run.Run();
    const std::string log = run.Harness().HtmlLog();
    EXPECT_NE(std::string::npos, log.find("FILLTASKLIST: CURRENT PLAYER = Tess"));
    EXPECT_NE(std::string::npos, log.find("FILLTASKLIST: not debug task mode"));
    EXPECT_NE(std::string::npos, log.find("FILLTASKLIST: tasks.size() = 3"));
}

TEST(PanelKeys, EscapeCallsStartIngameMenuOncePerKeyDown)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // StartIngameMenu is defined after load_level in the chunk, so this counting version is the
    // one in force when Escape comes.
    run.At(1, [] { Lua("load_level('demo') function StartIngameMenu() escapes = (escapes or 0) + 1 end"); });
    run.At(5, [] { platform::test::InjectKeyDown(HGEK_ESCAPE); });
    // The key is held for three turns and must count once. Without this release the second key
    // down would not be a new press.
    run.At(8, [] { platform::test::InjectKeyUp(HGEK_ESCAPE); });
    run.At(10, [] { platform::test::InjectKeyDown(HGEK_ESCAPE); });
    run.At(14, [] { EXPECT_EQ("2", Lua("return escapes")); });
    run.Run();
}

TEST(PanelKeys, EscapeInTheDemoLevelGoesBackToTheMenu)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(5, [] { platform::test::InjectKeyDown(HGEK_ESCAPE); });
    // Here the level's own StartIngameMenu is in force. Three frames after the key the level is no
    // longer the current screen and the menu is.
    run.At(8,
           []
           {
               EXPECT_EQ(nullptr, CurrentLevel());
               EXPECT_EQ("menu", GetGameManager()->GetCurrentScreen()->GetName());
           });
    run.Run();
}

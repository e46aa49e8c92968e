// Level bookkeeping with a scene script of the test's own: at most 13 tasks,
// one task per object name, the console lines of missing and empty caption
// keys, the active-state values of the tasks, a level destroyed mid-flight
// and "Pause".
#include <gtest/gtest.h>

#include <fstream>

#include "Base/GameManager/Player.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Entities/TextEntity.h"
#include "Framework/Script/Console.h"
#include "Framework/LevelScreen/DemoLevelClicks.h"
#include "Framework/LevelScreen/LevelRun.h"
#include "Framework/Core/WeakPointer.h"
#include "Platform/Test/TestApi.h"

using leveltest::CLevelRun;
using leveltest::CurrentLevel;
using leveltest::Lua;

namespace
{
// A scene script: fourteen tasks of one object each, "shared" in two tasks,
// then two captions from a small string table.
const char* kScene = R"(
function OnSceneLoad(field)
    local level = field:GetLevelScreen()
    for i = 1, 14 do
        local task = CTask('T' .. i, 'T' .. i .. '_PL')
        task:AddObject('o' .. i)
        if i == 1 or i == 2 then task:AddObject('shared') end
        level:AddTask(task)
        field:CreateObject('o' .. i, CreateAnimationByTextureName('data/Texture/Level/coin.png'),
                           40 * i, 300, 10, 0, 0.5, 0.5)
    end
    field:CreateObject('shared', CreateAnimationByTextureName('data/Texture/Level/coin.png'), 500, 500, 10, 0, 0.5, 0.5)
end
function OnSceneFree(field) end
function OnAllItemsFound() all_found = (all_found or 0) + 1 end
function OnObjectReachPanel(object) end
function OnLastItemFound() end
function OnObjectFound(object) end
function OnObjectMouseLeave(object) end
)";

// The stream is a temporary, so the file is flushed and closed at the end of that statement; a
// loader can open the returned path at once. A failed write is not reported here and shows up
// later, in the checks on what was loaded.
std::string WriteFile(CGameHarness& harness, const std::string& name, const std::string& text)
{
    const std::string path = harness.SaveRoot() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Matches part of a line among the console lines printed so far. A negative check therefore speaks
// for the time up to its own turn.
bool ConsoleHas(const std::string& line)
{
    for (const std::string& text : CConsole::GetInstance()->GetOutputLines())
        if (text.find(line) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(LevelTasks, ThirteenTasksOneTaskPerObjectAndTheCaptionKeys)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // The steps capture these by reference and run inside Run, so they must stay in scope until
    // Run returns.
    std::string scene, strings;
    CLevelScreen* level = nullptr;
    run.At(1,
           [&]
           {
               // One case for each kind of key: T2 has both captions, T1_PL and T4 are present but
               // empty, and T3 has no entry.
               strings = WriteFile(
                   run.Harness(), "strings.txt",
                   "[HGESTRINGTABLE]\nT1=\"Apple\"\nT1_PL=\"\"\nT2=\"Pear\"\nT2_PL=\"pears\"\nT4=\"\"\n");
               // The table goes in before the level is made, because the scene script builds its
               // tasks from these keys.
               StringManager::GetInstance()->Load(strings);
               // An empty string still counts as present. That is what separates the warning for
               // T1_PL from the error for T3.
               ASSERT_TRUE(StringManager::GetInstance()->HasString("T1_PL"));
               scene = WriteFile(run.Harness(), "scene.lua", kScene);
               // The level is kept in the global test_level so that later chunks can reach it. Lua
               // gives "" when the chunk ran and returned nothing, so comparing with "" also
               // catches script errors, which come back as text.
               EXPECT_EQ("",
                         Lua("test_level = CLevelScreen('" + scene + "') GM:SetCurrentScreen(test_level)"));
               level = CurrentLevel();
               // A failed ASSERT leaves this step and not the test: the later steps still run.
               ASSERT_NE(nullptr, level);
               // The script adds fourteen tasks and the last is turned away. Its object o14 is
               // still created in the play field, but it belongs to no task.
               EXPECT_EQ(13, level->GetNTasks());
               EXPECT_TRUE(level->IsTaskObject("o13"));
               EXPECT_FALSE(level->IsTaskObject("o14"));
               // The later task took "shared"; the earlier one no longer waits for it.
               EXPECT_EQ("T2", level->GetTask("shared")->GetTextSingular());
               EXPECT_FALSE(level->GetTasks().front().HasObject("shared"));
               EXPECT_EQ(nullptr, level->GetTask("no_such_object"));
               // tostring is needed because Lua turns a nil result into "", which could not be
               // told from a chunk that returns nothing.
               EXPECT_EQ("nil", Lua("return tostring(test_level:GetTask('no_such_object'))"));
               // Keys: T1_PL and T4 are empty, T3 and the rest are missing; the tasks work all the same.
               EXPECT_TRUE(ConsoleHas("WARNING: String \"T1_PL\" has empty localization"));
               EXPECT_TRUE(ConsoleHas("ERROR: String \"T3\" was not found in localization"));
               EXPECT_TRUE(ConsoleHas("WARNING: String \"T4\" has empty localization"));
               // The closing quote is part of the search, so this does not match a line about
               // T2_PL.
               EXPECT_FALSE(ConsoleHas("String \"T2\""));
               EXPECT_FALSE(ConsoleHas("String \"T2_PL\""));
               // T2 holds o2 and the "shared" it took from T1, so its count is 2 and the plural
               // caption is used.
               EXPECT_EQ("2 pears", level->GetPanel()->GetTaskTextEntity("T2")->GetText());
               // Every object of the thirteen tasks found at once.
               for (int i = 1; i <= 13; ++i)
                   EXPECT_EQ("", Lua("play_field:OnObjectFound(play_field:GetObject('o" + std::to_string(i) +
                                     "'))"));
               // o1 to o13 are found, but T2 still waits for "shared", so the level is not done
               // yet.
               EXPECT_TRUE(level->HasTaskObjects());
               EXPECT_EQ("", Lua("play_field:OnObjectFound(play_field:GetObject('shared'))"));
               EXPECT_FALSE(level->HasTaskObjects());
               // The last object has been found, yet OnAllItemsFound has not run: the counter is
               // still nil, read as "". The call comes in a later frame, and turn 50 checks that
               // it came exactly once.
               EXPECT_EQ("", Lua("return all_found"));
           });
    run.At(50, [&] { EXPECT_EQ("1", Lua("return all_found")); });
    run.Run();
    const std::string html = run.Harness().HtmlLog();
    EXPECT_NE(std::string::npos, html.find("Object shared moved from task T1 to task T2"));
    EXPECT_NE(std::string::npos, html.find("GetTask: no_such_object belongs to no task"));
    EXPECT_NE(std::string::npos, html.find("Task text is empty for T4"));
}

TEST(LevelTasks, RemoveTasksActiveStatesLeavesOtherValues)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1,
           []
           {
               // The values to remove have the form level file plus task key in brackets. ACTIVE
               // has a foreign value between two of them, so the removal must take the first and
               // the last and keep the middle one. ONLY holds nothing but a task value.
               EXPECT_EQ("", Lua("GM:AddPlayer('Tess') GM:SetCurrPlayer('Tess') load_level('demo')\n"
                                 "local s = GM:GetCurrPlayer().m_gameState\n"
                                 "local L = 'data/lua/levels/demo.lua'\n"
                                 "s:AddState('ACTIVE', L .. '(LEVEL_DEMO_CHESS)')\n"
                                 "s:AddState('ACTIVE', 'other')\n"
                                 "s:AddState('ACTIVE', L .. '(LEVEL_DEMO_COIN)')\n"
                                 "s:AddState('ONLY', L .. '(LEVEL_DEMO_UMBRELLA)')\n"
                                 "demo_level:RemoveTasksActiveStates('ACTIVE')\n"
                                 "demo_level:RemoveTasksActiveStates('ONLY')"));
               CGameState& state = GetGameManager()->GetCurrPlayer()->m_gameState;
               ASSERT_TRUE(state.HasState("ACTIVE"));
               EXPECT_EQ(1u, state.GetState("ACTIVE").GetSize());
               EXPECT_EQ("other", state.GetState("ACTIVE").Get(0));
               // A state that loses its last value is gone altogether, not left behind empty.
               EXPECT_FALSE(state.HasState("ONLY"));
           });
    run.Run();
}

TEST(LevelTasks, ALevelDestroyedMidFlightTakesItsFlyingObjectsWithIt)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // The handle does not keep the knight alive: it tests false once the object is destroyed, so
    // it can be asked safely after the level has gone.
    CGameObjectHandle knight;
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(10,
           [&]
           {
               knight = CurrentLevel()->GetPlayField()->GetObject("knight");
               Lua("play_field:OnObjectFound(play_field:GetObject('knight'))");
           });
    // Half way: the level goes as a script or the menu answer would end it.
    run.At(30,
           [&]
           {
               // Twenty frames of 0.05 s, one second, after the find the knight must still exist;
               // otherwise the destruction below would not happen during its flight.
               ASSERT_TRUE(knight);
               EXPECT_EQ("", Lua("demo_level:Destroy() demo_level = nil"));
           });
    // Checked three turns later rather than at once, which leaves room for a destruction that
    // finishes in a following frame. The script global play_field must be cleared as well.
    run.At(33,
           [&]
           {
               EXPECT_FALSE(knight);
               EXPECT_EQ("nil", Lua("return tostring(play_field)"));
           });
    // An empty step, since Run plays up to the last step's turn. It keeps frames running well past
    // the time of the flight, so a leftover move or callback of the destroyed level would show.
    run.At(80, [] {});
    run.Run();
}

TEST(LevelTasks, PauseStopsPlayUntilTheOverlayAnswers)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // A weak pointer, so the test itself does not keep the overlay alive and can see when it is
    // destroyed.
    CWeakPointer<CScreenEx> overlay;
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(10,
           [&]
           {
               CLevelScreen* level = CurrentLevel();
               level->ButtonPress("Pause");
               overlay = CWeakPointer<CScreenEx>(level->GetPauseOverlay());
               ASSERT_NE(nullptr, overlay.Get());
               EXPECT_FLOAT_EQ(50000.0f, overlay.Get()->GetLayer());
               // The pause has three parts that must agree: the level's flag, the play field and
               // the level timer, which is held.
               EXPECT_TRUE(level->IsPlayPaused());
               EXPECT_TRUE(level->GetPlayField()->IsPaused());
               EXPECT_TRUE(level->GetTimer().IsHeld());
           });
    // Play stays stopped under the overlay until a key.
    run.At(20, [] { EXPECT_TRUE(CurrentLevel()->IsPlayPaused()); });
    // A step runs before its turn's input, so the key is handled in turn 21 and two frames have
    // passed by the check in turn 23. Play resumes by then, without waiting for the overlay to
    // fade out.
    run.At(21, [] { platform::test::InjectKeyDown(HGEK_SPACE); });
    run.At(23,
           []
           {
               CLevelScreen* level = CurrentLevel();
               EXPECT_FALSE(level->IsPlayPaused());
               EXPECT_FALSE(level->GetPlayField()->IsPaused());
               EXPECT_FALSE(level->GetTimer().IsHeld());
           });
    // Gone once faded out.
    run.At(60, [&] { EXPECT_EQ(nullptr, overlay.Get()); });
    run.Run();
}

// The tool bar's pause button with the mouse: a click opens the overlay, a
// second click on the same button closes it and does not pause again.
TEST(LevelTasks, ThePauseButtonPausesAndAClickResumes)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    const hgeVector at = leveltest::DemoPauseButtonPos();
    // One click takes three turns: move, press, release, so click(10) fills turns 10 to 12. The
    // pointer arrives a turn before the press, which lets the button notice it first. At keeps one
    // step per turn and a second one replaces the first, so these turns must not be used for
    // anything else.
    auto click = [&](int turn)
    {
        run.At(turn, [at] { platform::test::InjectMouseMove(at.x, at.y); });
        run.At(turn + 1, [at] { platform::test::InjectMouseButton(HGEK_LBUTTON, true, at.x, at.y); });
        run.At(turn + 2, [at] { platform::test::InjectMouseButton(HGEK_LBUTTON, false, at.x, at.y); });
    };
    run.At(1, [] { Lua("load_level('demo')"); });
    click(10);
    run.At(20,
           []
           {
               ASSERT_NE(nullptr, CurrentLevel()->GetPauseOverlay());
               EXPECT_TRUE(CurrentLevel()->IsPlayPaused());
           });
    // The pointer is at the same place, but now the overlay is up and takes the click.
    click(30);
    run.At(40, [] { EXPECT_FALSE(CurrentLevel()->IsPlayPaused()); });
    // Looks again after the fade: had the click also reached the button below, a new pause or
    // overlay would be standing here.
    run.At(70,
           []
           {
               EXPECT_FALSE(CurrentLevel()->IsPlayPaused());
               EXPECT_EQ(nullptr, CurrentLevel()->GetPauseOverlay());
           });
    run.Run();
}

// The level goes while its overlay is up (a delayed script call ends it):
// the next key closes the overlay without calling the freed level.
TEST(LevelTasks, AKeyAfterTheLevelIsGoneIsNotAnswered)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    CWeakPointer<CScreenEx> overlay;
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(10,
           [&]
           {
               CurrentLevel()->ButtonPress("Pause");
               overlay = CWeakPointer<CScreenEx>(CurrentLevel()->GetPauseOverlay());
               // 0.2 s is four frames, so the level is gone well before turn 20. The delayed call
               // has to run although the level is paused, and ShowMenu gives the game another
               // current screen.
               EXPECT_EQ("", Lua("GTimerDoString('demo_level:Destroy() demo_level = nil ShowMenu()', 0.2)"));
           });
    run.At(20,
           [&]
           {
               EXPECT_EQ(nullptr, CurrentLevel());
               // The overlay outlives its level, so it is still there to receive the key.
               ASSERT_NE(nullptr, overlay.Get());
               platform::test::InjectKeyDown(HGEK_SPACE);
           });
    run.At(60, [&] { EXPECT_EQ(nullptr, overlay.Get()); });
    run.Run();
}

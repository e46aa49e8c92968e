// The game application as the scripts meet it: what the entry script sees at
// its top level, the start-up calls, the fonts, the cursor, focus changes,
// messages and the exit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

// Drives a booted game through a harness and compares what it did with exact expected values. The
// entry script is swapped for one that appends a line to the Lua table rec for each callback, so a
// single joined string shows which calls came, with what arguments and in what order. Each test
// builds its own harness, boots it, acts on the application directly or through Lua, and shuts
// down at the end. Time moves only when a test calls Update or runs frames, which is why delays
// can be pinned to a given frame.
extern "C"
{
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Core/ResourceManager.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptFunctionThread.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/Font.h"
#include "Platform/Test/TestApi.h"

namespace
{
// Journals every call the executable makes into the entry script.
const char* const kRecordingInit = R"(
rec = {}
local function note(text) rec[#rec + 1] = text end
note("top:GM=" .. tostring(GM ~= nil) .. ",APP=" .. tostring(APP ~= nil) ..
     ",MouseHolder=" .. tostring(MouseHolder ~= nil) .. ",players=" .. GM:GetProfilesCount())
function PreloadSounds() note("PreloadSounds") end
function StartApplication()
    note("StartApplication:APP=" .. tostring(APP == GetGameApp()) .. ",MouseHolder=" .. tostring(MouseHolder ~= nil))
end
function AppFocusLost() note("AppFocusLost") end
function AppFocusGain() note("AppFocusGain") end
function FullScreenChange() note("FullScreenChange") end
function DisplayMessage(caption, text, code) note("DisplayMessage:" .. caption .. ":" .. text .. ":" .. code) end
function Endless() while true do end end
)";

// Lua joins the entries with '|', and the result is then read from the global rec_text while the
// manager's lock is held. An empty journal gives "", and so does a result that is not a string.
// The text is copied before the pop because Lua guarantees the pointer only while the value is on
// the stack.
std::string Journal()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    manager->DoString("rec_text = table.concat(rec, '|')");
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    lua_getglobal(L, "rec_text");
    const std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return text;
}

// Puts a new table in the global. The script's note function looks rec up on each call, so later
// entries land in the new table.
void ClearJournal()
{
    CScriptManager::GetInstance()->DoString("rec = {}");
}

CGameHarness::SOptions Recording()
{
    CGameHarness::SOptions options;
    options.gameInit = kRecordingInit;
    return options;
}

bool DontSuspend(GameApp* app)
{
    return app->GetHge()->System_GetState(HGE_DONTSUSPEND);
}
} // namespace

// The first entry is written while the script file itself is being run, the other two by functions
// the application calls afterwards. That is why APP and MouseHolder are still nil in the first
// entry and set in the last.
TEST(GameApp, EntryScriptRunsBeforeTheProfilesAndTheAppGlobalsThenStartUpCallsFollow)
{
    CGameHarness harness(Recording());
    ASSERT_TRUE(harness.Boot());
    EXPECT_EQ("top:GM=true,APP=false,MouseHolder=false,players=0|PreloadSounds|"
              "StartApplication:APP=true,MouseHolder=true",
              Journal());
    GameApp* app = harness.App();
    ASSERT_NE(nullptr, app->GetCurrentCursor());
    EXPECT_EQ("CursorDefault", app->GetCurrentCursor()->GetName());
    EXPECT_TRUE(DontSuspend(app));
    EXPECT_FALSE(app->m_drawCursorSprite);
    harness.Shutdown();
}

TEST(GameApp, FontsAreWhiteWithTheirTrackingAndSpacing)
{
    CGameHarness harness(Recording());
    ASSERT_TRUE(harness.Boot());
    // The expected look of each font: its tracking, and whether its spacing is exactly 0.5. Two of
    // the nine, comics and Score, have the half spacing.
    const struct
    {
        const char* file;
        float tracking;
        bool halfSpacing;
    } fonts[] = {{"data/Font/options.fnt", -8, false},       {"data/Font/Parisian_45.fnt", -5, false},
                 {"data/Font/minion_pro_20.fnt", -7, false}, {"data/Font/default.fnt", -8, false},
                 {"data/Font/comics.fnt", -3, true},         {"data/Font/Score.fnt", -8, true},
                 {"data/Font/default14.fnt", -8, false},     {"data/Font/defaultcontourless.fnt", -8, false},
                 {"data/Font/main.fnt", -7, false}};
    for (const auto& entry : fonts)
    {
        SCOPED_TRACE(entry.file);
        FontHandle handle = CResourceManager::GetInstance()->GetFont(entry.file);
        hgeFont* font = handle.Get();
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(entry.tracking, font->GetTracking());
        EXPECT_EQ(0xFFFFFFFFu, font->GetColor());
        // For the other fonts the test demands just that the spacing is not 0.5; their real value
        // is left open.
        if (entry.halfSpacing)
            EXPECT_EQ(0.5f, font->GetSpacing());
        else
            EXPECT_NE(0.5f, font->GetSpacing());
    }
    harness.Shutdown();
}

TEST(GameApp, DelayedCursorChangeLandsInTheFrameItsDelayRunsOut)
{
    CGameHarness harness(Recording());
    ASSERT_TRUE(harness.Boot());
    GameApp* app = harness.App();
    // The delay of 0.5 s is used up by steps of 0.2 s: 0.2 and 0.4 are still short of it, 0.6 is
    // past it, so the third update brings the new cursor.
    app->SetCustomCursor("CursorActive", 0.5f);
    // The current name changes nothing and leaves the pending change alone.
    app->SetCustomCursor("CursorDefault");
    const char* expected[] = {"CursorDefault", "CursorDefault", "CursorActive"};
    for (const char* name : expected)
    {
        app->Update(0.2f);
        EXPECT_EQ(name, app->GetCurrentCursor()->GetName());
    }
    harness.Shutdown();
}

TEST(GameApp, FocusLostKeepsRunningForOneAndAHalfSecondsAndGainStopsIt)
{
    CGameHarness harness(Recording());
    ASSERT_TRUE(harness.Boot());
    GameApp* app = harness.App();
    ClearJournal();

    // Frames of 0.1 s until `seconds` have passed since the loss.
    float elapsed = 0.0f;
    // Targets count from the last reset of elapsed, not from the previous call: runUntil(0.5f)
    // makes 5 updates and a following runUntil(1.4f) makes 9 more. The margin of half a frame
    // keeps the rounding of summed 0.1f steps from adding or dropping an update.
    auto runUntil = [&](float seconds)
    {
        while (elapsed + 0.05f < seconds)
        {
            app->Update(0.1f);
            elapsed += 0.1f;
        }
    };

    // Lost and gained again within 1.5 s: the action still fires later.
    app->FocusLost();
    EXPECT_TRUE(DontSuspend(app));
    runUntil(0.5f);
    app->FocusGain();
    EXPECT_FALSE(DontSuspend(app));
    // Gaining the focus has already cleared the state, so a late action would change nothing
    // visible. Setting it again by hand makes the action's own effect show between 1.4 s and 1.7
    // s.
    app->GetHge()->System_SetState(HGE_DONTSUSPEND, true);
    runUntil(1.4f);
    EXPECT_TRUE(DontSuspend(app));
    runUntil(1.7f);
    EXPECT_FALSE(DontSuspend(app)) << "the 1.5 s action turned it off";
    EXPECT_EQ("AppFocusLost|AppFocusGain", Journal());

    // Lost alone: on until the action runs.
    app->FocusLost();
    // The second loss starts a new delay of 1.5 s, so the count must start from zero as well.
    elapsed = 0.0f;
    runUntil(1.4f);
    EXPECT_TRUE(DontSuspend(app));
    runUntil(1.7f);
    EXPECT_FALSE(DontSuspend(app));
    harness.Shutdown();
}

TEST(GameApp, FocusChangesCallNoScriptWhileAScriptThreadRuns)
{
    CGameHarness harness(Recording());
    ASSERT_TRUE(harness.Boot());
    GameApp* app = harness.App();
    ClearJournal();
    // Starts from true because FocusGain would clear it; a value that is still true afterwards
    // shows that the call left it alone.
    app->GetHge()->System_SetState(HGE_DONTSUSPEND, true);
    Timer& timer = CSingleton<CGameManager>::Peek()->GetTimer();
    // Counted before the focus calls, so that an action queued by FocusLost would show up as a
    // difference at the end.
    const size_t actionsBefore = timer.GetActionCount();
    {
        CScriptFunctionThread worker("Endless");
        worker.Start();
        // The worker registers itself from its own thread, so the test polls for up to 2000 waits
        // of one millisecond. Endless never returns by itself, which keeps the list filled during
        // both focus calls.
        for (int i = 0; i < 2000 && g_scriptFunctionThreads.IsEmpty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(g_scriptFunctionThreads.IsEmpty());
        app->FocusLost();
        app->FocusGain();
        EXPECT_TRUE(DontSuspend(app)) << "kept its value";
    } // killed and joined here
    EXPECT_EQ("", Journal());
    EXPECT_EQ(actionsBefore, timer.GetActionCount()) << "no suspend action either";
    harness.Shutdown();
}

TEST(GameApp, MessagesGoToTheScriptOnceInitialisedWithCode57ForTheRefusedWindow)
{
    CGameHarness::SOptions options = Recording();
    // Runs before the application is initialised, when the message has to appear as a box instead
    // of going to the script.
    options.beforeInit = [](GameApp* app) { app->DisplayMessage("Early", "before the start"); };
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Boot());
    ASSERT_EQ(1u, harness.m_boxes.size());
    EXPECT_EQ("before the start", harness.m_boxes[0].text);
    ClearJournal();

    // Taken from the string table and not typed in, so the comparison holds whatever wording the
    // table has.
    const std::string cannot = StringManager::GetInstance()->GetString("CANNOT_SWITCH_WINDOWED");
    harness.App()->DisplayMessage("Window", cannot);
    harness.App()->DisplayMessage("Other", "hello");
    EXPECT_EQ("DisplayMessage:Window:" + cannot + ":57|DisplayMessage:Other:hello:-1", Journal());
    // The single box is the one from before the start; both later messages went to the script.
    EXPECT_EQ(1u, harness.m_boxes.size()) << "no further box";
    harness.Shutdown();
}

TEST(GameApp, ExitAnswersFalseAndTheLoopEndsOneFrameLaterWithTheIniAndProfilesWritten)
{
    CGameHarness harness(Recording());
    ASSERT_TRUE(harness.Boot());
    CScriptManager::GetInstance()->DoString("GM:AddPlayer('kit') GM:SetCurrPlayer('kit')");
    long framesAtExit = 0;
    // The exit is asked for in turn 3 and the 30 turns are just an upper limit. A loop that
    // ignored the request would run far more than the 2 further frames allowed below.
    harness.RunFrames(30,
                      [&](int turn)
                      {
                          if (turn == 3)
                          {
                              CScriptManager::GetInstance()->DoString("exit_answer = APP:Exit()");
                              framesAtExit = platform::test::FramesRun();
                          }
                      });
    EXPECT_LE(platform::test::FramesRun() - framesAtExit, 2) << "the loop stops on the next frame";
    // Puts the stored answer into the journal so that Journal can read it. tostring keeps false
    // apart from a missing answer, which would read "nil".
    CScriptManager::GetInstance()->DoString("rec = { tostring(exit_answer) }");
    EXPECT_EQ("false", Journal());
    // Both files are read before Shutdown, so they must have been written by the time the loop has
    // ended.
    EXPECT_NE(std::string::npos, harness.ReadSaveFile("app.ini").find("Windowed="))
        << harness.ReadSaveFile("app.ini");
    EXPECT_NE(std::string::npos, harness.ReadSaveFile("data/users.xml").find("Name=\"kit\""));
    harness.Shutdown();
}

TEST(GameApp, OpenUrlFromFilePassesOnlyAWebAddressToTheDesktop)
{
    CGameHarness harness(Recording());
    ASSERT_TRUE(harness.Boot());
    std::vector<std::vector<std::string>> opened;
    // The recorder takes the place of the real desktop call and keeps a reference to opened, so it
    // has to be removed before that vector goes out of scope.
    platform::test::SetShellOpenRecorder([&](const std::vector<std::string>& argv)
                                         { opened.push_back(argv); });
    const struct
    {
        const char* content;
        bool opens;
    } cases[] = {
        {"https://example.org/hollowmere more words\n", true},
        {"file:///etc/passwd\n", false},
        {"$(touch x)\n", false},
        {"", false},
    };
    const std::string path = harness.SaveRoot() + "/url.txt";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.content);
        opened.clear();
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the application reads it. Opening it also drops the text of the previous case.
        std::ofstream(path, std::ios::binary) << c.content;
        harness.App()->OpenUrlFromFile(path);
        ASSERT_EQ(c.opens ? 1u : 0u, opened.size());
        if (c.opens)
            EXPECT_EQ("https://example.org/hollowmere", opened[0].back())
                << "the first word, as one argument";
    }
    // Cleared first, so that nothing recorded by the last case can be taken for an effect of the
    // missing file.
    opened.clear();
    harness.App()->OpenUrlFromFile(harness.SaveRoot() + "/missing.txt");
    EXPECT_TRUE(opened.empty());
    platform::test::SetShellOpenRecorder(nullptr);
    harness.Shutdown();
}

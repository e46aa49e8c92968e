// The developer console: output, typing, history, completion, commands sent
// to the scripts, the script block in a nested frame loop, drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Core/Pointer.h"
#include "Framework/Core/ResourceManager.h"
#include "Framework/Script/Console.h"
#include "Framework/Script/ScriptFixture.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Font.h"
#include "Platform/Test/TestApi.h"

namespace
{
// Drives a console through its key handlers, its command call and its script methods, and compares
// the input line, history and output with expected text. ConsoleTest installs a Lua
// ProcessConsoleCommand that records each line and answers with an echo, so a test can tell what
// reached the scripts from what was printed. ConsoleEngineTest adds a running engine: there, keys
// are injected into the engine's event queue and the console fetches them itself, in its Update or
// while it blocks a script. Globals that a test leaves in the script state are set back to nil.
hgeInputEvent KeyEvent(int key, int chr, int flags = 0)
{
    hgeInputEvent event = {};
    event.type = INPUT_KEYDOWN;
    event.key = key;
    event.chr = chr;
    event.flags = flags;
    return event;
}

// As the console's Update dispatches one key-down event.
void Press(CConsole& console, int key, int chr = 0, int flags = 0)
{
    const hgeInputEvent event = KeyEvent(key, chr, flags);
    // OnChar sees the event only when OnKeyDown did not take it, so a key that is handled as a
    // command does not also type its character.
    if (!console.OnKeyDown(event))
        console.OnChar(event);
}

void Type(CConsole& console, const std::string& text)
{
    // Key code 0 leaves only the character to decide. The cast keeps a byte above 127 positive
    // instead of turning it into a negative character code.
    for (char c : text)
        Press(console, 0, static_cast<unsigned char>(c));
}

void Enter(CConsole& console, const std::string& text)
{
    Type(console, text);
    Press(console, HGEK_ENTER, 13);
}

// Gives each test a new console, held by a counted pointer and visible to Lua as TestConsole.
class ConsoleTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        m_console = new CConsole();
        // The handler below compares its first argument with this global, so a call made with
        // another console answers 'wrong console' instead of the echo.
        m_manager->SetGlobal("TestConsole", m_console.Get());
        // Records what reaches the scripts and answers with an echo.
        Run("received = {} "
            "function ProcessConsoleCommand(console, line) "
            "  received[#received + 1] = line "
            "  if console ~= TestConsole then return 'wrong console' end "
            "  if line == 'number' then return 5 end "
            "  if line == 'silent' then return '' end "
            "  return 'echo ' .. line "
            "end");
    }
    void TearDown() override
    {
        // The globals go before the base fixture shuts down, so neither the handler nor the
        // reference to this console is left for a later test.
        m_manager->DoString("ProcessConsoleCommand = nil TestConsole = nil received = nil");
        ScriptFixture::TearDown();
    }

    std::string Received() { return Global("receivedText"); }
    int ReceivedCount()
    {
        // The length is copied into a global because Global reads a global by name; the text it
        // returns is then converted back to a number.
        m_manager->DoString("receivedCount = #received");
        return std::stoi(Global("receivedCount"));
    }

    CPointer<CConsole> m_console;
};
} // namespace

TEST_F(ConsoleTest, KeepsTheNewest25LinesNewestFirst)
{
    for (int i = 1; i <= 26; ++i)
        m_console->AddLine("line " + std::to_string(i));
    const std::list<std::string> lines = m_console->GetOutputLines();
    ASSERT_EQ(25u, lines.size());
    EXPECT_EQ("line 26", lines.front());
    EXPECT_EQ("line 2", lines.back());
}

TEST_F(ConsoleTest, TypesOnlyPrintableCharactersUpTo125)
{
    CConsole& c = *m_console;
    Type(c, "a Z{}");
    // '~' is 126, one above '}' (125), the last character accepted. The other refused ones are
    // 127, a byte above 127 and a tab sent with key code 0, so that it cannot start a completion.
    Press(c, 0, '~');
    Press(c, 0, 127);
    Press(c, 0, 0xE9);
    Press(c, 0, 9);
    Press(c, HGEK_GRAVE, '`'); // the toggle key types nothing
    EXPECT_EQ("a Z{}", c.GetInputLine());
    Press(c, HGEK_BACKSPACE, 8);
    EXPECT_EQ("a Z{", c.GetInputLine());
    // V without Ctrl is a letter.
    Press(c, 86, 'v');
    EXPECT_EQ("a Z{v", c.GetInputLine());
    c.SetInputLine("");
    // Backspace on an empty line must leave it empty.
    Press(c, HGEK_BACKSPACE, 8);
    EXPECT_EQ("", c.GetInputLine());
}

TEST_F(ConsoleTest, EnterSendsTheTrimmedLineAndPrintsANonEmptyStringAnswer)
{
    CConsole& c = *m_console;
    // Only the outer blanks go: the handler gets "spawn 1" with its inner blank, as the echo and
    // the history both show.
    Enter(c, "  spawn 1  ");
    EXPECT_EQ("", c.GetInputLine());
    EXPECT_EQ("echo spawn 1", c.GetOutputLines().front());
    ASSERT_EQ(1u, c.GetHistory().size());
    EXPECT_EQ("spawn 1", c.GetHistory()[0]);

    // Neither an empty answer nor a number is printed.
    Enter(c, "silent");
    Enter(c, "number");
    // The single line is still the echo of the first command, although the handler has by now
    // received three.
    EXPECT_EQ(1u, c.GetOutputLines().size());
    EXPECT_EQ(3, ReceivedCount());

    // A line of blanks reaches nobody and is not remembered.
    Enter(c, "    ");
    EXPECT_EQ(3, ReceivedCount());
    EXPECT_EQ(3u, c.GetHistory().size());
    // m_lines holds reported script errors; the test with a missing handler finds one there.
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(ConsoleTest, AFailingCommandHandlerIsReportedAndPrintsNothingMore)
{
    Run("ProcessConsoleCommand = nil");
    // Execute returns true even though the call into the scripts fails. The failure shows up as
    // one reported line and one error row in the log, not in the console's own output.
    EXPECT_TRUE(m_console->Execute("help"));
    EXPECT_EQ(1u, m_lines.size());
    EXPECT_EQ(1, LogErrorRows());
    EXPECT_TRUE(m_console->GetOutputLines().empty());
}

TEST_F(ConsoleTest, HistoryStoresRepeatsOnceAndWalksUpAndDown)
{
    CConsole& c = *m_console;
    // Up on an empty history does nothing.
    Press(c, HGEK_UP);
    EXPECT_EQ(0, c.GetHistoryIndex());
    EXPECT_EQ("", c.GetInputLine());

    Enter(c, "a");
    Enter(c, "a");
    Enter(c, "b");
    ASSERT_EQ((std::vector<std::string>{"a", "b"}), c.GetHistory());
    // The second "a" in a row is not stored again. After a command the index equals the history's
    // size, here 2, which is one past the newest entry and stands for the empty line.
    EXPECT_EQ(2, c.GetHistoryIndex());

    struct Step
    {
        int key;
        const char* line;
        int index;
    };
    // The steps build on each other, starting at index 2. Up goes to "b" at 1 and "a" at 0 and
    // stops there; Down returns to "b", then to the empty line at 2 and stops there; a last Up
    // finds "b" again.
    const Step steps[] = {
        {HGEK_UP, "b", 1},  {HGEK_UP, "a", 0},  {HGEK_UP, "a", 0}, {HGEK_DOWN, "b", 1},
        {HGEK_DOWN, "", 2}, {HGEK_DOWN, "", 2}, {HGEK_UP, "b", 1},
    };
    for (const Step& step : steps)
    {
        Press(c, step.key);
        EXPECT_EQ(step.line, c.GetInputLine()) << "key " << step.key;
        EXPECT_EQ(step.index, c.GetHistoryIndex()) << "key " << step.key;
    }
}

TEST_F(ConsoleTest, TabCompletesToTheFirstRegisteredMatch)
{
    CConsole& c = *m_console;
    // 'speed' is registered twice but listed once, in its first place, which matters for the
    // completion below.
    Run("TestConsole:RegisterCommand('speed') TestConsole:RegisterCommand('spawn') "
        "TestConsole:RegisterCommand('speed') TestConsole:Log('from script')");
    EXPECT_EQ((std::list<std::string>{"speed", "spawn"}), c.GetCommands());
    EXPECT_EQ("from script", c.GetOutputLines().front());

    struct Case
    {
        const char* typed;
        const char* after;
    };
    // "sp" fits both commands and takes "speed", registered first; "spa" fits only "spawn". A
    // match adds a trailing blank. Case counts, so "SP" stays, and an empty line is not completed
    // although every command would fit it.
    const Case cases[] = {{"sp", "speed "}, {"spa", "spawn "}, {"SP", "SP"}, {"x", "x"}, {"", ""}};
    for (const Case& k : cases)
    {
        c.SetInputLine(k.typed);
        Press(c, HGEK_TAB, 9);
        EXPECT_EQ(k.after, c.GetInputLine()) << "typed '" << k.typed << "'";
    }
}

TEST_F(ConsoleTest, ActivateEmptiesTheLineAndClearsInactive)
{
    m_console->SetInactive(true);
    m_console->SetInputLine("half typed");
    m_console->Activate();
    EXPECT_FALSE(m_console->IsInactive());
    EXPECT_EQ("", m_console->GetInputLine());
}

namespace
{
// A headless engine for the console's frame-loop and drawing behaviour.
class ConsoleEngineTest : public ConsoleTest
{
  protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        platform::test::UseManualClock(0.01);
        m_hge = hgeCreate(HGE_VERSION);
        // These callbacks are cleared so that no handler set elsewhere runs here. The frame
        // function is not in the list: each test that starts the loop sets its own.
        for (hgeFuncState state : {HGE_RENDERFUNC, HGE_FOCUSLOSTFUNC, HGE_FOCUSGAINFUNC, HGE_GFXRESTOREFUNC,
                                   HGE_EXITFUNC, HGE_FULLSCREENCHANGEDFUNC, HGE_CANSWITCHFUNC})
            m_hge->System_SetState(state, nullptr);
        m_hge->System_SetState(HGE_SCREENWIDTH, 256);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 160);
        m_hge->System_SetState(HGE_WINDOWED, true);
        ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
        platform::test::QuitAfterFrames(300); // a backstop only
    }
    void TearDown() override
    {
        // The engine goes down first, then the test platform's hooks and clock are reset, and the
        // script side, which still holds the console, comes last.
        m_hge->System_Shutdown();
        m_hge->Release();
        platform::test::ResetAll();
        ConsoleTest::TearDown();
    }
    HGE* m_hge = nullptr;
};

// The engine takes a plain function pointer, which cannot capture, so the count lives outside the
// test and each test sets it to 0 before starting.
int s_outerFrames = 0;

bool OuterFrame()
{
    ++s_outerFrames;
    // DoString returns only when the block is over, and "resumed" is set only if the chunk goes on
    // after it. The text of this chunk is also part of the message that the first block test
    // expects, so the two must change together.
    CScriptManager::GetInstance()->DoString("TestConsole:BlockExecution() resumed = true");
    // True ends the engine's loop, so System_Start returns after one outer frame.
    return true;
}

void InjectLine(const std::string& text)
{
    for (char c : text)
        platform::test::InjectKeyDown(0, 0, static_cast<unsigned char>(c));
    // The arguments are key, flags, character: Enter goes in as its key code together with
    // character 13.
    platform::test::InjectKeyDown(HGEK_ENTER, 0, 13);
}
} // namespace

TEST_F(ConsoleEngineTest, ABlockHoldsTheScriptUntilLowerCaseYThenItContinues)
{
    s_outerFrames = 0;
    int turn = 0;
    bool blockedBeforeY = false;
    // The hook runs on the loop's turns, also during the block, when OuterFrame is not called
    // again. The turns between the answers let the console take one line before the next is
    // queued.
    platform::test::SetLoopTurnHook(
        [&]
        {
            ++turn;
            if (turn == 3)
                InjectLine("n");
            if (turn == 5)
                InjectLine("Y");
            if (turn == 7)
            {
                // Read before "y" is queued, so true here means that both "n" and "Y" were
                // refused.
                blockedBeforeY = m_console->IsBlocked();
                InjectLine("y");
            }
        });
    m_hge->System_SetState(HGE_FRAMEFUNC, &OuterFrame);
    m_hge->System_Start();
    // The hook refers to local variables of this test and must be gone before they are.
    platform::test::SetLoopTurnHook({});

    EXPECT_EQ(1, s_outerFrames); // nothing else of the game ran during the block
    EXPECT_TRUE(blockedBeforeY);
    EXPECT_FALSE(m_console->IsBlocked());
    m_manager->DoString("resumedText = tostring(resumed)");
    EXPECT_EQ("true", Global("resumedText"));
    EXPECT_TRUE(m_console->IsVisible());
    EXPECT_FALSE(m_console->IsInactive());
    // The block puts its own frame function into the engine while it waits; afterwards the old one
    // must be back.
    EXPECT_EQ(&OuterFrame, m_hge->System_GetStateFunc(HGE_FRAMEFUNC));
    // Refused answers went nowhere.
    EXPECT_TRUE(m_console->GetHistory().empty());
    EXPECT_EQ(0, ReceivedCount());
    // The place named in the message is the chunk's own source text and its line, 1.
    EXPECT_EQ("Script execution blocked at TestConsole:BlockExecution() resumed = true line: 1. Continue?",
              m_console->GetOutputLines().front());
    m_manager->DoString("resumed = nil resumedText = nil");
}

TEST_F(ConsoleEngineTest, ABlockEndedByTheEngineGivesTheFrameFunctionBack)
{
    s_outerFrames = 0;
    // Replaces the backstop of 300 from SetUp. No answer is ever typed, so only the engine's
    // quitting can end the block.
    platform::test::QuitAfterFrames(3);
    m_hge->System_SetState(HGE_FRAMEFUNC, &OuterFrame);
    m_hge->System_Start();
    EXPECT_FALSE(m_console->IsBlocked());
    EXPECT_EQ(&OuterFrame, m_hge->System_GetStateFunc(HGE_FRAMEFUNC));
    m_manager->DoString("resumed = nil");
}

TEST_F(ConsoleEngineTest, UpdateTakesEveryQueuedEventAndCtrlVPastes)
{
    SDL_SetClipboardText("pasted");
    int turn = 0;
    m_console->SetInputLine("x");
    platform::test::SetLoopTurnHook(
        [&]
        {
            // All three events are queued in the first turn, so one Update has to take them
            // together. The paste is key 86 (V) with the Ctrl flag and no character.
            if (++turn == 1)
            {
                platform::test::InjectKeyDown(0, 0, 'a');
                platform::test::InjectKeyDown(86, HGEINP_CTRL, 0);
                platform::test::InjectMouseMove(5, 5);
            }
        });
    // Static, because the frame function below must be a lambda without captures to become a
    // function pointer. Both are set again before the loop starts.
    static CConsole* s_console = nullptr;
    static int s_frames = 0;
    s_console = m_console.Get();
    s_frames = 0;
    m_hge->System_SetState(HGE_FRAMEFUNC,
                           []
                           {
                               s_console->Update(0.0f);
                               return ++s_frames == 3;
                           });
    m_hge->System_Start();
    platform::test::SetLoopTurnHook({});
    // The old "x", the typed "a" and the clipboard text, in the order of the events.
    EXPECT_EQ("xapasted", m_console->GetInputLine());
    hgeInputEvent left;
    // The mouse move types nothing but must still have been taken from the queue.
    EXPECT_FALSE(m_hge->Input_GetEvent(&left));
}

TEST_F(ConsoleEngineTest, DrawsTheBandTheLinesAndThePromptAndRestoresTheFont)
{
    hgeFont* font = CResourceManager::GetInstance()->GetFont("SystemFont").Get();
    ASSERT_NE(nullptr, font);
    const float scale = font->GetScale();
    const DWORD color = font->GetColor();
    // Rows of wide letters give enough coloured pixels to count.
    m_console->AddLine("WWWWWWWW");
    m_console->SetInputLine("WWWWWW");

    ASSERT_TRUE(m_hge->Gfx_BeginScene());
    m_hge->Gfx_Clear(0xFF000000);
    m_console->Render(1);
    m_hge->Gfx_EndScene();

    EXPECT_EQ(scale, font->GetScale());
    EXPECT_EQ(color, font->GetColor());

    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::test::CopyFramebuffer(pixels, w, h));
    // The band is 100 pixels of output rows plus one prompt row of the font's height.
    const int band = static_cast<int>(font->GetHeight()) + 100;
    auto at = [&](int x, int y) { return pixels[y * w + x]; };
    // The band adds its blue over black; below it the screen stays black.
    EXPECT_GT(at(200, 5) & 0xFF, 0u);
    EXPECT_EQ(0u, at(200, band + 5) & 0xFFFFFF);
    // Green text rows above the prompt, white text on the prompt row.
    int green = 0, white = 0;
    for (int y = 0; y < std::min(h, band); ++y)
        for (int x = 10; x < 120; ++x)
        {
            const DWORD p = at(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
            // The limits are loose because glyph edges blend with the band. Low red separates the
            // green output rows from the white prompt, and y = 100 is where the prompt row starts.
            if (y < 100 && g > 120 && r < 60)
                ++green;
            if (y >= 100 && g > 200 && r > 200)
                ++white;
        }
    EXPECT_GT(green, 10);
    EXPECT_GT(white, 10);
}

// The program's start-up, frames and teardown as a player's run sees them:
// the engine log, the HTML log, the ini copy and the message boxes.
#include <gtest/gtest.h>

#include <fstream>

#include "Base/GameApp.h"
#include "Framework/Entities/Entity.h"
#include "Framework/Media/SoundTrack.h"
#include "Framework/Harness/GameHarness.h"

namespace
{
// Index of the first line at or after `from` that equals `text`, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i] == text)
            return i;
    // Also the result when the start index is past the last line, as the loop body then never
    // runs.
    return -1;
}

// Passes when the expected lines appear in this order; other lines may stand between them. Whole
// lines are compared, not parts of them. With the lines A, x, B and the expected A, B, the first
// search finds 0 and the second starts at 1 and finds 2.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    int at = 0;
    for (const std::string& text : expected)
    {
        const int found = FindLine(lines, text, at);
        // Returns from this helper only; the calling test goes on with its remaining checks.
        ASSERT_GE(found, 0) << "missing or out of order: " << text;
        // Starting one past the match means a text expected twice needs two separate lines.
        at = found + 1;
    }
}

// Read in binary, so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(Startup, NormalRunLogsStartAndTeardownInOrder)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    harness.RunFrames(3);
    // The logs are read after this call because the teardown lines are part of what is checked.
    harness.Shutdown();

    ExpectInOrder(harness.EngineLogLines(),
                  {"Production name: Duskfold: Hollowmere - Mossgate ( version:  build 15Apr11 )",
                   "----HINT: HGE is created.", "----HINT: AudioManager is created.",
                   "----HINT: Audio device is created.",
                   "----HINT: ResourceManager is created. Resource file: data\\Resource\\main.res",
                   "----HINT: Init resource group is loaded.", "----HINT: EntityManager is created.",
                   "----HINT: StringManager is created.", "----HINT: StringManager is destroyed.",
                   "----HINT: EntityManager is destroyed (0).", "----HINT: AudioManager is destroyed (0).",
                   "----HINT: ResourceManager is destroyed.", "----HINT: HGE is destroyed."});

    const std::string html = harness.HtmlLog();
    EXPECT_NE(html.find("Computername: "), std::string::npos);
    // The HTML log words the entity count as ": 0", where the engine log has "(0)".
    for (const char* row : {"HGE is created.", "EntityManager is destroyed: 0", "HGE is destroyed."})
        EXPECT_NE(html.find(row), std::string::npos) << row;
    // The run ran frames and quit through the close button, writing the window mode back.
    EXPECT_NE(harness.ReadSaveFile("app.ini").find("Windowed"), std::string::npos);
    EXPECT_TRUE(harness.m_boxes.empty());
}

TEST(Startup, NoSoundDeviceShowsBothBoxesAndRunsOn)
{
    CGameHarness::SOptions options;
    options.audio = platform::audio::BACKEND_NONE;
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Boot());
    harness.RunFrames(2);
    harness.Shutdown();

    // Fatal on a mismatch, because the lines below index both boxes.
    ASSERT_EQ(harness.m_boxes.size(), 2u);
    // The two boxes differ slightly in caption and in the case of "card", so the exact texts also
    // fix the order in which they appear.
    EXPECT_EQ(harness.m_boxes[0].caption, "Warning!");
    EXPECT_EQ(harness.m_boxes[0].text, "Sound card not detected. The game will continue without audio.");
    EXPECT_EQ(harness.m_boxes[1].caption, "Warning");
    EXPECT_EQ(harness.m_boxes[1].text, "Sound Card not detected. The game will continue without audio.");
    const std::vector<std::string> lines = harness.EngineLogLines();
    EXPECT_GE(FindLine(lines, "-WARNING: Audio device is NOT created."), 0);
    // A negative index means the line is absent.
    EXPECT_LT(FindLine(lines, "----HINT: Audio device is created."), 0);
    EXPECT_NE(harness.HtmlLog().find("Audio device is NOT created."), std::string::npos);
}

TEST(Startup, FirstRunCopiesIniAndLaterRunsKeepIt)
{
    CGameHarness harness;
    const std::string shipped = ReadFile(std::string(GAME_DIR) + "/app.ini");
    // Guards the comparison below: if the shipped file could not be read, an empty copy would
    // match it.
    ASSERT_FALSE(shipped.empty());
    ASSERT_TRUE(harness.Boot());
    // No frames are run before this. The normal run above, which does run frames, ends with the
    // window mode written to app.ini, and such a write could spoil the exact comparison.
    harness.Shutdown();
    EXPECT_EQ(harness.ReadSaveFile("app.ini"), shipped);

    // The player's copy changes; a second start must not overwrite it.
    {
        std::ofstream out(harness.SaveFolder() + "app.ini", std::ios::binary);
        out << "[SYSTEM]\nWindowed=1\nMine=1\n";
    }
    // The same harness is booted again, so the start finds the edited file in the same save
    // folder. The extra key "Mine" shows whether the player's own content survived.
    ASSERT_TRUE(harness.Boot());
    harness.Shutdown();
    EXPECT_EQ(harness.ReadSaveFile("app.ini"), "[SYSTEM]\nWindowed=1\nMine=1\n");
}

TEST(Startup, HtmlLogKeepsFiveEarlierRunsAcrossSevenStarts)
{
    CGameHarness harness;
    for (int run = 0; run < 7; ++run)
    {
        ASSERT_TRUE(harness.Boot());
        harness.Shutdown();
    }
    const std::string html = harness.HtmlLog();
    size_t count = 0;
    // Each run is counted by its "Computername: " entry. Searching again from one past a match
    // finds the next entry and not the same one.
    for (size_t at = html.find("Computername: "); at != std::string::npos;
         at = html.find("Computername: ", at + 1))
        ++count;
    // The last run plus the five before it. Of the seven starts, the first has been dropped.
    EXPECT_EQ(count, 6u);
}

TEST(Startup, DesktopNoLargerThanWindowForcesFullScreen)
{
    CGameHarness::SOptions options;
    // This size forces full screen, while the window policy tests get a window on a 1280 by 1024
    // desktop.
    options.desktopWidth = 1024;
    options.desktopHeight = 768;
    CGameHarness harness(options);
    ASSERT_TRUE(harness.Boot()); // the shipped ini asks for a window
    ASSERT_EQ(harness.m_boxes.size(), 1u);
    EXPECT_EQ(harness.m_boxes[0].text, "Your screen resolution is not supported for windowed game mode.\n"
                                       "Game will be automatically switched to full screen.");
    EXPECT_TRUE(harness.App()->IsFullScreen());
    EXPECT_TRUE(harness.App()->IsWindowTooLarge());
}

TEST(Startup, FailedEngineStartLogsTheErrorAndTearsDownCleanly)
{
    CGameHarness::SOptions options;
    options.beforeInit = [](GameApp* app) { app->m_screenWidth = 0; }; // no window can open
    CGameHarness harness(options);
    EXPECT_FALSE(harness.Boot());
    // Called although Boot failed, since the teardown after a failed start is what the log checks
    // look at.
    harness.Shutdown();
    const std::vector<std::string> lines = harness.EngineLogLines();
    ExpectInOrder(lines, {"ERORR: Error HGE creating.", "----HINT: StringManager is destroyed.",
                          "----HINT: EntityManager is destroyed (0).",
                          "----HINT: AudioManager is destroyed (0).", "----HINT: HGE is destroyed."});
    // The teardown line for HGE is expected above even though the line for its creation must be
    // missing.
    EXPECT_LT(FindLine(lines, "----HINT: HGE is created."), 0);
    EXPECT_NE(harness.HtmlLog().find("Error HGE creating."), std::string::npos);
}

TEST(Startup, TeardownCountsWhatWasLeaked)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    // Neither is handed to its manager, so both outlive the teardown.
    ZelvoFramework::CEntity* entity = new ZelvoFramework::CEntity();
    ZelvoFramework::CSoundTrack* track = new ZelvoFramework::CSoundTrack(
        "leak", platform::audio::OutputStreamPtr(), harness.App()->GetAudioManager());
    // Both objects have to be alive here: the managers report what is still registered when they
    // go, which gives the (1) in each line.
    harness.Shutdown();
    const std::vector<std::string> lines = harness.EngineLogLines();
    EXPECT_GE(FindLine(lines, "----HINT: EntityManager is destroyed (1)."), 0);
    EXPECT_GE(FindLine(lines, "----HINT: AudioManager is destroyed (1)."), 0);
    EXPECT_NE(harness.HtmlLog().find("EntityManager is destroyed: 1"), std::string::npos);
    // Freed by the test only after the shutdown; deleting either one earlier would take it out of
    // the count.
    delete track;
    delete entity;
}

// The engine object's settings that every run depends on: the save folder
// helpers, the ini defaults, the language file and the time scale.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <sys/resource.h>

#include "Framework/Core/Engine.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Entities/Entity.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/AudioManager.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Test/TestApi.h"
#include "TempFolder.h"

namespace
{
namespace test = platform::test;

TEST(SaveFolder, SpecialFolderPathsAreMadeLevelByLevel)
{
    CTempFolder home;
    const std::string data = home.DataHome(), documents = home.Path() + "/Documents";
    // Backslashes become slashes and the result ends in exactly one slash, whether or not the sub
    // path did: Vastmoor\Two gives Vastmoor/Two/ below the data folder. An empty sub path yields
    // no folder, not the base folder.
    const struct
    {
        int folder;
        const char* sub;
        std::string expected; // "" for no folder
    } cases[] = {
        {CSIDL_APPDATA, "Vastmoor\\Hollowmere\\release\\", data + "/Vastmoor/Hollowmere/release/"},
        {CSIDL_APPDATA, "Vastmoor\\Two", data + "/Vastmoor/Two/"},
        {CSIDL_LOCAL_APPDATA, "Vastmoor\\Local", data + "/Vastmoor/Local/"},
        {CSIDL_PERSONAL, "My Games\\Hollowmere", documents + "/My Games/Hollowmere/"},
        {CSIDL_APPDATA, "", ""},
        {CSIDL_PERSONAL, "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetSpecialFolderPath(c.folder, c.sub), c.expected) << c.folder << " " << c.sub;
        if (!c.expected.empty())
            EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
    // No home at all: no folder, and nothing made anywhere.
    unsetenv("HOME");
    // Both variables must go, since the data folder can come from this one or from a default below
    // HOME.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA, "Vastmoor\\Nowhere"), "");
}

TEST(SaveFolder, WritableProbeLeavesNothingBehind)
{
    CTempFolder home;
    const std::string folder = home.Path() + "/save/";
    std::filesystem::create_directories(folder);
    WriteFileBytes(home.Path() + "/file", "x");
    const struct
    {
        std::string folder;
        bool writable;
    } cases[] = {
        {folder, true},
        {home.Path() + "/missing/", false},
        {home.Path() + "/file/", false}, // a file, not a folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFolderWritable(c.folder), c.writable) << c.folder;

    // A write that fails (a full disk; here a file size limit of 0) is no writable folder.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit none = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    none.rlim_cur = 0;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error instead. The handler is therefore set before the limit drops
    // and put back only after the limit is restored.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    // The result is kept and checked later, because a failed expectation reported under the limit
    // could not be written to a file.
    const bool full = IsFolderWritable(folder);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(full);
    // Covers both probes of this folder, the one that succeeded and the one whose write failed.
    EXPECT_EQ(testkit::ListFolder(folder), std::vector<std::string>{});
}

// An engine object started in a game folder of its own, headless.
class EngineSettings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        m_oldCwd = buffer;
        std::filesystem::create_directories(m_game);
        std::filesystem::create_directories(m_save);
        // Relative paths such as data\Text\English.txt are resolved from the working directory, so
        // it has to be the game folder.
        ASSERT_EQ(chdir(m_game.c_str()), 0);
        WriteFileBytes(m_game + "data/Text/English.txt", "KEY=\"english\"\n");
        WriteFileBytes(m_game + "data/Text/German.txt", "KEY=\"german\"\n");
        // The reset comes first; the clock, audio backend and message box sink are then set on the
        // fresh state, and a test that resets again must repeat them.
        test::ResetAll();
        test::UseManualClock(0.02);
        test::SetAudioBackend(platform::audio::BACKEND_MEMORY);
        test::SetMessageBoxSink([](const platform::os::SMessageBoxRecord&) {});
        // The files above were written around the platform file layer, so anything it remembers
        // about these folders is dropped.
        platform::files::InvalidateCache();
    }
    void TearDown() override
    {
        test::ResetAll();
        // The tests' engines are local objects and already destroyed, so the global must not go on
        // pointing at one.
        g_engine = nullptr;
        // Leaves the temporary tree before m_home is destroyed, which happens after TearDown.
        EXPECT_EQ(chdir(m_oldCwd.c_str()), 0);
    }

    // Must stay ahead of m_game and m_save, whose initialisers use it.
    CTempFolder m_home;
    std::string m_game = m_home / "game/";
    std::string m_save = m_home / "save/";
    std::string m_oldCwd;
};

TEST_F(EngineSettings, IniValuesAndTheirDefaults)
{
    // SysCursor is the inverse of hideMouse. Language picks a key in [LANGUAGES] and counts as 0
    // when absent, so the last row loads German through key 0. A number without an entry, such as
    // 3 in the row before, falls back to English.
    const struct
    {
        const char* ini; // "" for no ini file at all
        bool windowed, hideMouse;
        float sound, music;
        const char* text;
    } cases[] = {
        {"", false, true, 1.0f, 0.8f, "english"},
        {"[SYSTEM]\n", false, true, 1.0f, 0.8f, "english"},
        {"[SYSTEM]\nWindowed=1\nSysCursor=1\nSoundVolume=0.25\nMusicVolume=0.5\n", true, false, 0.25f, 0.5f,
         "english"},
        {"[SYSTEM]\nWindowed=0\nSysCursor=0\n", false, true, 1.0f, 0.8f, "english"},
        {"[SYSTEM]\nLanguage=2\n[LANGUAGES]\n1=data\\Text\\English.txt\n2=data\\Text\\German.txt\n", false,
         true, 1.0f, 0.8f, "german"},
        {"[SYSTEM]\nLanguage=3\n[LANGUAGES]\n2=data\\Text\\German.txt\n", false, true, 1.0f, 0.8f, "english"},
        {"[LANGUAGES]\n0=data\\Text\\German.txt\n", false, true, 1.0f, 0.8f, "german"},
    };
    for (const auto& c : cases)
    {
        std::filesystem::remove(m_game + "app.ini");
        // The save folder is cleared of its ini as well, so no case can read settings left by an
        // earlier one.
        std::filesystem::remove(m_save + "app.ini");
        if (*c.ini)
            WriteFileBytes(m_game + "app.ini", c.ini);
        platform::files::InvalidateCache();
        test::ResetAll();
        test::UseManualClock(0.02);
        test::SetAudioBackend(platform::audio::BACKEND_MEMORY);
        test::SetMessageBoxSink([](const platform::os::SMessageBoxRecord&) {});
        {
            // The inner block destroys the engine before the global is cleared and before the next
            // case resets the platform.
            ZelvoFramework::CEngine engine;
            // Set before Init so that the engine works with the temporary save folder from the
            // start.
            engine.m_saveFolder = m_save;
            ASSERT_TRUE(engine.Init()) << c.ini;
            EXPECT_EQ(engine.GetHge()->System_GetState(HGE_WINDOWED), c.windowed) << c.ini;
            EXPECT_EQ(engine.GetHge()->System_GetState(HGE_HIDEMOUSE), c.hideMouse) << c.ini;
            ASSERT_NE(engine.GetAudioManager(), nullptr);
            EXPECT_FLOAT_EQ(engine.GetAudioManager()->GetSoundVolume(), c.sound) << c.ini;
            EXPECT_FLOAT_EQ(engine.GetAudioManager()->GetMusicVolume(), c.music) << c.ini;
            ASSERT_NE(engine.m_stringManager, nullptr);
            EXPECT_EQ(engine.m_stringManager->GetString("KEY"), c.text) << c.ini;
        }
        g_engine = nullptr;
    }
}

class CStepRecorder : public ZelvoFramework::CEntity
{
  public:
    void Update(float dt) override { steps.push_back(dt); }
    std::vector<float> steps;
};

class CScaledEngine : public ZelvoFramework::CEngine
{
  public:
    // Returning false lets the loop go on; the run is ended by the frame limit set in the test.
    bool Update(float dt) override
    {
        steps.push_back(dt);
        // Taken in the same call as dt, so entries with the same index in both lists belong to one
        // frame.
        engineSteps.push_back(m_hge->Timer_GetDelta());
        return false;
    }
    std::vector<float> steps, engineSteps;
};

TEST_F(EngineSettings, TimeScaleScalesWhatTheGameSeesButNotTheEnginesTimer)
{
    // An engine step of 0.02 must reach the game as 0.01 at scale 0.5 and as 0.04 at 2. At 0 the
    // game stands still while frames continue.
    for (const float scale : {1.0f, 0.5f, 2.0f, 0.0f})
    {
        test::ResetAll();
        test::UseManualClock(0.02);
        test::SetAudioBackend(platform::audio::BACKEND_MEMORY);
        test::SetMessageBoxSink([](const platform::os::SMessageBoxRecord&) {});
        {
            CScaledEngine engine;
            engine.m_saveFolder = m_save;
            engine.m_timeScale = scale;
            ASSERT_TRUE(engine.Init());
            CStepRecorder* entity = new CStepRecorder();
            engine.GetEntityManager()->AddEntity(entity);
            // Has to precede System_Start, which returns only when the loop ends.
            test::QuitAfterFrames(4);
            engine.GetHge()->System_Start();
            ASSERT_EQ(engine.steps.size(), engine.engineSteps.size());
            ASSERT_GE(engine.steps.size(), 3u);
            // Guards against an empty success: if all engine steps were 0, the comparison below
            // would hold for any scale.
            bool moved = false;
            for (size_t i = 0; i < engine.steps.size(); ++i)
            {
                EXPECT_FLOAT_EQ(engine.steps[i], engine.engineSteps[i] * scale) << "scale " << scale;
                moved = moved || engine.engineSteps[i] > 0;
            }
            EXPECT_TRUE(moved) << "the engine's own timer runs whatever the scale";
            // The entity sees the same scaled step (from its first update on).
            ASSERT_FALSE(entity->steps.empty());
            // Compares the last steps, not the whole lists, because the entity may get its first
            // update later than the engine.
            EXPECT_FLOAT_EQ(entity->steps.back(), engine.steps.back()) << "scale " << scale;
        }
        g_engine = nullptr;
    }
}
} // namespace

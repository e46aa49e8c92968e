/*
 * Runs the desktop and file helpers against a made-up program folder, documents folder and desktop
 * size, then looks at the files and registry values they leave. The plain tests check pure
 * decisions: which picture suffix fits a screen and which relative paths stay inside a folder. The
 * fixture tests follow those decisions into copying and recording. Program folder, desktop size
 * and file cache are shared by the process, so the fixture resets them after each test.
 */
#include "Framework/Core/SystemFunctions.h"
#include "Platform/Test/TestApi.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

#include "Framework/Core/Engine.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Os/Desktop.h"
#include "Platform/Os/Registry.h"
#include "TempFolder.h"

namespace
{
// A program folder and a documents folder inside a private HOME.
class SystemFunctionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        platform::test::SetProgramFolder(m_game);
        std::filesystem::create_directories(m_documents);
        WriteFileBytes(m_game + "data/Readme.txt", "first");
    }
    void TearDown() override
    {
        platform::test::SetProgramFolder("");
        platform::test::SetDesktopSize(0, 0);
        platform::files::InvalidateCache();
    }

    std::string RegistryValue(const std::string& name)
    {
        platform::os::CRegistryKey key("Control Panel\\Desktop");
        // Starts empty, and the screen saver test counts on a name that was never set reading as
        // an empty string.
        std::string value;
        key.GetString(name, value);
        return value;
    }

    CTempFolder m_folder;
    // Ends in a slash because the tests append names to it directly and expect GetExeDirectory to
    // return this exact text.
    std::string m_game = m_folder / "game/";
    std::string m_documents = m_folder / "Documents";
};
} // namespace

TEST(SystemFunctions, WallpaperSuffixByScreenShape)
{
    // Screens of 4:3 get the 800x600, 1024x768 or 1280x960 picture; the other shapes here get
    // 1280x800. So 1600x1200 falls back to 1280x960, while 1280x1024 is 5:4 and counts as another
    // shape.
    const struct
    {
        int w, h;
        const char* suffix;
    } cases[] = {
        {1024, 768, "-1024x768.bmp"},  {800, 600, "-800x600.bmp"},    {640, 480, "-800x600.bmp"},
        {1280, 960, "-1280x960.bmp"},  {1600, 1200, "-1280x960.bmp"}, {1280, 1024, "-1280x800.bmp"},
        {1920, 1080, "-1280x800.bmp"}, {1024, 600, "-1280x800.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WallpaperSuffix(c.w, c.h), c.suffix) << c.w << "x" << c.h;
}

TEST(SystemFunctions, ContainedRelativePaths)
{
    // Two dots are refused only as a whole path step; "..a" and "b.." are ordinary names.
    for (const char* good : {"a.txt", "data/x.bmp", "data\\sub\\x.bmp", "..a/b..", "dir/.hidden"})
        EXPECT_TRUE(IsContainedRelativePath(good)) << good;
    // Besides absolute and climbing paths, an empty path, a "." step, a trailing slash and a line
    // break are refused too.
    for (const char* bad : {"", "/etc/passwd", "\\x", "..\\x", "../x", "a/../../x", "a/./b", "a/", "a\nb"})
        EXPECT_FALSE(IsContainedRelativePath(bad)) << bad;
}

TEST_F(SystemFunctionsTest, MakeAbsolutePathPrefixesRelativePaths)
{
    EXPECT_EQ(GetExeDirectory(), m_game);
    const struct
    {
        const char* in;
        std::string out;
    } cases[] = {
        {"data\\x.xml", m_game + "data/x.xml"},
        {"data/x.xml", m_game + "data/x.xml"},
        {"/abs/a\\b.xml", "/abs/a/b.xml"},
        {"", m_game},
    };
    for (const auto& c : cases)
    {
        std::string path = c.in;
        MakeAbsolutePath(path);
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST_F(SystemFunctionsTest, DocumentsCopyReplacesAndRefusesEscapes)
{
    SaveResourceIntoMyDocumetsFolder("data\\Readme.txt", "Readme.txt");
    EXPECT_EQ(ReadFileBytes(m_documents + "/Readme.txt"), "first");

    WriteFileBytes(m_game + "data/Readme.txt", "second");
    // The file was changed behind the file layer's back, so what it remembers about the folder is
    // dropped before the next lookup.
    platform::files::InvalidateCache();
    SaveResourceIntoMyDocumetsFolder("data/readme.TXT", "Readme.txt"); // data names resolve without case
    EXPECT_EQ(ReadFileBytes(m_documents + "/Readme.txt"), "second");

    const std::string outside = m_folder / "escape.txt";
    WriteFileBytes(m_folder / "secret.txt", "secret");
    // The first two calls have a good source and a bad target; the next two have a bad source and
    // a good target. Each side is thus checked by itself.
    SaveResourceIntoMyDocumetsFolder("data/Readme.txt", "..\\escape.txt");
    SaveResourceIntoMyDocumetsFolder("data/Readme.txt", outside);
    SaveResourceIntoMyDocumetsFolder("../secret.txt", "stolen.txt");
    SaveResourceIntoMyDocumetsFolder(m_folder / "secret.txt", "stolen.txt");
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(m_documents + "/stolen.txt"));

    // A missing source changes nothing.
    SaveResourceIntoMyDocumetsFolder("data/none.txt", "Readme.txt");
    EXPECT_EQ(ReadFileBytes(m_documents + "/Readme.txt"), "second");
}

TEST_F(SystemFunctionsTest, WallpaperPicksTheFileForTheDesktop)
{
    WriteFileBytes(m_game + "data/wall-1280x800.bmp", "wide");
    WriteFileBytes(m_game + "data/wall-1024x768.bmp", "four by three");
    // The player's own picture of the same name is never touched.
    WriteFileBytes(m_folder / "Pictures/wall-1280x800.bmp", "the player's own");
    ZelvoFramework::CEngine engine;
    engine.m_saveFolder = m_folder / "save/";
    const std::string copy = m_folder / "save/Wallpaper/wall-1280x800.bmp";

    platform::test::SetDesktopSize(1920, 1080);
    SetSystemWallpaper("data\\wall");
    EXPECT_EQ(ReadFileBytes(copy), "wide");
    // The registry must name the copy in the save folder, not the picture in the game's data.
    EXPECT_EQ(RegistryValue("Wallpaper"), copy);
    EXPECT_EQ(ReadFileBytes(m_folder / "Pictures/wall-1280x800.bmp"), "the player's own");

    // No picture for this shape: nothing changes.
    platform::test::SetDesktopSize(1280, 960);
    // This desktop asks for "wall-1280x960.bmp", which was not written above, so the earlier value
    // has to stay.
    SetSystemWallpaper("data\\wall");
    EXPECT_EQ(RegistryValue("Wallpaper"), copy);
    g_engine = nullptr;

    // Without the game's folder there is nowhere of its own to put it.
    platform::test::SetDesktopSize(1024, 768);
    // The 1024x768 picture does exist, so only the missing engine can be what keeps the value
    // unchanged.
    SetSystemWallpaper("data\\wall");
    EXPECT_EQ(RegistryValue("Wallpaper"), copy);
}

// A copy cut short (here: a file size limit, as a full disk would) leaves the
// player's earlier copy whole, and no temporary file behind.
TEST_F(SystemFunctionsTest, AFailedDocumentsCopyLeavesTheOldFileWhole)
{
    SaveResourceIntoMyDocumetsFolder("data/Readme.txt", "Readme.txt");
    ASSERT_EQ(ReadFileBytes(m_documents + "/Readme.txt"), "first");
    // 64 KiB is well over the 1024 bytes allowed below, so the copy fails partway and not at its
    // start.
    WriteFileBytes(m_game + "data/Readme.txt", std::string(64 * 1024, 'x'));
    platform::files::InvalidateCache();

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 1024;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the copy can handle.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveResourceIntoMyDocumetsFolder("data/Readme.txt", "Readme.txt");
    // Put back before any check, since the limit holds for every file the process writes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadFileBytes(m_documents + "/Readme.txt"), "first");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_documents))
        left.push_back(entry.path().filename().string());
    // The full listing must be this one name, so a leftover temporary file would show up whatever
    // it is called.
    EXPECT_EQ(left, std::vector<std::string>{"Readme.txt"});
}

TEST_F(SystemFunctionsTest, ScreenSaverIsRecordedOnlyWhenTheFileExists)
{
    SetSystemScreenSaver("data/missing.scr");
    EXPECT_EQ(RegistryValue("SCRNSAVE.EXE"), "");

    WriteFileBytes(m_game + "data/Saver.scr", "saver");
    platform::files::InvalidateCache();
    SetSystemScreenSaver("data\\Saver.scr");
    const std::string recorded = RegistryValue("SCRNSAVE.EXE");
    EXPECT_FALSE(recorded.empty());
    // Asks whether both paths lead to the same file, so the recorded spelling may differ from the
    // one built here.
    EXPECT_TRUE(std::filesystem::equivalent(recorded, m_game + "data/Saver.scr"));
}

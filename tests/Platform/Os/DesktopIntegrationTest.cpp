/*
 * Tests the per-user folders, the wallpaper and the screen saver on real files below the temporary
 * root. Every test starts with emptied user folders and a small game folder, calls one of the
 * functions, then looks at the disk and at the values recorded in the registry store. Paths are
 * given in the game's style, with backslashes or the wrong case, and have to come out as real
 * paths.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

#include "OsTestEnvironment.h"
#include "Platform/Os/Registry.h"
#include "Platform/Os/ScreenSaver.h"
#include "Platform/Os/UserFolders.h"
#include "Platform/Os/Wallpaper.h"

using namespace platform::os;

class DesktopIntegrationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come first: the game folder lies below home, which the reset deletes.
        ostest::ResetUserFolders();
        m_game = ostest::TempRoot() + "/home/Game";
        ::mkdir(m_game.c_str(), 0700);
        ::mkdir((m_game + "/Data").c_str(), 0700);
    }

    std::string Recorded(const char* name)
    {
        CRegistryKey key;
        std::string value;
        if (!key.Open("Control Panel\\Desktop", false) || !key.GetString(name, value))
            return "<none>";
        return value;
    }

    std::string m_game;
};

TEST_F(DesktopIntegrationTest, AppDataFolderCreatesEveryLevel)
{
    const std::string data = ostest::TempRoot() + "/data";
    // Either slash separates levels, repeated ones count once, and the result ends in exactly one
    // slash, even for an empty sub path.
    struct
    {
        const char* sub;
        std::string expected;
    } cases[] = {
        {"Vastmoor\\Hollowmere\\release\\", data + "/Vastmoor/Hollowmere/release/"},
        {"Vastmoor/Two", data + "/Vastmoor/Two/"},
        {"a\\\\b//c", data + "/a/b/c/"},
        {"", data + "/"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetAppDataFolderCreated(c.sub), c.expected) << c.sub;
        EXPECT_TRUE(ostest::IsFolder(c.expected)) << c.expected;
    }
    // Followed literally, the two parent steps would lead from data/Vastmoor up to the temporary
    // root, which is where the next check looks. The path is refused as a whole and gives an empty
    // string.
    EXPECT_EQ(GetAppDataFolderCreated("Vastmoor\\..\\..\\escape"), "");
    EXPECT_FALSE(ostest::Exists(ostest::TempRoot() + "/escape"));

    // A missing data home folder is made too, with its parents.
    ::setenv("XDG_DATA_HOME", (ostest::TempRoot() + "/home/deep/share").c_str(), 1);
    EXPECT_EQ(GetAppDataFolderCreated("V\\H"), ostest::TempRoot() + "/home/deep/share/V/H/");
    ::unsetenv("XDG_DATA_HOME");
    // Copied before the variable is removed, because the pointer from getenv need not stay valid
    // after that.
    const std::string home = std::getenv("HOME");
    ::unsetenv("HOME");
    // With neither variable set there is no base folder, so the result is empty rather than a
    // relative path.
    EXPECT_EQ(GetAppDataFolderCreated("V\\H"), "");
    ::setenv("HOME", home.c_str(), 1);
}

TEST_F(DesktopIntegrationTest, WallpaperIsCopiedIntoTheGamesOwnFolderAndRecorded)
{
    // The length of 11 is given because the text holds a zero byte, at which a plain literal would
    // end; the copy has to be exact for binary data.
    const std::string picture = std::string("BM\0\1picture", 11);
    ASSERT_TRUE(ostest::WriteText(m_game + "/Data/Wall-1024x768.bmp", picture));
    const std::string own = ostest::TempRoot() + "/data/Game/Wallpaper";

    SWallpaperResult result;
    // Names from the game may differ in case from the files.
    ASSERT_TRUE(ApplyWallpaper(m_game + "/data/WALL-1024x768.bmp", own + "/", &result));
    // The copy is named as the file is on disk, not as it was asked for, and the trailing slash of
    // the target is not doubled.
    EXPECT_EQ(result.copyPath, own + "/Wall-1024x768.bmp");
    // Without a desktop session the picture is still copied and recorded; only this flag tells
    // that no desktop took it.
    EXPECT_FALSE(result.appliedToDesktop);
    EXPECT_EQ(ostest::ReadText(result.copyPath), picture);
    EXPECT_EQ(Recorded("Wallpaper"), result.copyPath);
    EXPECT_FALSE(ostest::Exists(ostest::TempRoot() + "/home/Pictures"));

    // Applying the copy itself must not truncate it.
    ASSERT_TRUE(ApplyWallpaper(result.copyPath, own, &result));
    EXPECT_EQ(ostest::ReadText(result.copyPath), picture);
}

TEST_F(DesktopIntegrationTest, WallpaperNeverWritesOverAUserPicture)
{
    ASSERT_TRUE(ostest::WriteText(m_game + "/wall-1024x768.bmp", "BM game"));
    // Sets a pictures folder other than the default. Both get a file with the wallpaper's name, so
    // a copy into either would show.
    ASSERT_TRUE(ostest::WriteText(ostest::TempRoot() + "/config/user-dirs.dirs",
                                  "XDG_PICTURES_DIR=\"$HOME/My Pictures\"\n"));
    for (const std::string& pictures :
         {ostest::TempRoot() + "/home/Pictures", ostest::TempRoot() + "/home/My Pictures"})
        ASSERT_TRUE(ostest::WriteText(pictures + "/wall-1024x768.bmp", "the player's own"));
    SWallpaperResult result;
    ASSERT_TRUE(ApplyWallpaper(m_game + "/wall-1024x768.bmp", ostest::TempRoot() + "/data/Game", &result));
    EXPECT_EQ(result.copyPath, ostest::TempRoot() + "/data/Game/wall-1024x768.bmp");
    EXPECT_EQ(ostest::ReadText(result.copyPath), "BM game");
    for (const std::string& pictures :
         {ostest::TempRoot() + "/home/Pictures", ostest::TempRoot() + "/home/My Pictures"})
        EXPECT_EQ(ostest::ReadText(pictures + "/wall-1024x768.bmp"), "the player's own") << pictures;
}

TEST_F(DesktopIntegrationTest, MissingWallpaperOrScreenSaverDoesNothing)
{
    EXPECT_FALSE(ApplyWallpaper(m_game + "/Data/none-1280x800.bmp", ostest::TempRoot() + "/data/Game"));
    EXPECT_FALSE(ApplyWallpaper(m_game + "/Data", ostest::TempRoot() + "/data/Game"))
        << "a folder is no picture";
    // The source is checked before the target folder is made, so a failure leaves no empty folder
    // behind.
    EXPECT_FALSE(ostest::Exists(ostest::TempRoot() + "/data/Game"));
    EXPECT_FALSE(InstallScreenSaver(m_game + "/Data/none.scr"));
    EXPECT_FALSE(InstallScreenSaver(""));
    EXPECT_FALSE(ostest::Exists(ostest::TempRoot() + "/home/Pictures"));
    // Nothing was recorded either: not even an empty store was created.
    EXPECT_FALSE(ostest::Exists(CRegistryKey::StoreFile()));
}

TEST_F(DesktopIntegrationTest, ScreenSaverRecordsTheRealPath)
{
    ASSERT_TRUE(ostest::WriteText(m_game + "/Data/Saver.scr", "MZ"));
    ASSERT_EQ(::symlink((m_game + "/Data").c_str(), (m_game + "/link").c_str()), 0);
    // The expected path is resolved too, since the temporary root may itself lie behind a link.
    // With a null buffer realpath allocates the result, which is freed below once copied.
    char* real = ::realpath((m_game + "/Data/Saver.scr").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string expected = real;
    std::free(real);

    // Differs from the real file in two ways, the linked folder and the case of the name; the
    // recorded path has to have both resolved.
    ASSERT_TRUE(InstallScreenSaver(m_game + "/link/saver.SCR"));
    EXPECT_EQ(Recorded("SCRNSAVE.EXE"), expected);
}

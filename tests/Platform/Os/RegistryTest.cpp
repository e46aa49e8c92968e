/*
 * Tests the registry replacement, which keeps keys as sections and values as lines in one text
 * file. Most tests write through one CRegistryKey and read through another, or look at the raw
 * file, so that what counts is what reached the disk. The fixture empties the user folders before
 * each test, so each begins without a store.
 */
#include "Platform/Os/Registry.h"

#include <dirent.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "OsTestEnvironment.h"

using platform::os::CRegistryKey;

class RegistryTest : public ::testing::Test
{
  protected:
    void SetUp() override { ostest::ResetUserFolders(); }
    // Spells the path out by itself, so that CRegistryKey::StoreFile can be checked against it.
    std::string StoreFile() const { return ostest::TempRoot() + "/data/registry.ini"; }
};

TEST_F(RegistryTest, ValuesPersistAcrossKeysAndIgnoreCase)
{
    EXPECT_EQ(CRegistryKey::StoreFile(), StoreFile());
    {
        // The constructor creates a missing key, which WasCreated reports. The block ends this
        // object's life before the values are read through another.
        CRegistryKey key("Control Panel\\Desktop");
        ASSERT_TRUE(key.IsOpen());
        EXPECT_TRUE(key.WasCreated());
        EXPECT_TRUE(key.SetString("Wallpaper", "/home/a.bmp"));
        EXPECT_TRUE(key.SetString("wallpaper", "/home/b.bmp")) << "same value, other case: replaced";
        EXPECT_TRUE(key.SetString("Other", "1"));
    }
    CRegistryKey again;
    // False means do not create: the open succeeds only because the key exists, found here
    // although the case differs.
    ASSERT_TRUE(again.Open("control panel\\DESKTOP", false));
    EXPECT_FALSE(again.WasCreated());
    std::string value;
    ASSERT_TRUE(again.GetString("WALLPAPER", value));
    EXPECT_EQ(value, "/home/b.bmp");
    ASSERT_TRUE(again.GetString("Other", value));
    EXPECT_EQ(value, "1");
    EXPECT_FALSE(again.GetString("Missing", value));

    CRegistryKey other("Software\\Vastmoor");
    ASSERT_TRUE(other.IsOpen());
    EXPECT_FALSE(other.GetString("Wallpaper", value)) << "keys do not share values";
}

TEST_F(RegistryTest, MissingKeyAndClosedKeyRefuseEverything)
{
    CRegistryKey key;
    EXPECT_FALSE(key.Open("Control Panel\\Nothing", false));
    EXPECT_FALSE(key.IsOpen());
    std::string value = "untouched";
    EXPECT_FALSE(key.SetString("a", "b"));
    EXPECT_FALSE(key.GetString("a", value));
    // A failed read leaves the output string as it was.
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(ostest::Exists(StoreFile())) << "a failed open writes nothing";
    EXPECT_FALSE(key.Open("", true)) << "an empty key path is no key";

    ASSERT_TRUE(key.Open("Control Panel\\Desktop", true));
    // A closed key refuses writes just like one that was never opened.
    key.Close();
    EXPECT_FALSE(key.SetString("a", "b"));
}

TEST_F(RegistryTest, HostileNamesAndValuesCannotCorruptTheStore)
{
    // Each string holds something a line-based format could trip over: line ends, the separator,
    // section headers, comment marks, outer spaces, a zero byte, bytes above 7F, or text that
    // already looks like an escape. The one with the zero byte needs its length of 10, or it would
    // stop after nul.
    const std::string tricky[] = {"line1\nline2",
                                  "a=b",
                                  "=",
                                  "[Control Panel\\Desktop]",
                                  "\n[Evil]\nWallpaper=/etc/passwd",
                                  "back\\slash\\n",
                                  "\r\n",
                                  "",
                                  " padded ",
                                  ";comment",
                                  "#hash",
                                  std::string("nul\0inside", 10),
                                  "\xE9\x80\xFF",
                                  "\\x41"};
    {
        CRegistryKey key("Control Panel\\Desktop");
        int i = 0;
        for (const std::string& v : tricky)
        {
            ASSERT_TRUE(key.SetString("v" + std::to_string(i), v));
            // Names get the same treatment as values: this one holds both a separator and a line
            // end followed by a header.
            ASSERT_TRUE(key.SetString("name=" + std::to_string(i) + "\n[x]", v));
            ++i;
        }
        // Written beside the value that contains a Wallpaper line of its own; only this one may be
        // found under that name later.
        ASSERT_TRUE(key.SetString("Wallpaper", "/home/real.bmp"));
    }
    CRegistryKey key;
    ASSERT_TRUE(key.Open("Control Panel\\Desktop", false));
    int i = 0;
    for (const std::string& v : tricky)
    {
        std::string got;
        ASSERT_TRUE(key.GetString("v" + std::to_string(i), got)) << i;
        EXPECT_EQ(got, v) << i;
        ASSERT_TRUE(key.GetString("name=" + std::to_string(i) + "\n[x]", got)) << i;
        EXPECT_EQ(got, v) << i;
        ++i;
    }
    std::string wallpaper;
    ASSERT_TRUE(key.GetString("Wallpaper", wallpaper));
    EXPECT_EQ(wallpaper, "/home/real.bmp");
    EXPECT_FALSE(CRegistryKey().Open("Evil", false)) << "a value cannot start a section";

    // One line per section header and value: nothing spilled into new lines.
    const std::string text = ostest::ReadText(StoreFile());
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    // The 14 strings are stored under two names each, so the file has 1 header, 28 values and the
    // Wallpaper line, 30 lines in all. One line end written unescaped would raise the count.
    EXPECT_EQ(lines, 1 + 2 * (sizeof(tricky) / sizeof(tricky[0])) + 1);
}

TEST_F(RegistryTest, LinesItCannotReadAreKeptAndNoTemporaryFileStays)
{
    // The header spells its backslash as \x5C, so the open below succeeds only if escapes in
    // section names are decoded. Around it stand lines that are neither header nor value.
    ASSERT_TRUE(ostest::WriteText(StoreFile(), "stray line\n[Control Panel\\x5CDesktop]\nno separator here\n"
                                               "Known=old\r\n\n[Other]\nx=1\n"));
    CRegistryKey key;
    ASSERT_TRUE(key.Open("Control Panel\\Desktop", false));
    std::string value;
    ASSERT_TRUE(key.GetString("Known", value));
    EXPECT_EQ(value, "old") << "CR LF line ends are read too";
    // Changing one value writes the file anew, which is when lines that were not understood could
    // get lost.
    EXPECT_TRUE(key.SetString("Known", "new"));

    const std::string text = ostest::ReadText(StoreFile());
    EXPECT_NE(text.find("stray line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("no separator here\n"), std::string::npos) << text;
    // The changed line ends in a plain LF although the old one had CR LF.
    EXPECT_NE(text.find("Known=new\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Other]\nx=1\n"), std::string::npos) << text;

    DIR* dir = opendir((ostest::TempRoot() + "/data").c_str());
    ASSERT_NE(dir, nullptr);
    int entries = 0;
    // readdir also lists the folder itself and its parent, which the test for a leading dot leaves
    // out.
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.')
            ++entries;
    closedir(dir);
    EXPECT_EQ(entries, 1) << "only registry.ini: the temporary file was renamed";
}

TEST_F(RegistryTest, NoDataHomeMeansNoStore)
{
    // Both values are copied before the variables are removed, so that they can be put back
    // afterwards.
    const std::string home = std::getenv("HOME");
    const std::string data = std::getenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    CRegistryKey key;
    const bool opened = key.Open("Control Panel\\Desktop", true);
    const std::string file = CRegistryKey::StoreFile();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Even with the create flag the open fails, as there is no folder to hold a store, and the
    // store path is empty.
    EXPECT_FALSE(opened);
    EXPECT_EQ(file, "");
}

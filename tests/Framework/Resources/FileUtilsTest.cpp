/*
 * Tables of inputs and expected results pin down how paths are split and how text becomes an int,
 * while a fixture built on CResourceTest checks file lookup against real entries in its folder.
 * Table rows use EXPECT and print their input, so one bad row does not hide the others.
 */
#include "Framework/Core/FileUtils.h"

#include <climits>

#include "ResourceTestSupport.h"

TEST(FileUtilsTest, SplitsPathsAtEitherSeparator)
{
    const struct
    {
        const char* path;
        const char* directory;
        const char* baseName;
        const char* extension;
    } cases[] = {
        {"a/b.c/d", "a/b.c", "d", ""}, // a dot in the folder part is no extension
        {"x.rgb.jpg", "", "x.rgb", "jpg"},
        {"a\\b.png", "a", "b", "png"},
        {"data\\Tex/pic.tga", "data\\Tex", "pic", "tga"},
        {"noext", "", "noext", ""},
        {"dir/", "dir", "", ""},
        {"d.x/", "d.x", "", ""},
        {"/top.png", "", "top", "png"},
        {".hidden", "", "", "hidden"},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
    {
        // The parts drop the separator and the dot, so they cannot rebuild the path: "/top.png"
        // and "top.png" would both have an empty directory.
        EXPECT_EQ(GetFileDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(GetFileBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
    }
}

TEST(FileUtilsTest, StringToIntReadsLikeAStreamExtraction)
{
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+5", 5},
        {"\t\n8", 8},
        {"007", 7},
        {"abc", 0},
        {"", 0},
        {"- 3", 0},
        {"3.9", 3},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // Out-of-range text saturates at INT_MAX or INT_MIN, and a sign must touch its digits, so "-
    // 3" gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
}

class FileExistsTest : public restest::CResourceTest
{
};

TEST_F(FileExistsTest, OnlyRegularFilesCountWhateverTheSeparatorOrCase)
{
    restest::WriteBytes(Path("Some File.TXT"), "x");
    std::filesystem::create_directory(Path("folder.png"));

    EXPECT_TRUE(FileExists(Path("Some File.TXT")));
    EXPECT_TRUE(FileExists(Path("some file.txt")));
    // The file system treats a backslash as an ordinary name character, so this passes only if
    // FileExists converts it.
    EXPECT_TRUE(FileExists(m_dir + "\\Some File.TXT"));
    EXPECT_FALSE(FileExists(Path("folder.png")));
    EXPECT_FALSE(FileExists(m_dir));
    EXPECT_FALSE(FileExists(Path("missing.txt")));
    EXPECT_FALSE(FileExists(""));
}

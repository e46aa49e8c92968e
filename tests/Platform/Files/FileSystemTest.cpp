/*
 * Runs the file functions on real files and folders: reading finds a name in another letter case
 * or with backslashes, while writing uses the exact name asked for. Each fixture test has its own
 * CTempFolder and first drops the cache of folder listings, so nothing carries over from the test
 * before. Tests prepare files through m_temp, call the functions with paths relative to that
 * folder, and check the result through m_temp or by resolving the name again. This needs the
 * working directory to be the temporary folder, so a test that changes it must change it back.
 */
#include "Platform/Files/FileSystem.h"
#include "Platform/Test/TestApi.h"

#include "TempFolder.h"

#include <atomic>
#include <regex>
#include <thread>

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace platform::files;

namespace
{
// Reads to the end and appends by length, so NUL bytes are kept. The caller still has to close the
// stream.
std::string ReadStream(FILE* f)
{
    std::string out;
    char block[1000];
    size_t got;
    while ((got = fread(block, 1, sizeof block, f)) > 0)
        out.append(block, got);
    return out;
}

class FileSystemTest : public ::testing::Test
{
  protected:
    void SetUp() override { InvalidateCache(); }
    // Sorted, because readdir gives no fixed order. Names starting with a dot are left out, which
    // drops "." and ".."; a folder that cannot be opened gives an empty list.
    std::vector<std::string> Entries(const std::string& folder = "") const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_temp.Native(folder.empty() ? "." : folder).c_str()))
        {
            while (struct dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    CTempFolder m_temp;
};
} // namespace

// A FIFO, a folder or a device is never opened for reading: it reads like a
// missing file, at once (a FIFO would otherwise block until a writer came).
TEST_F(FileSystemTest, OnlyRegularFilesAreRead)
{
    m_temp.Dir("data");
    ASSERT_EQ(mkfifo(m_temp.Native("data/users.xml").c_str(), 0600), 0);
    // A marker value: the failed reads below must leave the caller's buffer as it was.
    std::vector<unsigned char> bytes{1};
    struct Case
    {
        // The FIFO by its exact name and by a differently cased one, then a folder and a device.
        const char* path;
    } cases[] = {{"data/users.xml"}, {"DATA/Users.XML"}, {"data"}, {"/dev/null"}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(ReadWholeFile(c.path, bytes)) << c.path;
        EXPECT_FALSE(ReadWholeFileExact(c.path, bytes)) << c.path;
        EXPECT_EQ(OpenFile(c.path, "rb"), nullptr) << c.path;
        EXPECT_EQ(OpenFile(c.path, "rt"), nullptr) << c.path;
        // Checked separately because Linux opens a FIFO for reading and writing without blocking,
        // so this mode would succeed if only a blocking open were avoided.
        EXPECT_EQ(OpenFile(c.path, "r+b"), nullptr) << c.path;
        EXPECT_FALSE(FileExists(c.path)) << c.path;
        EXPECT_FALSE(CopyFile(c.path, "copy")) << c.path;
    }
    EXPECT_EQ(bytes, std::vector<unsigned char>{1});
    // EntryExists answers for an entry of any kind, while FileExists refused the same FIFO above.
    EXPECT_TRUE(EntryExists("data/users.xml"));

    m_temp.Write("data/plain.xml", "x");
    EXPECT_TRUE(ReadWholeFileExact("data/plain.xml", bytes));
    EXPECT_FALSE(ReadWholeFileExact("data/Plain.xml", bytes)); // exact: no case resolution
    EXPECT_TRUE(ReadWholeFile("data/Plain.xml", bytes));
}

TEST_F(FileSystemTest, ReplaceFileWritesWholeFilesAndLeavesNoTemporary)
{
    m_temp.Write("state.xml", "old");
    ASSERT_TRUE(ReplaceFile("state.xml", "new", 3));
    EXPECT_EQ(m_temp.Read("state.xml"), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"state.xml"});

    // Two temporaries for one target never share a name; only a commit replaces it.
    const std::string a = WriteTemporary("state.xml", "A", 1);
    // Written while the first temporary still exists. Only this one is committed; the first stays
    // and later plays the part of a crash's leftover.
    const std::string b = WriteTemporary("state.xml", "B", 1);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    // The suffix is six letters or digits after ".tmp-", the form by which the cleanup below knows
    // its own files.
    EXPECT_TRUE(std::regex_match(a, std::regex(".*/?state\\.xml\\.tmp-[A-Za-z0-9]{6}"))) << a;
    EXPECT_EQ(m_temp.Read("state.xml"), "new");
    EXPECT_TRUE(CommitTemporary(b, "state.xml"));
    EXPECT_EQ(m_temp.Read("state.xml"), "B");

    // A target that cannot be replaced (a folder) keeps everything and drops the temporary.
    m_temp.Dir("taken.xml");
    EXPECT_FALSE(ReplaceFile("taken.xml", "x", 1));
    // Nowhere to write: nothing is made.
    EXPECT_EQ(WriteTemporary("nofolder/x.xml", "x", 1), "");

    // What a crash leaves behind is removed; other files stay.
    m_temp.Write("users.xml.tmp", "legacy");
    // One character after ".tmp-" instead of six, so it does not count as a temporary. The folder
    // made below has a fitting name but is not a file.
    m_temp.Write("keep.tmp-1", "not ours");
    m_temp.Write("keep.tmpfile", "not ours");
    m_temp.Dir("dir.tmp-abcdef");
    // The count also proves that the failed ReplaceFile on the folder removed its own temporary:
    // otherwise it would be 3.
    EXPECT_EQ(RemoveLeftoverTemporaries(m_temp.Path()), 2); // a and users.xml.tmp
    EXPECT_EQ(Entries(), (std::vector<std::string>{"dir.tmp-abcdef", "keep.tmp-1", "keep.tmpfile",
                                                   "state.xml", "taken.xml"}));
}

TEST_F(FileSystemTest, MoveAsideNeverReplacesAFile)
{
    m_temp.Write("users.xml", "damaged 1");
    const std::string first = MoveAside("users.xml", "damaged");
    // The new name is the old one with the reason, the date in eight digits and the time in six.
    EXPECT_TRUE(std::regex_match(first, std::regex("users\\.xml\\.damaged-\\d{8}-\\d{6}"))) << first;
    m_temp.Write("users.xml", "damaged 2");
    std::string second = MoveAside("users.xml", "damaged");
    // Within the same second the name is taken: a number is added.
    if (second.size() == first.size())
        SUCCEED() << "the clock moved on";
    else
        EXPECT_TRUE(std::regex_match(second, std::regex("users\\.xml\\.damaged-\\d{8}-\\d{6}-2"))) << second;
    EXPECT_EQ(m_temp.Read(first), "damaged 1");
    EXPECT_EQ(m_temp.Read(second), "damaged 2");
    EXPECT_FALSE(EntryExists("users.xml"));
    EXPECT_EQ(MoveAside("users.xml", "damaged"), ""); // nothing there

    // Removing a file that does not exist counts as success.
    EXPECT_TRUE(RemoveFile("gone.xml"));
    m_temp.Write("Kit_state.xml", "k");
    EXPECT_TRUE(RemoveFile("kit_state.xml")); // exact: the other name is untouched
    EXPECT_EQ(m_temp.Read("Kit_state.xml"), "k");
}

// These functions work on the text alone, so no fixture and no files are needed.
TEST(PathText, NormalizeAndAbsolute)
{
    EXPECT_EQ(NormalizePath("data\\Lua\\\\GameInit.lua"), "data/Lua/GameInit.lua");
    // A run of separators becomes one slash even when both kinds are mixed, and a slash at the end
    // is kept.
    EXPECT_EQ(NormalizePath("a//b\\/c/"), "a/b/c/");
    EXPECT_EQ(NormalizePath("\\\\x"), "/x");
    EXPECT_EQ(NormalizePath(""), "");
    // The separators change but the letter case stays, as a write must not be led to another name.
    EXPECT_EQ(WritePath("Save\\Profile_State.XML"), "Save/Profile_State.XML");
    EXPECT_TRUE(IsAbsolutePath("/tmp"));
    // A drive letter has no meaning here: only a leading slash makes a path absolute.
    EXPECT_FALSE(IsAbsolutePath("C:tmp"));
    EXPECT_FALSE(IsAbsolutePath("data/x"));
    EXPECT_FALSE(IsAbsolutePath(""));
}

TEST_F(FileSystemTest, WindowsStyleNameOpensDifferentlyCasedFile)
{
    m_temp.Dir("data");
    m_temp.Dir("data/lua");
    m_temp.Write("data/lua/gameinit.lua", "print('hi')");

    EXPECT_EQ(ResolvePath("data\\Lua\\GameInit.lua"), "data/lua/gameinit.lua");
    EXPECT_EQ(ResolvePath("DATA//LUA\\\\GAMEINIT.LUA"), "data/lua/gameinit.lua");
    // The leading "./" and the slash at the end survive; only the names between them are matched.
    EXPECT_EQ(ResolvePath("./Data/Lua/"), "./data/lua/");
    EXPECT_TRUE(FileExists("data\\Lua\\GameInit.lua"));
    EXPECT_FALSE(FolderExists("data\\Lua\\GameInit.lua"));
    EXPECT_TRUE(FolderExists("Data\\LUA"));
    EXPECT_FALSE(FileExists("Data\\LUA"));

    FILE* f = OpenFile("data\\Lua\\GameInit.lua", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadStream(f), "print('hi')");
    fclose(f);

    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadWholeFile("Data/Lua/GAMEINIT.lua", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "print('hi')");

    // Absolute paths resolve the same way below the root.
    EXPECT_EQ(ResolvePath(m_temp.Path() + "\\DATA\\lua\\GameInit.Lua"),
              m_temp.Path() + "/data/lua/gameinit.lua");
}

TEST_F(FileSystemTest, ExactCaseWinsElseFirstInByteOrder)
{
    // Needs a file system that tells letter case apart; otherwise both writes would hit one file.
    m_temp.Write("A.txt", "upper");
    m_temp.Write("a.txt", "lower");
    m_temp.Dir("Sub");
    m_temp.Dir("sub");
    // The file exists only in "sub", so the last check shows that the search does not go back to
    // try a second folder.
    m_temp.Write("sub/x.txt", "");

    EXPECT_EQ(ResolvePath("A.txt"), "A.txt");
    EXPECT_EQ(ResolvePath("a.txt"), "a.txt");
    EXPECT_EQ(ResolvePath("a.TXT"), "A.txt"); // 'A' sorts before 'a'
    // An exact component wins even when the full path needs folding later.
    EXPECT_EQ(ResolvePath("sub/X.TXT"), "sub/x.txt");
    // First match in byte order is "Sub", which lacks the file: no match.
    EXPECT_EQ(ResolvePath("SUB/x.txt"), "");
}

TEST_F(FileSystemTest, MissingGivesEmpty)
{
    m_temp.Dir("data");
    m_temp.Write("data/file.txt", "x");
    // Includes a file used as a folder, an empty name, and a name that only begins like an
    // existing file.
    for (const char* name : {"missing.txt", "data/missing.txt", "nodir/file.txt", "data/file.txt/more", "",
                             "data\\file.txt.bak"})
        EXPECT_EQ(ResolvePath(name), "") << name;
    EXPECT_EQ(OpenFile("Data/Missing.txt", "rb"), nullptr);
    std::vector<unsigned char> keep = {1, 2, 3};
    EXPECT_FALSE(ReadWholeFile("data/missing.txt", keep));
    EXPECT_FALSE(ReadWholeFile("data", keep));
    // Neither the absent file nor the folder changed the caller's buffer.
    EXPECT_EQ(keep, (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(FileSystemTest, WritesGoExactlyWhereAsked)
{
    m_temp.Dir("save");
    // No folding onto "save" and no parent created.
    EXPECT_FALSE(WriteWholeFile("Save\\Profile_State.xml", "x", 1));
    EXPECT_FALSE(m_temp.Exists("Save"));
    EXPECT_FALSE(m_temp.Exists("save/Profile_State.xml"));

    ASSERT_TRUE(CreateFolder("Save\\"));
    EXPECT_TRUE(CreateFolder("Save"));      // existing is no error
    // "Deep" does not exist, and only the last part of a path is ever created.
    EXPECT_FALSE(CreateFolder("Deep\\Er")); // parents are not created
    // Now "Save" and "save" both exist, and the file must go into the one spelled as asked.
    ASSERT_TRUE(WriteWholeFile("Save\\\\Profile_State.xml", "<x/>", 4));
    EXPECT_EQ(m_temp.Read("Save/Profile_State.xml"), "<x/>");
    EXPECT_FALSE(m_temp.Exists("save/Profile_State.xml"));

    FILE* f = OpenFile("save\\Other.TXT", "w");
    ASSERT_NE(f, nullptr);
    fputs("o", f);
    fclose(f);
    EXPECT_EQ(m_temp.Read("save/Other.TXT"), "o");

    m_temp.Write("plain", "");
    EXPECT_FALSE(CreateFolder("plain")); // a file is in the way
}

TEST_F(FileSystemTest, OwnWritesInvalidateTheCache)
{
    m_temp.Dir("d");
    // Asking before the file exists is the point: the cached listing lacks it, so the same
    // question after the write succeeds only if the write dropped that listing.
    EXPECT_EQ(ResolvePath("D/NEW.txt"), ""); // lists "d" into the cache
    ASSERT_TRUE(WriteWholeFile("d/New.txt", "1", 1));
    EXPECT_EQ(ResolvePath("D/NEW.txt"), "d/New.txt");

    ASSERT_TRUE(CreateFolder("d/Sub"));
    EXPECT_EQ(ResolvePath("d/sub"), "d/Sub");

    // Opening for append creates the file, so this too must drop the listing, although nothing is
    // written.
    FILE* f = OpenFile("d/Sub/Log.txt", "a");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(ResolvePath("D/SUB/log.TXT"), "d/Sub/Log.txt");

    // The source is found in another case; the target is taken as spelled.
    ASSERT_TRUE(CopyFile("D/new.TXT", "d/Sub/Copy.txt"));
    EXPECT_EQ(ResolvePath("d/sub/COPY.txt"), "d/Sub/Copy.txt");
}

TEST_F(FileSystemTest, CacheFollowsTheWorkingDirectory)
{
    m_temp.Dir("one");
    m_temp.Dir("two");
    m_temp.Write("one/File.txt", "1");
    m_temp.Write("two/file.TXT", "2");
    // Both folders are listed under the same relative name. A cache that ignored the change of
    // directory would answer "File.txt" in the second folder too.
    ASSERT_EQ(chdir("one"), 0);
    EXPECT_EQ(ResolvePath("FILE.txt"), "File.txt");
    ASSERT_EQ(chdir("../two"), 0);
    EXPECT_EQ(ResolvePath("FILE.txt"), "file.TXT");
    // Back to the temporary folder, on which relative paths depend.
    ASSERT_EQ(chdir(".."), 0);
}

TEST_F(FileSystemTest, TextModeRoundTrip)
{
    FILE* f = OpenFile("t.txt", "wt");
    ASSERT_NE(f, nullptr);
    fputs("one\ntwo\n\nthree", f);
    fprintf(f, "%d\n", 4);
    ASSERT_EQ(fclose(f), 0);
    // Read after fclose, when all output has been flushed: each line feed, also the one from
    // fprintf, became CR LF.
    EXPECT_EQ(m_temp.Read("t.txt"), "one\r\ntwo\r\n\r\nthree4\r\n");

    f = OpenFile("T.TXT", "rt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadStream(f), "one\ntwo\n\nthree4\n");
    fclose(f);

    // Binary mode leaves the bytes alone both ways.
    f = OpenFile("t.txt", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadStream(f), "one\r\ntwo\r\n\r\nthree4\r\n");
    fclose(f);

    // Appending in text mode converts only what is added.
    f = OpenFile("t.txt", "at");
    ASSERT_NE(f, nullptr);
    fputs("x\n", f);
    fclose(f);
    // Had the old content been converted again, its lines would now end in CR CR LF.
    EXPECT_EQ(m_temp.Read("t.txt"), "one\r\ntwo\r\n\r\nthree4\r\nx\r\n");
}

TEST_F(FileSystemTest, TextModeReadKeepsLoneCarriageReturnsAndJoinsSplitPairs)
{
    // Pairs that straddle the stream's internal blocks, lone CRs, and a CR at the end.
    std::string raw;
    std::string expected;
    // Lines of 6 and 3 bytes alternate unevenly and come to about 10 KB, so the pairs fall at many
    // different offsets.
    for (int i = 0; i < 3000; ++i)
    {
        raw += (i % 7 == 0) ? "ab\rc\r\n" : "x\r\n";
        expected += (i % 7 == 0) ? "ab\rc\n" : "x\n";
    }
    // A CR as the very last byte has no LF to wait for and must still be delivered.
    raw += "end\r";
    expected += "end\r";
    m_temp.Write("mixed.txt", raw);

    // The chunk is also the size of each fread; at 1 the caller gets one converted character at a
    // time.
    for (size_t chunk : {size_t(1), size_t(3), size_t(4096), size_t(100000)})
    {
        FILE* f = OpenFile("mixed.txt", "rt");
        ASSERT_NE(f, nullptr);
        // Allowed only before the first read from the stream.
        setvbuf(f, nullptr, _IOFBF, chunk);
        std::string got;
        std::vector<char> block(chunk);
        size_t n;
        while ((n = fread(block.data(), 1, block.size(), f)) > 0)
            got.append(block.data(), n);
        fclose(f);
        EXPECT_EQ(got, expected) << "chunk " << chunk;
    }

    FILE* f = OpenFile("mixed.txt", "rt");
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    // A lone CR does not end the line; the CR LF pair arrives as a single line feed.
    EXPECT_STREQ(line, "ab\rc\n");
    fclose(f);
}

TEST_F(FileSystemTest, CopyResolvesSourceAndNeverTruncatesItself)
{
    m_temp.Dir("data");
    m_temp.Write("data/Wall-1024x768.bmp", "BMDATA");
    ASSERT_TRUE(CopyFile("DATA\\wall-1024X768.BMP", "Out.bmp"));
    EXPECT_EQ(m_temp.Read("Out.bmp"), "BMDATA");
    EXPECT_FALSE(CopyFile("data/none.bmp", "Out2.bmp"));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(m_temp.Exists("Out2.bmp"));
    EXPECT_FALSE(CopyFile("data", "Out3"));
    EXPECT_FALSE(CopyFile("data/Wall-1024x768.bmp", "nofolder/Out.bmp"));

    // Copying a file onto itself keeps its bytes.
    EXPECT_TRUE(CopyFile("data/wall-1024x768.bmp", "data/Wall-1024x768.bmp"));
    // The two spellings name one file. Opening the target for writing first would have emptied the
    // source.
    EXPECT_EQ(m_temp.Read("data/Wall-1024x768.bmp"), "BMDATA");

    // Larger than one copy block.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31);
    // The pattern i * 31 passes through all 256 byte values, NUL, CR and LF among them, so a text
    // conversion during the copy would show.
    m_temp.Write("big.bin", big);
    ASSERT_TRUE(CopyFile("BIG.bin", "big2.bin"));
    EXPECT_EQ(m_temp.Read("big2.bin"), big);
}

TEST_F(FileSystemTest, ProgramFolder)
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink adds no terminating zero, so the length it returned is passed along.
    std::string path(exe, static_cast<size_t>(n));
    // The result keeps the last slash: "/a/b/test" gives "/a/b/".
    EXPECT_EQ(ProgramFolder(), path.substr(0, path.rfind('/') + 1));

    // A folder set by a test gets the slash at its end added if needed, and its backslashes
    // turned.
    platform::test::SetProgramFolder("/opt/game");
    EXPECT_EQ(ProgramFolder(), "/opt/game/");
    platform::test::SetProgramFolder("/opt\\other/");
    EXPECT_EQ(ProgramFolder(), "/opt/other/");
    // Clearing the override brings the real folder back, so it does not reach later tests in this
    // process.
    platform::test::SetProgramFolder("");
    EXPECT_EQ(ProgramFolder(), path.substr(0, path.rfind('/') + 1));
}

TEST_F(FileSystemTest, ResolvingWhileAnotherThreadWrites)
{
    m_temp.Dir("data");
    for (int i = 0; i < 20; ++i)
        m_temp.Write("data/File" + std::to_string(i) + ".txt", "x");
    // The reader only counts mismatches; the check is made on the main thread once it has
    // finished.
    std::atomic<bool> stop(false);
    std::atomic<int> wrong(0);
    std::thread reader(
        [&]
        {
            while (!stop)
                for (int i = 0; i < 20; ++i)
                    if (ResolvePath("DATA/file" + std::to_string(i) + ".TXT") !=
                        "data/File" + std::to_string(i) + ".txt")
                        ++wrong;
        });
    // 200 writes to 10 names in the folder being resolved: the first ten create files, the rest
    // overwrite them. The reader must find its 20 files throughout, however often the listing is
    // dropped and read again.
    for (int i = 0; i < 200; ++i)
        WriteWholeFile("data/w" + std::to_string(i % 10), "y", 1);
    stop = true;
    // Must come before the count is read and before the locals the thread refers to go out of
    // scope.
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

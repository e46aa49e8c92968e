/*
 * Builds small zip archives in a temporary folder and checks that CPackManager attaches them,
 * finds entries by loosely matched names and refuses damaged or inconsistent ones. Most archives
 * come from MakeZip, which writes them with minizip; the encrypted ones start from the bytes in
 * kStandardPack. The tests attach a pack first and then read entries into a byte vector, which
 * Text turns into a string for comparison. The last test adds LoadResource, which looks in the
 * folder before it asks the packs.
 */
#include "Platform/Files/Loader.h"
#include "Platform/Files/PackManager.h"

#include "Platform/Files/FileSystem.h"

#include "StandardPack.h"
#include "TempFolder.h"
#include "Common/LogCapture.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <gtest/gtest.h>

using namespace platform::files;

namespace
{
struct SZipEntry
{
    std::string name;
    std::string data;
    const char* password; // null: not encrypted
    int method;           // Z_DEFLATED or 0 (stored)
};

// The path goes to minizip as it stands, so a relative name lands in the test's temporary folder,
// which is the working directory.
bool MakeZip(const std::string& path, const std::vector<SZipEntry>& entries)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const SZipEntry& e : entries)
    {
        zip_fileinfo info = {};
        // Traditional zip encryption needs the checksum when the entry is opened, before its data
        // is written, so it is computed up front.
        uLong crc =
            crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
        // Once ok is false, the remaining minizip calls are skipped. The negative window size
        // selects raw deflate without a zlib header, as the zip format requires.
        ok = ok && zipOpenNewFileInZip3(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                        e.method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                        Z_DEFAULT_STRATEGY, e.password, crc) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose comes first so that it runs even after a failed entry; it writes the central
    // directory and frees the handle.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class PackManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override { InvalidateCache(); }
    // Declared before the packs so that it is destroyed after them, and the folder outlives
    // whatever they hold open.
    CTempFolder m_temp;
    CPackManager m_packs;
};
} // namespace

TEST_F(PackManagerTest, EntriesMatchWithoutRegardToCaseOrSeparator)
{
    ASSERT_TRUE(MakeZip("res.zip", {{"data/Fonts/Main.fnt", "font", nullptr, Z_DEFLATED},
                                    {"data/text/English.txt", "strings", nullptr, 0},
                                    {"Dup.txt", "upper", nullptr, 0},
                                    {"dup.txt", "lower", nullptr, 0},
                                    {"data/", "", nullptr, 0}}));
    ASSERT_TRUE(m_packs.Attach("RES.ZIP", ""));

    std::vector<unsigned char> out;
    ASSERT_TRUE(m_packs.Read("DATA\\fonts\\main.FNT", out));
    EXPECT_EQ(Text(out), "font");
    // A doubled separator here and a leading slash in the next read make no difference to the
    // match.
    ASSERT_TRUE(m_packs.Read("data\\Text\\\\English.txt", out));
    EXPECT_EQ(Text(out), "strings");
    ASSERT_TRUE(m_packs.Read("/data/text/english.txt", out));
    EXPECT_EQ(Text(out), "strings");

    // Exact case wins, else the first name in byte order.
    ASSERT_TRUE(m_packs.Read("dup.txt", out));
    EXPECT_EQ(Text(out), "lower");
    // Neither name matches exactly, so byte order decides: 'D' (0x44) sorts before 'd' (0x64), and
    // Dup.txt wins.
    ASSERT_TRUE(m_packs.Read("DUP.TXT", out));
    EXPECT_EQ(Text(out), "upper");

    // The marker byte shows that a failed read leaves the caller's buffer as it was. The second
    // read asks for a folder, which is not a readable entry.
    out.assign({9});
    EXPECT_FALSE(m_packs.Read("data/text/missing.txt", out));
    EXPECT_FALSE(m_packs.Read("data", out));
    EXPECT_EQ(out, std::vector<unsigned char>{9});
    EXPECT_TRUE(m_packs.Contains("Data/Fonts/main.fnt"));
}

TEST_F(PackManagerTest, StandardEncryptionFromOtherTools)
{
    m_temp.Write("Standard.zip",
                 std::string(reinterpret_cast<const char*>(kStandardPack), sizeof kStandardPack));
    std::string list;
    for (int i = 0; i < 60; ++i)
        list += "item " + std::to_string(i) + ": key, lamp, owl\n";
    std::vector<unsigned char> out;

    ASSERT_TRUE(m_packs.Attach("standard.ZIP", "opensesame"));
    ASSERT_TRUE(m_packs.Read("list.txt", out));
    EXPECT_EQ(Text(out), list);
    ASSERT_TRUE(m_packs.Read("DATA\\stored.BIN", out));
    EXPECT_EQ(Text(out), "stored secret");

    // Attaching the same archive again replaces its password; if the earlier attachment still
    // served reads, List.txt would decrypt. A wrong password goes unnoticed by Attach and shows
    // only when an encrypted entry is read, while plain entries stay readable.
    ASSERT_TRUE(m_packs.Attach("Standard.zip", "opensesamE"));
    EXPECT_FALSE(m_packs.Read("List.txt", out));
    EXPECT_FALSE(m_packs.Read("Data/Stored.bin", out));
    ASSERT_TRUE(m_packs.Read("open.txt", out));
    EXPECT_EQ(Text(out), "plain");
}

TEST_F(PackManagerTest, BadFilesAreRefused)
{
    m_temp.Write("notazip.zip", "this is plain text, not an archive at all");
    m_temp.Write("empty.zip", "");
    ASSERT_TRUE(MakeZip("good.zip", {{"a.txt", std::string(3000, 'a'), nullptr, Z_DEFLATED}}));
    const std::string good = m_temp.Read("good.zip");
    // The end record of a zip without a comment takes 22 bytes, so cutting 30 removes it along
    // with the tail of the central directory.
    m_temp.Write("truncated.zip", good.substr(0, good.size() - 30));

    for (const char* name : {"notazip.zip", "empty.zip", "truncated.zip", "missing.zip"})
        EXPECT_FALSE(m_packs.Attach(name, "")) << name;
    std::vector<unsigned char> out;
    EXPECT_FALSE(m_packs.Read("a.txt", out));

    // A damaged body is refused at read time rather than returned as data.
    std::string damaged = good;
    const size_t body = 30 + 5; // local header (30 bytes) and the name "a.txt"
    // Flips bits in bytes 35 to 42, the start of the compressed data. The central directory at the
    // end stays intact, which is why Attach still succeeds.
    for (size_t i = body; i < body + 8; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    m_temp.Write("damaged.zip", damaged);
    ASSERT_TRUE(m_packs.Attach("damaged.zip", ""));
    EXPECT_FALSE(m_packs.Read("a.txt", out));
}

// Sizes in a central directory entry that no archive of this length can hold are
// refused before anything is allocated for them, for every kind of entry.
TEST_F(PackManagerTest, SizesTheArchiveCannotHoldAreRefusedBeforeAllocating)
{
    const std::string standard(reinterpret_cast<const char*>(kStandardPack), sizeof kStandardPack);
    std::vector<size_t> central; // offsets of the central directory entries, in file order
    // Finds the entries by their signature. The same four bytes could in principle occur inside
    // packed data, so the count is checked before the offsets are used.
    for (size_t at = standard.find("PK\x01\x02"); at != std::string::npos;
         at = standard.find("PK\x01\x02", at + 4))
        central.push_back(at);
    ASSERT_EQ(
        3u, central.size()); // List.txt (deflated, encrypted), Data/Stored.bin (stored, encrypted), Open.txt
    // Zip fields are little-endian: 100u << 20 is 0x06400000 and is stored as 00 00 40 06.
    auto put32 = [](std::string& s, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>(v >> (8 * i));
    };
    struct Case
    {
        const char* what;
        // Index into central, so it relies on the file order asserted above.
        int entry;
        uint32_t compressed, uncompressed; // 0: left as it is
        const char* read;
    };
    const Case cases[] = {
        {"encrypted deflated entry claiming 560 MB of stored bytes", 0, 560u << 20, 0, "list.txt"},
        {"encrypted stored entry claiming more than it stores", 1, 0, 100u << 20, "data/stored.bin"},
        {"encrypted stored entry claiming 400 MB both ways", 1, 400u << 20, 400u << 20, "data/stored.bin"},
        {"plain stored entry claiming 400 MB both ways", 2, 400u << 20, 400u << 20, "open.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string damaged = standard;
        // In a central directory entry the compressed size sits at offset 20 and the uncompressed
        // size at 24. The local headers keep their true sizes.
        if (c.compressed)
            put32(damaged, central[c.entry] + 20, c.compressed);
        if (c.uncompressed)
            put32(damaged, central[c.entry] + 24, c.uncompressed);
        m_temp.Write("damaged.zip", damaged);
        // Each pass rewrites the same file name, so a new manager and an emptied cache keep one
        // case from seeing the archive of the previous one.
        CPackManager packs;
        InvalidateCache();
        ASSERT_TRUE(packs.Attach("damaged.zip", "opensesame"));
        std::vector<unsigned char> out;
        CLogCapture log;
        EXPECT_FALSE(packs.Read(c.read, out));
        const std::string said = log.Text();
        // A read could also fail later, for instance on a checksum, so the logged reason is what
        // proves that the size check refused the entry.
        EXPECT_NE(std::string::npos, said.find("inconsistent sizes")) << said;
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(PackManagerTest, PacksSearchedInAttachOrderAndRemovable)
{
    ASSERT_TRUE(MakeZip("first.zip", {{"shared.txt", "first", nullptr, 0}}));
    ASSERT_TRUE(
        MakeZip("second.zip", {{"Shared.txt", "second", nullptr, 0}, {"only2.txt", "2", nullptr, 0}}));
    ASSERT_TRUE(m_packs.Attach("first.zip", ""));
    ASSERT_TRUE(m_packs.Attach("second.zip", ""));
    std::vector<unsigned char> out;
    // This spelling matches neither pack's entry exactly, so attach order alone decides.
    ASSERT_TRUE(m_packs.Read("SHARED.txt", out));
    EXPECT_EQ(Text(out), "first");
    ASSERT_TRUE(m_packs.Read("only2.txt", out));

    // Packs are removed by name without regard to case, after which the entry in the second pack
    // is no longer hidden.
    m_packs.Remove("First.ZIP");
    ASSERT_TRUE(m_packs.Read("shared.txt", out));
    EXPECT_EQ(Text(out), "second");
    m_packs.RemoveAll();
    EXPECT_FALSE(m_packs.Read("shared.txt", out));
}

TEST_F(PackManagerTest, LoaderTriesTheFolderFirstThenPacks)
{
    ASSERT_TRUE(MakeZip("res.zip", {{"data/Resource/main.res", "from pack", nullptr, 0},
                                    {"data/only/in_pack.txt", "pack only", nullptr, 0}}));
    ASSERT_TRUE(m_packs.Attach("res.zip", ""));
    m_temp.Dir("data");
    m_temp.Dir("data/resource");
    m_temp.Write("data/resource/Main.res", "from folder");

    std::vector<unsigned char> out;
    ASSERT_TRUE(LoadResource("data\\Resource\\main.res", out, &m_packs));
    EXPECT_EQ(Text(out), "from folder");
    ASSERT_TRUE(LoadResource("Data\\Only\\IN_PACK.txt", out, &m_packs));
    // The folder has data but nothing below it called only, so the search falls through to the
    // pack.
    EXPECT_EQ(Text(out), "pack only");
    EXPECT_FALSE(LoadResource("data/nowhere.txt", out, &m_packs));
    // Without a pack manager only the folder is searched, so the same entry is not found.
    EXPECT_FALSE(LoadResource("data/only/in_pack.txt", out, nullptr));
    ASSERT_TRUE(LoadResource("DATA/resource/main.RES", out, nullptr));
    EXPECT_EQ(Text(out), "from folder");
}

/*
 * Checks how hgeStringTable parses a text file and how entries added later take precedence over
 * those read from it. Each test that needs a file registers it with the fake engine before
 * building the table, since the constructor reads it. Results are then looked up by key, with null
 * meaning absent, and rejected lines are looked for in the engine's log.
 */
#include <string>

#include "FakeEngine.h"
#include "Platform/Hge/StringTable.h"

namespace
{
class StringTableTest : public HgeTest
{
};
} // namespace

TEST_F(StringTableTest, ParsesEntriesEscapesAndComments)
{
    // 63 characters is the longest key the table takes; the second string is one over.
    const std::string key63(63, 'K');
    const std::string key64(64, 'L');
    // The text begins with a UTF-8 byte-order mark, which must not hide the marker behind it, and
    // mixes both kinds of line end. The faulty lines stand between good ones, so the last key that
    // fits also proves that parsing went on after them.
    engine().AddFile("data/text/English.txt", "\xEF\xBB\xBF[HGESTRINGTABLE]\r\n"
                                              "; a comment = \"not an entry\"\r\n"
                                              "\r\n"
                                              "PLAIN=\"Hello\"\r\n"
                                              "  SPACED  =  \"a ; b\"  ; trailing comment\r\n"
                                              "ESC=\"l1\\nl2\\t\\\"q\\\" \\\\ \\x\"\n"
                                              "EMPTY=\"\"\n"
                                              "CP1252=\"Caf\xE9\"\n"
                                              "PLAIN=\"second\"\n"
                                              "plain=\"lower\"\n"
                                              "OPEN=\"never closed\n"
                                              "NOQUOTE=bare\n"
                                              "no equals sign\n" +
                                                  key63 + "=\"fits\"\n" + key64 + "=\"too long\"\n");
    hgeStringTable table("data/text/English.txt");
    EXPECT_TRUE(table.IsLoaded());
    // Unknown escapes are kept as written, so \x stays a backslash and an x. A semicolon inside
    // quotes belongs to the text, and bytes above 127 pass through unchanged.
    const struct
    {
        const char* key;
        const char* text; // null: absent
    } cases[] = {
        {"PLAIN", "Hello"}, // the first entry of a key wins
        {"plain", "lower"}, // keys keep their case
        {"SPACED", "a ; b"},     {"ESC", "l1\nl2\t\"q\" \\ \\x"},
        {"EMPTY", ""},           {"CP1252", "Caf\xE9"},
        {"OPEN", nullptr},       {"NOQUOTE", nullptr},
        {"Plain", nullptr},      {"[HGESTRINGTABLE]", nullptr},
        {key63.c_str(), "fits"}, {key64.c_str(), nullptr},
    };
    for (const auto& c : cases)
    {
        const char* text = table.GetString(c.key);
        if (c.text)
        {
            EXPECT_STREQ(text, c.text) << c.key;
        }
        else
        {
            EXPECT_EQ(text, nullptr) << c.key;
        }
    }
    EXPECT_TRUE(engine().Logged("cannot be stored"));
    EXPECT_TRUE(engine().Logged("line 11")) << "the never closed text";
    EXPECT_EQ(table.GetString(nullptr), nullptr);
}

TEST_F(StringTableTest, MarkerIsOptional)
{
    // There is no line end after the last quote either, so the end of the file must finish an
    // entry.
    engine().AddFile("bare.txt", "A=\"1\"");
    hgeStringTable table("bare.txt");
    EXPECT_STREQ(table.GetString("A"), "1");
}

TEST_F(StringTableTest, MissingFileGivesEmptyTableThatStillTakesEntries)
{
    hgeStringTable table("data/text/Missing.txt");
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_TRUE(engine().Logged("data/text/Missing.txt"));
    // A failed load leaves an empty table and not an unusable one, so callers can still supply
    // texts of their own.
    EXPECT_TRUE(table.AddAtHead("WARNING", "Warning!"));
    EXPECT_STREQ(table.GetString("WARNING"), "Warning!");
}

TEST_F(StringTableTest, AddAtHeadShadowsAndKeepsEarlierTexts)
{
    engine().AddFile("t.txt", "WARNING=\"from file\"\nOTHER=\"x\"\n");
    hgeStringTable table("t.txt");
    // Taken before the additions on purpose: adding an entry must not move or free a text that was
    // already handed out.
    const char* fromFile = table.GetString("WARNING");

    std::string text = "Warning!";
    EXPECT_TRUE(table.AddAtHead("WARNING", text.c_str()));
    text[0] = 'X'; // the table holds its own copy
    EXPECT_STREQ(table.GetString("WARNING"), "Warning!");
    // Among added entries the latest wins, the reverse of a file, where the first entry of a key
    // does.
    EXPECT_TRUE(table.AddAtHead("WARNING", "latest"));
    EXPECT_STREQ(table.GetString("WARNING"), "latest");
    EXPECT_STREQ(fromFile, "from file") << "a text handed out stays valid";
    EXPECT_STREQ(table.GetString("OTHER"), "x");

    EXPECT_FALSE(table.AddAtHead(std::string(64, 'K').c_str(), "t"));
    EXPECT_TRUE(engine().Logged("cannot be stored"));
    // One character shorter is accepted, so it is the length that made the call above fail.
    EXPECT_TRUE(table.AddAtHead(std::string(63, 'K').c_str(), "t"));
}

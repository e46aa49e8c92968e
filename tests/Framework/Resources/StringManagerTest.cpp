/*
 * Checks StringManager's lookups on tables in different states: before a load, after
 * LoadWithDefaults, after Load alone, and after a file that is not there. The tests write small
 * table files through the fixture, load them and read back with GetString, HasString and
 * FindString. These report a miss in three ways: a marker text, false and null. The built-in
 * messages are also written out here, so a change to one of those texts must be made here too.
 */
#include "Framework/Core/StringManager.h"

#include "Framework/Core/BuiltInTexts.h"
#include "ResourceTestSupport.h"

namespace
{
using namespace restest;

// The expected texts are literals and not read from GetBuiltInTexts, so a changed built-in text
// makes the comparison fail.
const char kNoSoundCard[] = "Sound card not detected. The game will continue without audio.";
const char kForcing[] = "Your screen resolution is not supported for windowed game mode.\nGame will be "
                        "automatically switched to full "
                        "screen.";
const char kCannotSwitch[] =
    "The game cannot be switched to windowed mode\nbecause your screen resolution is not "
    "supported.";

class StringManagerTest : public CResourceTest
{
  protected:
    // The header line comes first, so body holds just the entries and must bring its own line
    // ends. The returned full path can go straight to Load.
    std::string WriteTable(const std::string& name, const std::string& body)
    {
        const std::string path = Path(name);
        WriteBytes(path, "[HGESTRINGTABLE]\n" + body);
        return path;
    }
};
} // namespace

TEST_F(StringManagerTest, BeforeAnyLoadEveryLookupMisses)
{
    StringManager strings;
    // Without a loaded table the marker stands alone; after a load the missing key is appended to
    // it, as in "$ NO STRING $ABSENT".
    EXPECT_EQ(strings.GetString("NO_SOUND_CARD"), "$ NO STRING $");
    EXPECT_FALSE(strings.HasString("NO_SOUND_CARD"));
    EXPECT_EQ(strings.FindString("NO_SOUND_CARD"), nullptr);

    StringManager* global = StringManager::GetInstance();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(StringManager::GetInstance(), global);
}

TEST_F(StringManagerTest, BuiltInTextsWinOverTheFile)
{
    // WARNING and CANNOT_SWITCH_WINDOWED clash with built-in keys and GREETING does not, so one
    // load shows both outcomes.
    const std::string file = WriteTable("English.txt", "WARNING=\"Careful\"\n"
                                                       "GREETING=\"Hello\"\n"
                                                       "CANNOT_SWITCH_WINDOWED=\"no\"\n");
    StringManager strings;
    strings.LoadWithDefaults(file);
    EXPECT_EQ(strings.GetString("WARNING"), "Warning!");
    EXPECT_EQ(strings.GetString("CANNOT_SWITCH_WINDOWED"), kCannotSwitch);
    EXPECT_EQ(strings.GetString("GREETING"), "Hello");
    EXPECT_EQ(strings.GetString("ABSENT"), "$ NO STRING $ABSENT");
    EXPECT_FALSE(strings.HasString("ABSENT"));
    EXPECT_EQ(strings.FindString("ABSENT"), nullptr);

    // Load alone keeps the file's own texts and adds nothing.
    strings.Load(file);
    // Same object, same file: "Careful" can appear only if this load dropped the earlier
    // "Warning!".
    EXPECT_EQ(strings.GetString("WARNING"), "Careful");
    EXPECT_EQ(strings.GetString("NO_SOUND_CARD"), "$ NO STRING $NO_SOUND_CARD");
}

TEST_F(StringManagerTest, AMissingFileWithDefaultsHoldsExactlyTheBuiltIns)
{
    StringManager strings;
    strings.Load(WriteTable("first.txt", "ONLY_FIRST=\"1\"\n"));
    // An assert, because the later check that the key is gone would prove nothing if it had never
    // been there.
    ASSERT_TRUE(strings.HasString("ONLY_FIRST"));

    strings.LoadWithDefaults(Path("missing.txt")); // replaces the table
    EXPECT_FALSE(strings.HasString("ONLY_FIRST"));
    // The row order matters: the last loop compares row i with entry i of GetBuiltInTexts.
    const struct
    {
        const char* key;
        const char* text;
    } builtIns[] = {
        {"NO_SOUND_CARD", kNoSoundCard},
        {"WARNING", "Warning!"},
        {"FORCING_FULLSCREEN", kForcing},
        {"CANNOT_SWITCH_WINDOWED", kCannotSwitch},
    };
    for (const auto& b : builtIns)
    {
        ASSERT_NE(strings.FindString(b.key), nullptr) << b.key;
        EXPECT_STREQ(strings.FindString(b.key), b.text) << b.key;
    }
    int count = 0;
    const SBuiltInText* texts = GetBuiltInTexts(&count);
    // Guards the indexing below: with a count of 5, builtIns[4] would read past the four rows.
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i)
        EXPECT_STREQ(texts[i].key, builtIns[i].key) << "added in this order";
}

TEST_F(StringManagerTest, TheFileReaderHandlesEscapesCommentsAndKeyLimits)
{
    // The two keys sit on either side of the length limit: 63 characters are found, 64 are not.
    const std::string key63(63, 'K');
    const std::string key64(64, 'L');
    // The escapes are doubled for C++: \\n puts a backslash and an n into the file, and the reader
    // has to turn these two into one line break.
    const std::string file = WriteTable("table.txt", "; a comment line\n"
                                                     "LINES=\"one\\ntwo\"\n"
                                                     "TABS=\"a\\tb\"\n"
                                                     "QUOTE=\"say \\\"hi\\\"\"\n"
                                                     "SLASH=\"data\\\\users.xml\"\n"
                                                     "  SPACED  =  \"x\"\r\n"
                                                     "DUP=\"first\"\n"
                                                     "DUP=\"second\"\n"
                                                     "HIGH=\"caf\xE9\"\n" +
                                                         key63 + "=\"fits\"\n" + key64 + "=\"too long\"\n");
    StringManager strings;
    strings.Load(file);
    const struct
    {
        std::string key;
        const char* text; // null: missing
    } cases[] = {
        {"LINES", "one\ntwo"},
        {"TABS", "a\tb"},
        {"QUOTE", "say \"hi\""},
        {"SLASH", "data\\users.xml"},
        {"SPACED", "x"},
        {"DUP", "first"},
        {"HIGH", "caf\xE9"}, // bytes pass through unchanged
        {"lines", nullptr},  // case-sensitive
        {"; a comment line", nullptr},
        {key63, "fits"},
        {key64, nullptr},
    };
    for (const auto& c : cases)
    {
        // A missing key is tested with HasString, since GetString would return the marker text and
        // not a null.
        if (c.text)
            EXPECT_EQ(strings.GetString(c.key), c.text) << c.key;
        else
            EXPECT_FALSE(strings.HasString(c.key)) << c.key;
    }
}

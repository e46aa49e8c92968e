// The checksum, the section check, the preferences in the state file and the
// names allowed into file names.
#include <gtest/gtest.h>

#include <string>

#include "Base/GameManager/Player.h"
#include "Framework/Profiles/ProfileFiles.h"

// Pins down the numbers and edge cases behind the profile files. ComputeChecksum sums an element's
// text, and IsSectionCorrupted compares that sum for a section with the number stored in the
// Checksum element. SPlayerPreferences reads and updates its entries inside a state file that must
// already exist. IsSafePlayerName decides which names may become part of a path, and gives a
// reason when it refuses one.
typedef XMLDocument::XMLElement XMLElement;

TEST(ProfileChecksum, SumsTheTextFormAsSignedBytesAndWraps)
{
    // -1 is also what a missing Checksum element counts as, so a document with neither section nor
    // checksum compares equal.
    EXPECT_EQ(ComputeChecksum(nullptr), -1);
    // "<abc/>" runs 60, 157, 255, then 354 - 256 = 98, 145, 207. In the last row byte 0xc3 counts
    // as 195 - 256 = -61 and takes 60 to -1, then 0xa9 counts as -87 and gives -88.
    struct Case
    {
        const char* name;
        int sum;
    } cases[] = {
        {"a", 10},        // "<a/>": 60 157 204 266-256
        {"abc", 207},     // "<abc/>": ... 354-256 ...
        {"\xc3\xa9", 21}, // bytes above 127 count negative: 60 -1 -88 -41 21
    };
    for (const Case& c : cases)
    {
        XMLElement element(c.name);
        EXPECT_EQ(ComputeChecksum(&element), c.sum) << c.name;
    }
}

class ProfileFile : public ::testing::Test
{
  protected:
    CProfileFolder m_folder;
    std::string File(const char* name) const { return m_folder.Path() + name; }
};

TEST_F(ProfileFile, SectionCheck)
{
    // Corrupted means that the computed and the stored number differ, with -1 for whichever is
    // absent. "<Profiles/>" adds up to 1005, and 1005 - 3 * 256 = 237, so only that number fits an
    // empty section. Text that does not parse counts as corrupted whatever it contains.
    struct Case
    {
        const char* text;
        bool corrupted;
    } cases[] = {
        {"<Players><Other/></Players>", false}, // neither section nor checksum
        {"<Players><Profiles/><Checksum Value=\"1\"/></Players>", true},
        {"<Players><Profiles/></Players>", true},                           // stored -1
        {"<Players><Checksum Value=\"-1\"/></Players>", false},             // no section: -1
        {"<Players><Profiles/><Checksum Value=\"237\"/></Players>", false}, // "<Profiles/>"
        {"<Players><Profiles>", true},                                      // does not parse
    };
    for (const Case& c : cases)
    {
        WriteText(File("list.xml"), c.text);
        XMLDocument document("Players");
        // The result is not checked, since one row cannot be parsed and the section check has to
        // answer after a failed load as well.
        document.Load(File("list.xml"));
        EXPECT_EQ(IsSectionCorrupted(document, "Profiles"), c.corrupted) << c.text;
    }
    // A file that does not exist is not damage, unlike one that exists but cannot be parsed.
    XMLDocument missing("Players");
    missing.Load(File("none.xml"));
    EXPECT_FALSE(IsSectionCorrupted(missing, "Profiles"));
}

TEST_F(ProfileFile, PreferencesAreAddedOnceThenUpdatedInPlace)
{
    const std::string path = File("p_state.xml");
    {
        // Creating and destroying a store is enough to put a state file on disk, which
        // SavePreferences needs: it does not create one.
        CGameState state(path);
    }
    SPlayerPreferences preferences;
    // Only two entries are changed; MusicVolume 0.5 and Fullscreen 1 in the expected text are the
    // defaults.
    preferences.m_soundVolume = 0.2f;
    preferences.m_customCursor = false;
    preferences.SavePreferences(path);
    std::string text = ReadText(path);
    EXPECT_NE(text.find("<Preferences>\r\n"
                        "            <MusicVolume>0.5</MusicVolume>\r\n"
                        "            <SoundVolume>0.2</SoundVolume>\r\n"
                        "            <Fullscreen>1</Fullscreen>\r\n"
                        "            <CustomCursor>0</CustomCursor>\r\n"),
              std::string::npos)
        << text;

    // A second save updates the entries and leaves others alone.
    WriteText(path, "<GameState><Data><Preferences><SoundVolume>9</SoundVolume><Extra>e</Extra>"
                    "</Preferences></Data></GameState>");
    preferences.m_soundVolume = 1.0f;
    preferences.SavePreferences(path);
    text = ReadText(path);
    EXPECT_NE(text.find("<SoundVolume>1</SoundVolume>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Extra>e</Extra>"), std::string::npos) << text;
    // Once a Preferences section exists, only the entries already in it are updated. MusicVolume
    // is absent from this one and is not added.
    EXPECT_EQ(text.find("MusicVolume"), std::string::npos) << text;
}

TEST_F(ProfileFile, PreferencesLoadBackAndMissingEntriesKeepTheirValues)
{
    const std::string path = File("q_state.xml");
    WriteText(path, "<GameState><Data><Preferences><MusicVolume>0.25</MusicVolume>"
                    "<Fullscreen>false</Fullscreen></Preferences></Data></GameState>");
    SPlayerPreferences preferences;
    // The file has no SoundVolume entry, so this value must survive the load instead of being
    // reset.
    preferences.m_soundVolume = 0.7f;
    preferences.LoadPreferences(path);
    EXPECT_FLOAT_EQ(preferences.m_musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(preferences.m_soundVolume, 0.7f);
    EXPECT_FALSE(preferences.m_fullScreen);
    EXPECT_TRUE(preferences.m_customCursor);

    SPlayerPreferences untouched;
    untouched.LoadPreferences(File("none.xml"));
    // Saving to a missing file must leave it missing, as the last check shows.
    untouched.SavePreferences(File("none.xml"));
    EXPECT_FLOAT_EQ(untouched.m_musicVolume, 0.5f);
    EXPECT_FALSE(Exists(File("none.xml")));
}

TEST(ProfileName, OnlySafeNamesMayBecomeFileNames)
{
    struct Case
    {
        // A std::string and not a char pointer, because one row holds a NUL inside its five
        // characters and a pointer would cut it to "nul".
        std::string name;
        bool safe;
    } cases[] = {
        {"Kit", true},
        {"Anna Maria", true},
        {"\xc3\xa9lise", true},
        {std::string(kMaxPlayerNameLength, 'x'), true},
        {std::string(kMaxPlayerNameLength + 1, 'x'), false},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"x..y", false},
        {"tab\there", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
    };
    // The length limit is inclusive. Separators, control characters including 0x7f, and ".." even
    // inside a name are refused, while spaces and the UTF-8 bytes of an accented letter pass.
    for (const Case& c : cases)
    {
        std::string why;
        EXPECT_EQ(IsSafePlayerName(c.name, &why), c.safe) << c.name;
        // The reason is filled in exactly when the name is refused and stays empty otherwise.
        EXPECT_EQ(why.empty(), c.safe) << c.name;
    }
}

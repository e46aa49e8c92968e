// The game-state store: its operations, its file and the text conversions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>

#include "Framework/Profiles/ProfileFiles.h"
#include "Screens/Level/GameState.h"

namespace
{
// Drives CGameState in memory and through its XML file, then checks both the store's answers and
// the exact text on disk. A store reads its file when constructed and saves when destroyed, so
// some tests close it in an inner block before they read the text, while others read it early to
// catch a write made by the constructor or by Save. Values() goes through GetState, which throws
// for an absent name, so absence is checked with HasState instead. The boolean conversions at the
// end need neither a store nor a folder.
std::vector<std::string> Values(CGameState& state, const std::string& name)
{
    return state.GetState(name).m_values;
}
} // namespace

// gtest builds a new fixture object for each test, so every test gets its own folder and can reuse
// a name like "s.xml" without meeting another test's file.
class GameStateFile : public ::testing::Test
{
  protected:
    CProfileFolder m_folder;
    std::string File(const char* name) const { return m_folder.Path() + name; }
    // Names come back in readdir order, unsorted, so callers rely only on the count or on the
    // single entry. A folder that cannot be opened gives an empty list.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_folder.Path().c_str()))
        {
            while (struct dirent* entry = readdir(dir))
                if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0)
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }
};

TEST_F(GameStateFile, SetStateOnSeveralValuesReplacesTheFirstAndMissingStatesStayMissing)
{
    CGameState state(File("s.xml"));
    state.AddState("a", "1");
    state.AddState("a", "2");
    EXPECT_EQ(state.GetState("a").GetSize(), 2u);
    // With the values "1" and "2" stored, the two-argument form overwrites index 0 only, which
    // leaves "3", "2".
    state.SetState("a", "3");
    EXPECT_EQ(Values(state, "a"), (std::vector<std::string>{"3", "2"}));
    // SetState changes existing states only; creating one takes AddState.
    state.SetState("missing", "x");
    EXPECT_FALSE(state.HasState("missing"));

    state.AddState("one", "x");
    state.SetState("one", "y");
    EXPECT_EQ(Values(state, "one"), (std::vector<std::string>{"y"}));
}

TEST_F(GameStateFile, SetStateWithOldValueChangesTheLastMatch)
{
    CGameState state(File("s.xml"));
    for (const char* v : {"2", "x", "2"})
        state.AddState("a", v);
    // "2" sits at index 0 and index 2. The match nearest the end is changed, so the first "2"
    // stays and the result is "2", "x", "5".
    state.SetState("a", "2", "5");
    EXPECT_EQ(Values(state, "a"), (std::vector<std::string>{"2", "x", "5"}));
    // Neither an old value without a match nor an unknown state name is an error: both calls leave
    // the store as it was.
    state.SetState("a", "nothing", "6");
    state.SetState("none", "2", "6");
    EXPECT_EQ(Values(state, "a"), (std::vector<std::string>{"2", "x", "5"}));
    EXPECT_FALSE(state.HasState("none"));
}

TEST_F(GameStateFile, RemovingTheLastValueRemovesTheState)
{
    CGameState state(File("s.xml"));
    state.AddState("a", "x");
    state.AddState("b", "x");
    state.AddState("b", "x");
    // "x" is the only value of "a", so the entry goes with it and no state with zero values is
    // left behind.
    state.RemoveState("a", "x");
    EXPECT_FALSE(state.HasState("a"));
    state.RemoveState("b", "x"); // only the first equal value goes
    EXPECT_EQ(Values(state, "b"), (std::vector<std::string>{"x"}));
    state.RemoveState("none", "x");
    // The form without a value drops the state whole, whatever it still holds.
    state.RemoveState("b");
    EXPECT_FALSE(state.HasState("b"));
}

TEST_F(GameStateFile, ClearByPrefix)
{
    // With matching true the names that begin with prefix are erased, with false the others are.
    // Every name begins with the empty prefix, so true then empties the store and false erases
    // nothing. "task_1" is shorter than "task_1_longer" and does not match it, so that row keeps
    // all three names.
    struct Case
    {
        std::string prefix;
        bool matching;
        // Listed in the order m_states iterates, which is by name and not by insertion: "level" is
        // added last but comes first.
        std::vector<std::string> kept;
    } cases[] = {
        {"task_", true, {"level"}},
        {"task_", false, {"task_1", "task_2"}},
        {"", true, {}},
        {"", false, {"level", "task_1", "task_2"}},
        {"task_1_longer", true, {"level", "task_1", "task_2"}},
    };
    for (const Case& c : cases)
    {
        CGameState state(File("s.xml"));
        // The store of the previous round saved its remaining states to the same file on
        // destruction, and this one has just loaded them. Without Clear they would mix with the
        // three added below.
        state.Clear();
        for (const char* name : {"task_1", "task_2", "level"})
            state.AddState(name, "v");
        state.ClearByPrefix(c.prefix, c.matching);
        std::vector<std::string> kept;
        for (const auto& entry : state.m_states)
            kept.push_back(entry.first);
        EXPECT_EQ(kept, c.kept) << "'" << c.prefix << "' " << c.matching;
    }
}

TEST_F(GameStateFile, SaveListsStatesInByteOrderAndLoadsThemBack)
{
    const std::string path = File("order.xml");
    {
        CGameState state(path);
        state.AddState("a", "1");
        state.AddState("B", "<&\"quoted\">");
        state.AddState("a", "2");
    } // the destructor saves
    const std::string text = ReadText(path);
    // 'B' is byte 66 and 'a' is byte 97, so "B" is listed first although "a" was added before it.
    // The two values of "a" keep the order in which they were added.
    const size_t upper = text.find("Name=\"B\"");
    const size_t lower = text.find("Name=\"a\" Value=\"1\"");
    ASSERT_NE(upper, std::string::npos) << text;
    ASSERT_NE(lower, std::string::npos) << text;
    EXPECT_LT(upper, lower);
    EXPECT_LT(lower, text.find("Name=\"a\" Value=\"2\""));

    // Loading the file again shows that the markup characters and quotes in the value of "B"
    // survive being written as an attribute.
    CGameState again(path);
    EXPECT_EQ(Values(again, "a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Values(again, "B"), (std::vector<std::string>{"<&\"quoted\">"}));
}

TEST_F(GameStateFile, OnlyTheFirstDataAndCompleteStatesAreRead)
{
    const std::string path = File("hand.xml");
    WriteText(path, "<GameState>\n"
                    "<Other><State Name=\"o\" Value=\"1\"/></Other>\n"
                    "<Data><State Name=\"k\" Value=\"1\"/><Junk/><State Value=\"nameless\"/>"
                    "<State Name=\"k\" Value=\"2\"/></Data>\n"
                    "<Data><State Name=\"late\" Value=\"1\"/></Data>\n"
                    "</GameState>\n");
    CGameState state(path);
    EXPECT_EQ(Values(state, "k"), (std::vector<std::string>{"1", "2"}));
    // One entry means that "o" from outside Data, "late" from the second Data and the State
    // without a name were all left out; the unknown Junk element did not stop the reading of the
    // second "k".
    EXPECT_EQ(state.m_states.size(), 1u);
}

TEST_F(GameStateFile, MissingOrUnparsableFileStartsEmptyAndIsWrittenAtOnce)
{
    // A null pointer stands for a file that does not exist. The cast is needed because a bare
    // nullptr and the string literals would give the braced list no common type.
    for (const char* content : {static_cast<const char*>(nullptr), "<GameState><Data>", "garbage"})
    {
        const std::string path = File("broken.xml");
        std::remove(path.c_str());
        if (content)
            WriteText(path, content);
        CGameState state(path);
        EXPECT_TRUE(state.m_states.empty());
        // Read while the store is still alive, so the text must come from the constructor and not
        // from the save on destruction.
        const std::string text = ReadText(path);
        EXPECT_NE(text.find("<GameState>"), std::string::npos) << text;
        EXPECT_NE(text.find("<Data/>"), std::string::npos) << text;
        // An unparsable file is kept under a new name, not written over.
        const std::vector<std::string> kept = FilesStartingWith("broken.xml.damaged-");
        // An ASSERT, because front() below must not be called on an empty list.
        ASSERT_EQ(kept.size(), content ? 1u : 0u);
        if (content)
        {
            EXPECT_EQ(ReadText(File(kept.front().c_str())), content);
            // The copy is removed so that the next round counts from zero; otherwise "garbage"
            // would find two.
            std::remove(File(kept.front().c_str()).c_str());
        }
    }
}

// One write holds the whole file: the states, the rest of "Data" (the
// preferences) as it was, and a checksum that matches.
TEST_F(GameStateFile, SaveKeepsTheOtherSectionsAndSealsTheFile)
{
    const std::string path = File("p_state.xml");
    WriteText(path, "<GameState><Data><State Name=\"old\" Value=\"1\"/>"
                    "<Preferences><MusicVolume>0.3</MusicVolume></Preferences><Extra>e</Extra></Data>"
                    "<Checksum Value=\"5\"/><Other/></GameState>");
    {
        CGameState state(path);
        state.RemoveState("old");
        state.AddState("new", "2");
        // The destructor saves once more after this. By then the checksum matches, so the count of
        // damaged copies below must still be one.
        ASSERT_TRUE(state.Save());
    }
    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("old"), std::string::npos) << text;
    // One unbroken search text fixes the layout as well as the content: states first, then the
    // other children of Data in their old order, then the checksum after Data. The checksum's
    // number is left open here and verified by IsSectionCorrupted below.
    const size_t data = text.find("<Data>\r\n        <State Name=\"new\" Value=\"2\"/>\r\n"
                                  "        <Preferences>\r\n"
                                  "            <MusicVolume>0.3</MusicVolume>\r\n"
                                  "        </Preferences>\r\n"
                                  "        <Extra>e</Extra>\r\n    </Data>\r\n    <Checksum Value=\"");
    EXPECT_NE(data, std::string::npos) << text;
    XMLDocument document("GameState");
    ASSERT_TRUE(document.Load(path));
    EXPECT_FALSE(IsSectionCorrupted(document, CGameState::s_data));
    EXPECT_EQ(text.find("Value=\"5\""), std::string::npos) << text;
    // The checksum that did not match was of the file before: it is kept aside.
    EXPECT_EQ(FilesStartingWith("p_state.xml.damaged-").size(), 1u);
    EXPECT_EQ(FilesStartingWith("p_state.xml.tmp").size(), 0u);
}

TEST_F(GameStateFile, AssignmentTakesTheValuesButKeepsTheFile)
{
    CGameState mine(File("mine.xml"));
    CGameState other(File("other.xml"));
    other.AddState("k", "v");
    // If the path were copied too, both stores would save to "other.xml" when destroyed.
    mine = other;
    EXPECT_EQ(mine.GetPath(), File("mine.xml"));
    EXPECT_TRUE(mine.HasState("k"));
}

TEST_F(GameStateFile, LookupsOutsideTheStoreThrowAndChangeNothing)
{
    CGameState state(File("s.xml"));
    state.AddState("a", "x");
    EXPECT_THROW(state.GetState("none"), std::out_of_range);
    // The failed lookup must not have inserted an empty state under that name.
    EXPECT_FALSE(state.HasState("none"));
    // Valid indexes run from 0 to GetSize() - 1, so with one value index 1 is already outside.
    EXPECT_THROW(state.GetState("a").Get(1), std::out_of_range);
    EXPECT_EQ(state.GetState("a").Get(0), "x");
    // The record is the store's own.
    state.GetState("a").AddValue("y");
    EXPECT_TRUE(state.GetState("a").HasValue("y"));
}

TEST(GameStateText, BooleanConversions)
{
    // Only the exact texts "true" and "1" count as true. The comparison is case-sensitive and
    // other numbers such as "2" are false.
    struct Case
    {
        const char* text;
        bool value;
    } cases[] = {{"true", true}, {"1", true}, {"0", false},    {"false", false},
                 {"yes", false}, {"", false}, {"TRUE", false}, {"2", false}};
    for (const Case& c : cases)
        EXPECT_EQ(StringToBool(c.text), c.value) << c.text;
    // The written forms are digits, and StringToBool reads both back to the same value.
    EXPECT_EQ(BoolToString(true), "1");
    EXPECT_EQ(BoolToString(false), "0");
}

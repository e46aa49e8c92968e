/*
 * Writes real log pages into a temporary folder and compares the bytes on disk with what a reader
 * of the page should find. A fixed clock and machine report make the output repeatable, so a whole
 * page can be matched against a stored one. The usual path is a file name, then a header that
 * starts a run, then rows, with the file read back after a step. The log is one object shared by
 * the whole process, so the fixture sets its sources and name before each test and clears them
 * afterwards.
 */
#include "Framework/Core/GameLog.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace
{
// Must equal the closing bytes the log writes, since the tests cut pages by this string's size as
// well as comparing with it.
const std::string kFooter = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";
// Stands once in each row, so counting it counts rows whatever their text is.
const std::string kRowOpening = "<TR>\r\n\t<TD width=\"12\" height=\"8\"";

// Takes calendar numbers and shifts them to what std::tm holds: years since 1900 and months from
// 0, so March 2011 becomes 111 and 2. The weekday and day of the year stay 0.
std::tm MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Only the computer name varies, which lets a test tell the block of one run from that of another.
platform::os::SSystemReport TestMachine(const std::string& name)
{
    platform::os::SSystemReport r;
    r.computerName = name;
    r.system = "Test OS 1.0";
    r.language = "en_US";
    r.processor = "GenuineTest, Model 7, ~2400 Mhz";
    r.videoAdapter = "Software rasterizer";
    r.memory = "physical 1024.0 mb (available 512.0 mb), virtual 2048.0 mb (available 1024.0 mb)";
    return r;
}

// Counts matches that don't overlap, as each search resumes behind the last match. The word must
// not be empty: the position would then never move on.
size_t Count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

// Splits at CRLF only, so a lone "\n" stays inside its line. The rest after the last break is
// added even when empty: "a\r\n" gives "a" and "", and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start))
    {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

class GameLogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_log.SetTimeSourceForTests([] { return MakeTime(2011, 3, 5, 9, 7, 33); });
        m_log.SetSystemSourceForTests([] { return TestMachine("TESTPC"); });
        m_log.SetFileName(m_file);
    }
    void TearDown() override
    {
        // The log outlives the fixture, so without this the next user of it would inherit this
        // test's clock, machine and path.
        m_log.SetTimeSourceForTests(nullptr);
        m_log.SetSystemSourceForTests(nullptr);
        m_log.SetFileName("");
    }

    // Has to be declared before m_file, whose initializer reads it; members are initialised in the
    // order of declaration.
    CTempFolder m_folder;
    std::string m_file = m_folder / "Log.html";
    CGameLog& m_log = CGameLog::GetInstance();
};
} // namespace

TEST_F(GameLogTest, FirstRunMatchesTheReferencePageByteForByte)
{
    m_log.WriteHeader();
    const std::string header = ReadFileBytes(m_file);
    // Stops the test before the subtractions below, which would wrap around for a page shorter
    // than the footer.
    ASSERT_GE(header.size(), kFooter.size());
    EXPECT_EQ(header.compare(header.size() - kFooter.size(), kFooter.size(), kFooter), 0);

    // The percent signs show that a message is taken as plain text and not as a format string.
    m_log.Info("100% a<b %s");
    const std::string afterOne = ReadFileBytes(m_file);
    // The row lies where the footer was, and the footer follows it again.
    EXPECT_EQ(afterOne.compare(0, header.size() - kFooter.size(), header, 0, header.size() - kFooter.size()),
              0);
    EXPECT_EQ(afterOne.substr(afterOne.size() - kFooter.size()), kFooter);

    m_log.Warning("two\nlines");
    EXPECT_EQ(ReadFileBytes(m_file),
              ReadFileBytes(SOURCE_DIR "/tests/Framework/Core/golden/first_run_log.html"));
}

TEST_F(GameLogTest, KeepsTheCurrentRunAndTheFiveBefore)
{
    for (int run = 1; run <= 8; ++run)
    {
        const std::string name = "pc" + std::to_string(run);
        // The name is captured by value because the log keeps the source after this pass of the
        // loop has ended.
        m_log.SetSystemSourceForTests([name] { return TestMachine(name); });
        m_log.WriteHeader();
        m_log.Info("first row of " + name);
        m_log.Debug("second row of " + name);

        const std::string text = ReadFileBytes(m_file);
        // The current run and five before it: run 3 expects blocks 1 to 3, run 8 expects blocks 3
        // to 8, which makes six.
        const int oldest = std::max(1, run - 5);
        EXPECT_EQ(Count(text, "Computername:"), static_cast<size_t>(run - oldest + 1)) << "run " << run;
        EXPECT_EQ(Count(text, kFooter), 1u);
        EXPECT_EQ(Count(text, "\r\r\n"), 0u) << "old lines converted twice";
        // Equal counts mean that no "\n" stands without its "\r", in the new rows or in those
        // carried over from earlier runs.
        EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n"));
        for (int kept = 1; kept <= run; ++kept)
        {
            const bool present = kept >= oldest;
            EXPECT_EQ(Count(text, "Computername: pc" + std::to_string(kept) + "<"), present ? 1u : 0u)
                << "run " << run << " block " << kept;
            // Nothing closes the name here, so this relies on one-digit runs: with a tenth run,
            // "pc1" would also be found in "pc10".
            EXPECT_EQ(Count(text, "first row of pc" + std::to_string(kept)), present ? 1u : 0u);
        }
        // Run 6 already belongs here: its oldest block is still pc1, with nothing dropped yet, but
        // the opening lines of that block are expected to be cut all the same.
        if (run >= 6)
        {
            // The oldest kept run starts two lines above its "Computername: " line:
            // its date and first rule are gone.
            const std::vector<std::string> lines = Lines(text);
            ASSERT_GT(lines.size(), 10u);
            EXPECT_EQ(lines[7], "\t\t\t<TR>");
            EXPECT_EQ(lines[8], "\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">");
            EXPECT_EQ(lines[9], "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Computername: pc" +
                                    std::to_string(oldest) + "</FONT></P>");
        }
    }
}

TEST_F(GameLogTest, RowsFromTwoThreadsStayWhole)
{
    m_log.WriteHeader();
    // The semicolon ends the number, so a search for "alpha-1;" can't stop at "alpha-10;".
    auto writer = [this](const std::string& tag)
    {
        for (int i = 0; i < 1000; ++i)
            m_log.Info(tag + std::to_string(i) + ";");
    };
    std::thread first(writer, "alpha-");
    std::thread second(writer, "beta-");
    first.join();
    second.join();

    const std::string text = ReadFileBytes(m_file);
    // Two threads with 1000 rows each. A row torn by the other thread would break this opening or
    // one of the texts searched for below.
    EXPECT_EQ(Count(text, kRowOpening), 2000u);
    EXPECT_EQ(Count(text, "</TBODY>"), 1u);
    EXPECT_EQ(text.substr(text.size() - kFooter.size()), kFooter);
    // Each thread's rows are all there, in its own order.
    for (const std::string tag : {"alpha-", "beta-"})
    {
        size_t at = 0;
        for (int i = 0; i < 1000; ++i)
        {
            // The search goes on from the previous match, so a row that was written too early is
            // not found and the order is checked along with the presence.
            at = text.find(tag + std::to_string(i) + ";", at);
            ASSERT_NE(at, std::string::npos) << tag << i;
        }
    }
}

TEST_F(GameLogTest, RowsWithoutAStartedFileAreDropped)
{
    // A name set but no header written for it yet.
    const std::string other = m_folder / "Other.html";
    m_log.SetFileName(other);
    m_log.Error("lost");
    EXPECT_FALSE(std::filesystem::exists(other));

    // A header that cannot be written (no such folder): rows stay dropped.
    const std::string missing = m_folder / "no-such-folder/Log.html";
    m_log.SetFileName(missing);
    m_log.WriteHeader();
    m_log.Error("lost too");
    EXPECT_FALSE(std::filesystem::exists(missing));

    // The file removed under a running log: nothing is recreated.
    m_log.SetFileName(m_file);
    m_log.WriteHeader();
    std::filesystem::remove(m_file);
    m_log.Info("gone");
    EXPECT_FALSE(std::filesystem::exists(m_file));
}

TEST_F(GameLogTest, AFileNotEndingInTheFooterIsAppendedToNotOverwritten)
{
    m_log.WriteHeader();
    // Five bytes are fewer than the footer has, so going back by the footer's length would land
    // before the start of the file.
    WriteFileBytes(m_file, "short");
    m_log.Info("kept");
    const std::string text = ReadFileBytes(m_file);
    EXPECT_EQ(text.substr(0, 5), "short");
    EXPECT_NE(text.find("kept"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - kFooter.size()), kFooter);
}

TEST_F(GameLogTest, OutsideTextInTheRunBlockCannotBreakThePage)
{
    m_log.SetSystemSourceForTests([] { return TestMachine("evil</TD></TR><script>&"); });
    m_log.WriteHeader();
    const std::string text = ReadFileBytes(m_file);
    EXPECT_NE(text.find("Computername: evil&lt;/TD&gt;&lt;/TR&gt;&lt;script&gt;&amp;</FONT>"),
              std::string::npos);
    EXPECT_EQ(text.find("<script>"), std::string::npos);
    EXPECT_EQ(CGameLog::Escape("a<b>\"c\"&'d'"), "a&lt;b&gt;\"c\"&amp;'d'");
    // The second call gets "&lt;&amp;&gt;" and must leave it alone; escaping each ampersand again
    // would give "&amp;lt;" and so on.
    EXPECT_EQ(CGameLog::Escape(CGameLog::Escape("<&>")), "&lt;&amp;&gt;"); // once is enough
}

// Rows hold text, not HTML: a script's error, a name or a path shows as it is.
TEST_F(GameLogTest, MessageTextIsEscapedAtEveryLevelAndQuotesStay)
{
    m_log.WriteHeader();
    CGameLog& log = m_log;
    // Pairs each level with the label its row should carry, so all four go through the same
    // message and the same check.
    const struct
    {
        std::function<void(const std::string&)> write;
        const char* label;
    } levels[] = {{[&log](const std::string& m) { log.Info(m); }, "Info:"},
                  {[&log](const std::string& m) { log.Debug(m); }, "Debug:"},
                  {[&log](const std::string& m) { log.Error(m); }, "Error:"},
                  {[&log](const std::string& m) { log.Warning(m); }, "Warning:"}};
    for (const auto& level : levels)
        level.write(std::string(level.label) + " [string \"x\"]:1: unexpected symbol near '<eof>' & <b>");
    const std::string text = ReadFileBytes(m_file);
    for (const auto& level : levels)
    {
        // The label is expected twice, first in the row's own markup and then as the start of the
        // message, which ties the text to the row of its level.
        const std::string row =
            std::string(level.label) + "</FONT>\r\n\t\t</STRONG></FONT>" + level.label +
            " [string \"x\"]:1: unexpected symbol near '&lt;eof&gt;' &amp; &lt;b&gt;\t</FONT>";
        EXPECT_NE(text.find(row), std::string::npos) << level.label;
    }
    EXPECT_EQ(text.find("<eof>"), std::string::npos);
    EXPECT_EQ(text.find("<b>"), std::string::npos);
}

TEST_F(GameLogTest, AssertionWritesAnErrorRowAndGoesOn)
{
    m_log.WriteHeader();
    const int value = 2;
    // Holds the line number of the first assertion, so that assertion has to stay directly below.
    const int line = __LINE__ + 1;
    GAME_ASSERT(value == 1);
    // This one holds and must write nothing, which is why three assertions leave two rows.
    GAME_ASSERT(value == 2);
    GAME_ASSERT(value < 1); // the expression is text; the line break is the row's own
    const std::string text = ReadFileBytes(m_file);
    const std::string expected = std::string("<FONT color=\"red\">Error:</FONT>\r\n\t\t</STRONG></FONT>") +
                                 "Assertion failed: (value == 1)<br>" + __FILE__ + "(" +
                                 std::to_string(line) + ") " + __PRETTY_FUNCTION__ + ": \t</FONT></TD>";
    EXPECT_NE(text.find(expected), std::string::npos);
    EXPECT_NE(text.find("Assertion failed: (value &lt; 1)<br>"), std::string::npos);
    EXPECT_EQ(Count(text, "Assertion failed"), 2u);
}

// Single digits are padded to two, so 5 March at 9:07 reads "05.03.2011, 09:07". The date text
// leaves the seconds out, and the time text ends in a colon and two spaces.
TEST(GameLogFormat, DateAndTimeTexts)
{
    EXPECT_EQ(CGameLog::FormatDate(MakeTime(2011, 3, 5, 9, 7, 0)), "05.03.2011, 09:07");
    EXPECT_EQ(CGameLog::FormatDate(MakeTime(2011, 11, 12, 23, 45, 0)), "12.11.2011, 23:45");
    EXPECT_EQ(CGameLog::FormatTime(MakeTime(2011, 3, 5, 9, 7, 3)), "09:07:03:  ");
}

// The new file cannot be started beside the old one: this run's rows are
// dropped, and the previous run's page stays exactly as it was.
TEST_F(GameLogTest, AStartThatCannotWriteNeverAddsRowsToTheEarlierRun)
{
    m_log.WriteHeader();
    m_log.Info("earlier run");
    const std::string earlier = ReadFileBytes(m_file);
    std::filesystem::create_directory(m_file + ".tmp"); // no file can be made under that name

    m_log.SetFileName(m_file);
    m_log.WriteHeader();
    m_log.Error("this run");
    // Comparing the whole page covers both steps at once: the failed header changed nothing and
    // the row after it was not added.
    EXPECT_EQ(ReadFileBytes(m_file), earlier);
}

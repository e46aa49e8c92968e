// The script manager: running files and strings, calls by name, and the one
// error report (console line, console shown, "Lua error: " row) per failure,
// with the stack left as it was on every path.
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Framework/Entities/Entity.h"
#include "Framework/Script/ScriptFixture.h"

namespace
{
// Creates the missing parent folders first, because an ofstream does not. Binary mode keeps '\n'
// as one byte on each platform. The stream is a temporary, so the file is flushed and closed by
// the end of the statement and a following DoFile sees all of it.
void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST_F(ScriptFixture, EveryEntryLeavesTheStackAsItWasAndReportsEachFailureOnce)
{
    // The chunk returns three values, which would stay on the stack if the manager did not drop
    // them; the 'DoString ok' case does the same.
    WriteText(m_temp / "data/lua/ok.lua", "return 1, 2, 3\n");
    Run("function SmOk() return 1, 2 end\n"
        "function SmFails() error('sm fails') end\n"
        "function SmText(console, text) return text end\n");
    ZelvoFramework::CEntity console;

    struct SCase
    {
        const char* what;
        std::function<void()> call;
        // Expected growth of both the console lines and the console-shown count for this one call.
        int reports;
    };
    const std::vector<SCase> cases = {
        {"DoFile ok", [&] { m_manager->DoFile(m_temp / "data/lua/ok.lua"); }, 0},
        {"DoFile missing", [&] { m_manager->DoFile(m_temp / "data/lua/none.lua"); }, 1},
        {"DoString ok", [&] { m_manager->DoString("return 1, 2, 3"); }, 0},
        {"DoString runtime error", [&] { m_manager->DoString("error('x')"); }, 1},
        {"DoString syntax error", [&] { m_manager->DoString("x = = 1"); }, 1},
        {"CallFunction ok", [&] { m_manager->CallFunction("SmOk"); }, 0},
        {"CallFunction raising", [&] { m_manager->CallFunction("SmFails"); }, 1},
        {"CallFunction undefined", [&] { m_manager->CallFunction("SmNoSuchFunction"); }, 1},
        {"CallStringFunction ok", [&] { m_manager->CallStringFunction(&console, "SmText", "t"); }, 0},
        {"CallStringFunction raising", [&] { m_manager->CallStringFunction(&console, "SmFails", "t"); }, 1},
    };
    int failures = 0;
    for (const SCase& c : cases)
    {
        failures += c.reports;
        // Counters are taken before each call and compared as differences, so earlier cases do not
        // disturb later ones.
        const int top = lua_gettop(L);
        const size_t lines = m_lines.size();
        const int shown = m_shown;
        c.call();
        EXPECT_EQ(top, lua_gettop(L)) << c.what;
        EXPECT_EQ(lines + c.reports, m_lines.size()) << c.what;
        EXPECT_EQ(shown + c.reports, m_shown) << c.what;
    }
    // The log is compared once as a total: six of the ten cases fail, so six rows are expected.
    EXPECT_EQ(failures, LogErrorRows());
}

TEST_F(ScriptFixture, SyntaxErrorInAFileRunsNothingOfItAndCitesFileAndLine)
{
    WriteText(m_temp / "data/Lua/Broken.lua", "smEarly = 1\nx = = 1\n");
    // Any letter case and backslashes find the file.
    m_manager->DoFile(m_temp.Path() + "\\DATA\\lua\\broken.LUA");
    ASSERT_EQ(1u, m_lines.size());
    // The message cites the name as the caller spelled it, not the 'Broken.lua' on disk.
    EXPECT_NE(std::string::npos, m_lines[0].find("broken.LUA:2:")) << m_lines[0];
    EXPECT_EQ(1, m_shown);
    EXPECT_EQ(1, LogErrorRows());
    EXPECT_EQ("<nil>", Global("smEarly"));
}

TEST_F(ScriptFixture, FileFoundWhateverTheCaseRuns)
{
    WriteText(m_temp / "data/Lua/GameInit.lua", "smInit = 'ran'\n");
    m_manager->DoFile(m_temp.Path() + "/data\\lua\\gameinit.lua");
    EXPECT_TRUE(m_lines.empty());
    EXPECT_EQ("ran", Global("smInit"));
}

TEST_F(ScriptFixture, DoStringSetsGlobalsAndCitesItsFirstLineAsTheChunk)
{
    m_manager->DoString("smAssigned = 'yes'");
    EXPECT_EQ("yes", Global("smAssigned"));

    m_manager->DoString("local a = 1\nerror('second line')");
    ASSERT_EQ(1u, m_lines.size());
    // Position 0 means that the message begins with the chunk name. Lua builds that name from the
    // first source line and adds '...' when more follows; the 2 is the line of the error call.
    EXPECT_EQ(0u, m_lines[0].find("[string \"local a = 1...\"]:2:")) << m_lines[0];
    EXPECT_EQ(1, LogErrorRows());
}

TEST_F(ScriptFixture, CallOfAnUndefinedGlobalIsReportedAndTheCallerGoesOn)
{
    m_manager->CallFunction("SmUndefinedCallback");
    ASSERT_EQ(1u, m_lines.size());
    EXPECT_NE(std::string::npos, m_lines[0].find("attempt to call a nil value")) << m_lines[0];
    EXPECT_EQ(1, m_shown);
    EXPECT_EQ(1, LogErrorRows());
    // Run also checks that no further line was reported, so the earlier failure has left the state
    // usable.
    Run("smAfter = 'still running'");
    EXPECT_EQ("still running", Global("smAfter"));
}

// A result that is not a string comes back as an empty string without a report, while a raised
// error gives an empty string and one report. The number case matters because lua_tostring alone
// would turn 42 into text.
TEST_F(ScriptFixture, CallStringFunctionGivesOnlyStringResults)
{
    Run("function SmString(c, t) return c:GetName() .. ':' .. t end\n"
        "function SmNil(c, t) return nil end\n"
        "function SmNumber(c, t) return 42 end\n"
        "function SmRaises(c, t) error('raised ' .. t) end\n"
        "function SmRaisesTable(c, t) error({}) end\n");
    ZelvoFramework::CEntity console;
    console.SetName("console");

    struct SCase
    {
        const char* function;
        const char* result;
        size_t reports;
    };
    const SCase cases[] = {
        {"SmString", "console:cmd", 0}, {"SmNil", "", 0}, {"SmNumber", "", 0}, {"SmRaises", "", 1}};
    for (const SCase& c : cases)
    {
        m_lines.clear();
        EXPECT_EQ(c.result, m_manager->CallStringFunction(&console, c.function, "cmd")) << c.function;
        EXPECT_EQ(c.reports, m_lines.size()) << c.function;
    }

    m_lines.clear();
    // The error value is a table and so has no message text; the report must still be made, with a
    // fixed description in its place.
    EXPECT_EQ("", m_manager->CallStringFunction(&console, "SmRaisesTable", "cmd"));
    ASSERT_EQ(1u, m_lines.size());
    EXPECT_EQ("(error object is a table value)", m_lines[0]);
    // Clearing m_lines does not touch the log file, so the row from SmRaises is still counted
    // along with this one.
    EXPECT_EQ(2, LogErrorRows());
}

// The entity lives on the C++ stack, so a collector that deleted it would corrupt the test.
// Reading X after the collection shows that the script changed this very object and left it alive.
TEST_F(ScriptFixture, SetGlobalHandsOverAPointerThatLuaDoesNotOwn)
{
    ZelvoFramework::CEntity object;
    object.SetName("global object");
    m_manager->SetGlobal("smObject", &object);
    Run("assert(smObject:GetName() == 'global object')\n"
        "smObject:SetX(7)\n"
        "smObject = nil\n"
        "collectgarbage('collect')\n");
    EXPECT_EQ(7.0f, object.GetX());
}

TEST_F(ScriptFixture, WorkerThreadAndMainThreadShareTheStateSafely)
{
    // Each counter is a read, an add and a write in Lua, so calls that interleaved could lose
    // increments and end below 2000.
    Run("smWorkerCalls = 0\nfunction SmWorker() smWorkerCalls = smWorkerCalls + 1 end\nsmMainRuns = 0");
    std::thread worker(
        [this]
        {
            for (int i = 0; i < 2000; ++i)
                m_manager->CallFunction("SmWorker");
        });
    // The small tables give the collector work while the other thread is calling in.
    for (int i = 0; i < 2000; ++i)
        m_manager->DoString("smMainRuns = smMainRuns + 1 local t = {} for k = 1, 10 do t[k] = k end");
    // Global reads the Lua state directly rather than through the manager, so the worker must have
    // finished first.
    worker.join();
    EXPECT_EQ("2000", Global("smWorkerCalls"));
    EXPECT_EQ("2000", Global("smMainRuns"));
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(ScriptFixture, AnErrorRowShowsTheScriptsMessageAsText)
{
    // The chunk ends where an expression is expected, so Lua's message names '<eof>'. Written raw
    // into the HTML log it would be taken for a tag, hence the check for the escaped form and for
    // the absence of the raw one.
    m_manager->DoString("x = (");
    const std::string text = ReadFileBytes(m_logFile);
    EXPECT_NE(text.find("near '&lt;eof&gt;'"), std::string::npos) << text;
    EXPECT_EQ(text.find("<eof>"), std::string::npos);
}

TEST_F(ScriptFixture, AScriptPastTheMemoryBudgetGetsNotEnoughMemoryAndTheStateLivesOn)
{
    const size_t oldLimit = m_manager->GetMemoryLimit();
    // The limit is set relative to current use, leaving 16 MiB of room however much the state
    // already holds.
    m_manager->SetMemoryLimit(m_manager->GetMemoryUsed() + (size_t(16) << 20));
    // Appending i makes each string different, since Lua could share equal ones and memory would
    // hardly grow. At over 4096 bytes apiece, fewer than 4096 strings fill the 16 MiB. The table
    // is local, so it becomes garbage once the call fails.
    Run("function SmGrow() local t = {} local i = 0 while true do i = i + 1 t[i] = string.rep('x', 4096) .. "
        "i end end");
    ZelvoFramework::CEntity console;
    struct SCase
    {
        const char* what;
        std::function<void()> call;
    };
    // Lua raises this failure without the message handler: every entry reports it itself.
    const std::vector<SCase> cases = {
        {"DoString", [&] { m_manager->DoString("SmGrow()"); }},
        {"CallFunction", [&] { m_manager->CallFunction("SmGrow"); }},
        {"CallStringFunction", [&] { m_manager->CallStringFunction(&console, "SmGrow", "x"); }},
    };
    for (const SCase& c : cases)
    {
        m_lines.clear();
        m_shown = 0;
        // The log keeps growing over the cases, so rows are compared with the count before the
        // call, whereas lines and shown are reset.
        const int rowsBefore = LogErrorRows();
        c.call();
        ASSERT_EQ(1u, m_lines.size()) << c.what;
        EXPECT_NE(std::string::npos, m_lines[0].find("not enough memory")) << c.what << ": " << m_lines[0];
        EXPECT_EQ(1, m_shown) << c.what;
        EXPECT_EQ(rowsBefore + 1, LogErrorRows()) << c.what;
        // What the script held is freed: the next script runs.
        EXPECT_LT(m_manager->GetMemoryUsed(), m_manager->GetMemoryLimit() - (size_t(8) << 20)) << c.what;
        Run("local t = {} for i = 1, 1000 do t[i] = i end");
    }
    // The script state is shared by the tests of this process, so the old limit has to be put
    // back.
    m_manager->SetMemoryLimit(oldLimit);
}

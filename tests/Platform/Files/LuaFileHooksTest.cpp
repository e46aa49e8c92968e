/*
 * Runs small Lua chunks in a fresh interpreter with the file hooks installed and checks how
 * dofile, loadfile, require, io.open and io.lines treat paths whose case or separators differ from
 * those on disk. The fixture works inside a temporary folder, so the relative paths in the chunks
 * resolve there. Results travel through Lua globals: a chunk assigns them and the test reads them
 * back as strings. One test calls LoadLuaFile directly to check its return code and what it leaves
 * on the stack.
 */
#include "Platform/Files/LuaFileHooks.h"

#include "Platform/Files/FileSystem.h"

#include "TempFolder.h"

extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

#include <gtest/gtest.h>

using namespace platform::files;

namespace
{
class LuaFileHooksTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The same relative names mean a different folder in each test, so lookups remembered from
        // an earlier one are dropped first.
        InvalidateCache();
        m_temp.Dir("data");
        m_temp.Dir("data/lua");
        m_temp.Dir("data/lua/screens");
        // The counter tells how often the chunk ran in one Lua state, and the two return values
        // show that dofile passes on more than one result.
        m_temp.Write("data/lua/gameinit.lua", "counter = (counter or 0) + 1\nreturn 'init', 2\n");
        m_temp.Write("data/lua/screens/panel.lua", "local name = ...\nreturn { loaded = name }\n");
        m_temp.Write("data/lua/bad.lua", "x = = 1\n");
        m_temp.Write("data/lua/fails.lua", "#!/usr/bin/lua\nerror('boom')\n");
        m_temp.Write("data/lua/lines.txt", "one\ntwo\n");
        // Opening a FIFO for reading blocks until a writer comes, so a hook that opened this one
        // would hang the test.
        mkfifo(m_temp.Native("data/lua/pipe.lua").c_str(), 0600);
        L = luaL_newstate();
        luaL_openlibs(L);
        // The standard libraries must be open by now: opening them later would put the stock
        // dofile, loadfile and io functions back.
        InstallLuaFileHooks(L);
        Run("package.path = './?.lua'");
    }
    void TearDown() override { lua_close(L); }

    // Runs a chunk; returns "" on success, else the error message.
    std::string Run(const char* code)
    {
        // On success nothing is popped, so chunks should hand results over in globals rather than
        // return them.
        if (luaL_dostring(L, code) == 0)
            return std::string();
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }
    std::string Global(const char* name)
    {
        lua_getglobal(L, name);
        // Numbers also count as strings here, so a global holding 3 reads as "3", while nil,
        // booleans and tables give the marker. The text is copied before the pop, because a
        // converted number lives only in the stack slot.
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<not a string>";
        lua_pop(L, 1);
        return value;
    }

    // The constructor has already entered the folder when SetUp runs, and the destructor leaves it
    // only after TearDown.
    CTempFolder m_temp;
    lua_State* L = nullptr;
};
} // namespace

TEST_F(LuaFileHooksTest, DoFileAndLoadFileFindWronglyCasedNames)
{
    // Backslashes are escaped twice, once for C++ and once for Lua, so the hook receives
    // data\Lua\GameInit.lua.
    ASSERT_EQ(Run("a, b = dofile('data\\\\Lua\\\\GameInit.lua')"), "");
    EXPECT_EQ(Global("a"), "init");
    EXPECT_EQ(Global("b"), "2");
    // loadfile compiles without running, so the count is one dofile plus two calls of f: 1 + 2 =
    // 3.
    ASSERT_EQ(Run("f = assert(loadfile('DATA/LUA/GAMEINIT.LUA')); f(); f()"), "");
    EXPECT_EQ(Global("counter"), "3");

    // The chunk keeps the name it was asked for.
    ASSERT_EQ(Run("src = debug.getinfo(loadfile('Data/Lua/GameInit.lua'), 'S').source"), "");
    EXPECT_EQ(Global("src"), "@Data/Lua/GameInit.lua");
}

TEST_F(LuaFileHooksTest, SpecialFilesAreNotOpenedForReading)
{
    // A FIFO would block io.open until a writer came.
    ASSERT_EQ(Run("f, msg = io.open('Data/Lua/Pipe.lua') ok = f == nil"), "");
    EXPECT_EQ(Global("msg"), "Data/Lua/Pipe.lua: not a regular file");
    ASSERT_EQ(Run("d = io.open('data/lua', 'r')"), "");
    // io.open gives nil for a folder, which Global reports with its marker.
    EXPECT_EQ(Global("d"), "<not a string>");
    EXPECT_NE(Run("for l in io.lines('data/lua/pipe.lua') do end"), "");
}

TEST_F(LuaFileHooksTest, ErrorsNameTheOriginalPath)
{
    EXPECT_EQ(Run("dofile('data/Lua/Missing.lua')"),
              "cannot open data/Lua/Missing.lua: No such file or directory");
    ASSERT_EQ(Run("f, msg = loadfile('Data\\\\Lua\\\\Missing.lua')"), "");
    EXPECT_EQ(Global("msg"), "cannot open Data\\Lua\\Missing.lua: No such file or directory");

    // rfind with position 0 is a "starts with" test; the rest of the message is the Lua parser's
    // own wording.
    EXPECT_EQ(Run("dofile('Data/Lua/Bad.lua')").rfind("Data/Lua/Bad.lua:1:", 0), 0u);
    // The exec line is skipped but still counted.
    EXPECT_EQ(Run("dofile('DATA/lua/fails.lua')"), "DATA/lua/fails.lua:2: boom");
}

TEST_F(LuaFileHooksTest, LoadLuaFileReturnCodes)
{
    struct SCase
    {
        const char* name;
        int code;
        // Null marks the success case, where a function is expected instead of a message.
        const char* messageStart;
    };
    const SCase cases[] = {
        {"Data/Lua/GameInit.lua", 0, nullptr},
        {"data/lua/nothing.lua", LUA_ERRFILE, "cannot open data/lua/nothing.lua"},
        {"data/LUA", LUA_ERRFILE, "cannot open data/LUA"},                   // a folder
        {"data/lua/pipe.lua", LUA_ERRFILE, "cannot open data/lua/pipe.lua"}, // a FIFO: no wait
        {"DATA/lua/bad.lua", LUA_ERRSYNTAX, "DATA/lua/bad.lua:1:"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int top = lua_gettop(L);
        EXPECT_EQ(LoadLuaFile(L, c.name), c.code);
        // Success and failure both push exactly one value, the function or the message. The check
        // is fatal because the lines below read and pop that value.
        ASSERT_EQ(lua_gettop(L), top + 1);
        if (c.messageStart)
            EXPECT_EQ(std::string(lua_tostring(L, -1)).rfind(c.messageStart, 0), 0u) << lua_tostring(L, -1);
        else
            EXPECT_TRUE(lua_isfunction(L, -1));
        lua_pop(L, 1);
    }
}

TEST_F(LuaFileHooksTest, RequireSearchesPackagePathThroughTheResolver)
{
    // Dots become folder separators in the package.path template, so this asks for
    // ./Data/Lua/Screens/Panel.lua and finds data/lua/screens/panel.lua.
    ASSERT_EQ(Run("m = require('Data.Lua.Screens.Panel'); loaded = m.loaded"), "");
    EXPECT_EQ(Global("loaded"), "Data.Lua.Screens.Panel");
    ASSERT_EQ(Run("same = (require('Data.Lua.Screens.Panel') == m)"), "");
    // Loader 2 is the one that searches package.path. Called directly, it returns the compiled
    // chunk without running it, so its source name can be inspected.
    ASSERT_EQ(Run("src = debug.getinfo(package.loaders[2]('data.LUA.gameinit'), 'S').source"), "");
    EXPECT_EQ(Global("src"), "@./data/LUA/gameinit.lua");

    const std::string missing = Run("require('Data.Lua.Nowhere')");
    EXPECT_NE(missing.find("no file './Data/Lua/Nowhere.lua'"), std::string::npos) << missing;

    // A file that is found but does not compile ends the search with an error, rather than
    // counting as not found.
    const std::string bad = Run("require('data.lua.BAD')");
    EXPECT_NE(bad.find("error loading module 'data.lua.BAD' from file './data/lua/BAD.lua'"),
              std::string::npos)
        << bad;
}

TEST_F(LuaFileHooksTest, IoOpenAndLinesResolveReadsAndWriteExactly)
{
    ASSERT_EQ(Run("local f = assert(io.open('Data\\\\Lua\\\\Lines.TXT')); text = f:read('*a'); f:close()"),
              "");
    EXPECT_EQ(Global("text"), "one\ntwo\n");
    ASSERT_EQ(Run("all = ''; for l in io.lines('DATA/lua/lines.txt') do all = all .. l .. ';' end"), "");
    EXPECT_EQ(Global("all"), "one;two;");

    ASSERT_EQ(Run("f, msg = io.open('Data/Lua/Absent.txt', 'r')"), "");
    EXPECT_EQ(Global("msg"), "Data/Lua/Absent.txt: No such file or directory");
    const std::string linesError = Run("for l in io.lines('Data/Lua/Absent.txt') do end");
    EXPECT_NE(linesError.find("Data/Lua/Absent.txt: No such file or directory"), std::string::npos)
        << linesError;

    // Writes keep their case and become visible to the resolver at once.
    ASSERT_EQ(Run("local f = assert(io.open('data\\\\lua\\\\Out.txt', 'w')); f:write('w'); f:close()"), "");
    EXPECT_EQ(m_temp.Read("data/lua/Out.txt"), "w");
    // InvalidateCache is not called between the write and this read, so the hooks alone must make
    // the new file visible.
    ASSERT_EQ(Run("local f = assert(io.open('DATA/LUA/OUT.TXT', 'r')); back = f:read('*a'); f:close()"), "");
    EXPECT_EQ(Global("back"), "w");
}

// docs/scripting.md is made from the live registrations of a started game
// (luabind's class registry and the global table) and the hand-written
// meanings in docs/scripting-meanings.txt. The test fails when a registered
// name has no meaning, and when docs/scripting.md is not what the
// registrations give today. To write a fresh one:
//   SCRIPT_DOCS_OUT=$PWD/docs/scripting.md build/tests/test_framework --gtest_filter='ScriptDocs.*'
// (an absolute path: the game runs in its own folder)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <luabind/class_info.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/luabind.hpp>

// Compares what a booted game has registered with Lua against the written documentation. The
// fixture boots the game, copies class names, bases, members, global functions and global objects
// out of the Lua state, and parses the meanings file. Keys() turns the copies into lookup keys for
// the first test, and Markdown() joins copies and meanings into the full document for the second.
// Both use the same key spelling, so a key that passes the first test is also found when the
// document is written.
extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "Base/GameApp.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
using luabind::detail::class_rep;

// A plain copy of what luabind knows about one class. The tests work from these copies and do not
// go back to the Lua state after SetUp.
struct SClass
{
    std::string name;
    // Direct bases, in the order luabind lists them; remoter ancestors appear under their own
    // class.
    std::vector<std::string> bases;
    std::set<std::string> members; // its own, not those of a base
};

// Returns the string keys of the class's method table and leaves the Lua stack as it found it.
std::set<std::string> TableKeys(lua_State* L, const class_rep* crep)
{
    std::set<std::string> keys;
    crep->get_table(L);
    // nil asks lua_next for the first pair. In the loop the value is popped and the key stays to
    // find the next pair; at the end lua_next removes the last key, so the final pop takes the
    // table itself.
    lua_pushnil(L);
    while (lua_next(L, -2))
    {
        // The type is tested first because lua_tostring turns a number key into a string in place,
        // which would confuse the next lua_next.
        if (lua_type(L, -2) == LUA_TSTRING)
            keys.insert(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return keys;
}

// Collects the ancestors at any depth, without crep itself. The set also marks what was visited:
// insert reports false for a base already reached, so one shared by two parents is walked once.
void AllBases(const class_rep* crep, std::set<const class_rep*>& out)
{
    for (const class_rep* base : crep->bases())
        if (base && out.insert(base).second)
            AllBases(base, out);
}

std::map<std::string, SClass> Classes(lua_State* L)
{
    std::map<std::string, SClass> classes;
    luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
    for (const auto& entry : registry->get_classes())
    {
        const class_rep* crep = entry.second;
        // Unnamed classes and names with '<', as in a template name, are left out of the
        // documentation.
        if (!crep || !crep->name() || !*crep->name() ||
            std::string(crep->name()).find('<') != std::string::npos)
            continue;
        SClass c;
        c.name = crep->name();
        for (const class_rep* base : crep->bases())
            if (base && base->name())
                c.bases.push_back(base->name());
        // The union of the keys of all ancestors. A key found there is dropped from the class's
        // own members, so a method that a class overrides is documented at the base alone.
        std::set<const class_rep*> bases;
        AllBases(crep, bases);
        std::set<std::string> inherited;
        for (const class_rep* base : bases)
        {
            const std::set<std::string> keys = TableKeys(L, base);
            inherited.insert(keys.begin(), keys.end());
        }
        // Names that start with two underscores are internals, not script methods. A key shorter
        // than two characters, such as "x", compares unequal and is kept.
        for (const std::string& key : TableKeys(L, crep))
            if (!inherited.count(key) && key != "__luabind_class" && key.compare(0, 2, "__") != 0)
                c.members.insert(key);
        // The map sorts by name, which keeps the generated document stable whatever order the
        // registry has. Of two entries with one name, the later replaces the earlier.
        classes[c.name] = c;
    }
    return classes;
}

// The globals a bare Lua state with the standard libraries already has.
std::set<std::string> StandardGlobals()
{
    // A throwaway state, separate from the game's. The names are copied into strings, so they
    // outlive lua_close.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::set<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX))
    {
        if (lua_type(L, -2) == LUA_TSTRING)
            names.insert(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    lua_close(L);
    return names;
}

// Functions the program defines (C functions) and objects it sets, by name.
void Globals(lua_State* L, std::set<std::string>& functions, std::set<std::string>& objects)
{
    const std::set<std::string> standard = StandardGlobals();
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX))
    {
        if (lua_type(L, -2) == LUA_TSTRING)
        {
            const std::string name = lua_tostring(L, -2);
            if (!standard.count(name))
            {
                // Functions written in Lua are not C functions and so are skipped. luabind's
                // classes are userdata too, hence the is_class_rep test: they belong to Classes(),
                // not to the objects.
                if (lua_iscfunction(L, -1))
                    functions.insert(name);
                else if (lua_type(L, -1) == LUA_TUSERDATA && !luabind::detail::is_class_rep(L, -1))
                    objects.insert(name);
            }
        }
        lua_pop(L, 1);
    }
}

std::string ReadText(const std::string& path)
{
    // Binary mode keeps line ends as they are, since the document is compared byte for byte. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "key | meaning" lines; # starts a comment; \n in a meaning is a line break.
std::map<std::string, std::string> Meanings(const std::string& text, std::vector<std::string>& order)
{
    std::map<std::string, std::string> meanings;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        // The first separator splits the line, so "a | b | c" has the key "a" and the meaning "b |
        // c".
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos)
            continue;
        const std::string key = line.substr(0, bar);
        std::string meaning = line.substr(bar + 3);
        // Two characters, a backslash and an n, become one line break; the search goes on just
        // after it.
        for (size_t at = meaning.find("\\n"); at != std::string::npos; at = meaning.find("\\n", at + 1))
            meaning.replace(at, 2, "\n");
        // A repeated key keeps its last meaning but stands twice in order, so a callback listed
        // twice would be printed twice.
        meanings[key] = meaning;
        order.push_back(key);
    }
    return meanings;
}

class ScriptDocs : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_harness.Boot());
        CScriptManager* manager = CScriptManager::GetInstance();
        // Held to the end of SetUp, while the class registry and the globals are read.
        auto lock = manager->Lock();
        lua_State* L = manager->GetLuaState();
        m_classes = Classes(L);
        Globals(L, m_functions, m_objects);
        m_meanings = Meanings(ReadText(std::string(SOURCE_DIR) + "/docs/scripting-meanings.txt"), m_order);
    }

    // Every key the registrations need a meaning for.
    std::vector<std::string> Keys() const
    {
        // Forms the keys as the meanings file writes them: "global APP", "function
        // CreateLoadScreen", "class GameApp", and class, dot, member for a member.
        std::vector<std::string> keys;
        for (const std::string& name : m_objects)
            keys.push_back("global " + name);
        for (const std::string& name : m_functions)
            keys.push_back("function " + name);
        for (const auto& entry : m_classes)
        {
            keys.push_back("class " + entry.first);
            for (const std::string& member : entry.second.members)
                keys.push_back(entry.first + "." + member);
        }
        return keys;
    }

    std::string Meaning(const std::string& key) const
    {
        // An unknown key gives an empty text, so the document can be made even while meanings are
        // missing.
        auto it = m_meanings.find(key);
        return it == m_meanings.end() ? std::string() : it->second;
    }

    std::string Markdown() const
    {
        std::ostringstream md;
        md << Meaning("doc intro") << "\n\n";
        md << "## Global objects\n\n";
        for (const std::string& name : m_objects)
            md << "- `" << name << "`: " << Meaning("global " + name) << "\n";
        md << "\n## Global functions\n\n";
        // Unlike the globals above, no colon or space is put after the name: the meaning has to
        // bring its own, for instance an argument list that follows directly.
        for (const std::string& name : m_functions)
            md << "- `" << name << "`" << Meaning("function " + name) << "\n";
        md << "\n## Classes\n\n";
        for (const auto& entry : m_classes)
        {
            const SClass& c = entry.second;
            md << "### " << c.name << "\n\n" << Meaning("class " + c.name) << "\n";
            if (!c.bases.empty())
            {
                md << "\nBases:";
                for (const std::string& base : c.bases)
                    md << " `" << base << "`";
                md << ".\n";
            }
            if (!c.members.empty())
                md << "\n";
            for (const std::string& member : c.members)
                md << "- `" << member << "`" << Meaning(c.name + "." + member) << "\n";
            md << "\n";
        }
        md << "## Callbacks the program calls by name\n\n" << Meaning("callbacks intro") << "\n\n";
        // Callbacks are not registered anywhere, so they come from the meanings file alone and
        // keep its order. "callback " is nine characters long, which substr(9) cuts off.
        for (const std::string& key : m_order)
            if (key.compare(0, 9, "callback ") == 0)
                md << "- `" << key.substr(9) << "`: " << Meaning(key) << "\n";
        return md.str();
    }

    CGameHarness m_harness;
    std::map<std::string, SClass> m_classes;
    std::set<std::string> m_functions, m_objects;
    std::map<std::string, std::string> m_meanings;
    std::vector<std::string> m_order;
};
} // namespace

TEST_F(ScriptDocs, EveryRegisteredNameHasAMeaning)
{
    // Gathers all missing keys before reporting, and prints them in the form of the meanings file,
    // ready to be filled in.
    std::vector<std::string> missing;
    for (const std::string& key : Keys())
        if (!m_meanings.count(key))
            missing.push_back(key);
    std::string list;
    for (const std::string& key : missing)
        list += key + " | \n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " names without a meaning:\n" << list;
    // With nothing registered there would be no keys and so none missing; these three known names
    // rule that out.
    ASSERT_TRUE(m_classes.count("GameApp")) << "the application's class is registered";
    EXPECT_TRUE(m_objects.count("APP"));
    EXPECT_TRUE(m_functions.count("CreateLoadScreen"));
}

TEST_F(ScriptDocs, ScriptingMdIsWhatTheRegistrationsGive)
{
    const std::string fresh = Markdown();
    if (const char* out = std::getenv("SCRIPT_DOCS_OUT"))
        std::ofstream(out, std::ios::binary) << fresh;
    // Compared inside EXPECT_TRUE so that a mismatch does not print both documents in full.
    EXPECT_TRUE(fresh == ReadText(std::string(SOURCE_DIR) + "/docs/scripting.md"))
        << "docs/scripting.md is out of date; see the head of this test for how to write it again";
}

// luabind built against Lua 5.1: bound classes, script subclasses that override
// a virtual called from C++, and C++ exceptions surfacing as Lua errors.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// Binds a small class and a throwing function into a fresh Lua state, runs short scripts against
// them and checks the outcome from C++. A virtual call made in C++ goes through the wrapper into
// Lua, which runs the script's override or falls back to the registered default. The Lua headers
// are plain C, so they are included with C linkage.
extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace
{

struct Base
{
    virtual ~Base() {}
    virtual int Value() const { return 1; }
    // Not virtual itself, but it calls Value through the vtable, so an override in a script
    // changes its result.
    int Twice() const { return 2 * Value(); }
};

struct BaseWrapper : Base, luabind::wrap_base
{
    // Looks up "Value" on the Lua object behind this instance and calls it.
    int Value() const override { return luabind::call_member<int>(this, "Value"); }
    // The qualified call skips virtual dispatch. A plain self->Value() would go back into Lua,
    // find this default again and never end.
    static int DefaultValue(const Base* self) { return self->Base::Value(); }
};

void Throwing()
{
    throw std::runtime_error("bad thing");
}

class LuaState
{
  public:
    LuaState() : L(luaL_newstate())
    {
        luaL_openlibs(L);
        // Must run before any class or function is registered in the state.
        luabind::open(L);
        luabind::module(L)[luabind::class_<Base, BaseWrapper>("Base")
                               .def(luabind::constructor<>())
                               .def("Value", &Base::Value, &BaseWrapper::DefaultValue)
                               .def("Twice", &Base::Twice),
                           luabind::def("Throwing", &Throwing)];
    }
    ~LuaState() { lua_close(L); }
    std::string Run(const char* code)
    {
        if (luaL_dostring(L, code) == 0)
            return "";
        // Copied before the pop, because the pointer is good only while the string is on the Lua
        // stack.
        std::string msg = lua_tostring(L, -1);
        lua_pop(L, 1);
        return msg;
    }
    lua_State* L;
};

} // namespace

TEST(Luabind, ScriptClassOverridesVirtualCalledFromCpp)
{
    LuaState s;
    ASSERT_EQ(s.Run("class 'Derived'(Base)\n"
                    "function Derived:__init() Base.__init(self) end\n"
                    "function Derived:Value() return 21 end\n"
                    "d = Derived()\n"
                    "plain = Base()\n"),
              "");
    {
        // The inner block ends the life of d, which refers into the Lua state, before s closes
        // that state.
        luabind::object d = luabind::globals(s.L)["d"];
        Base* b = luabind::object_cast<Base*>(d);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Twice(), 42);
        Base* p = luabind::object_cast<Base*>(luabind::globals(s.L)["plain"]);
        // An instance of the base class made in Lua has no override, so the result is 2 * 1.
        EXPECT_EQ(p->Twice(), 2);
    }
}

TEST(Luabind, CppExceptionBecomesLuaError)
{
    LuaState s;
    std::string err = s.Run("Throwing()");
    EXPECT_NE(err.find("bad thing"), std::string::npos) << err;
    // pcall catches the error inside Lua, so the script as a whole succeeds and Run returns an
    // empty string.
    EXPECT_EQ(s.Run("ok, msg = pcall(Throwing) assert(not ok) assert(string.find(msg, 'bad thing'))"), "");
}

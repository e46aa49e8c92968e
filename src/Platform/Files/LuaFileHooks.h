#pragma once
// Resolver-aware replacements of Lua's dofile, loadfile, io.open, io.lines and a
// require searcher. Chunk names stay the names as given ("@" + name).
extern "C"
{
#include <lua.h>
}

namespace platform
{
namespace files
{
// Needs the base, io and package libraries opened first.
void InstallLuaFileHooks(lua_State* L);
// luaL_loadfile through the resolver: same return codes (0, LUA_ERRSYNTAX,
// LUA_ERRMEM, LUA_ERRFILE) and messages ("cannot open <name>").
int LoadLuaFile(lua_State* L, const char* path);
} // namespace files
} // namespace platform

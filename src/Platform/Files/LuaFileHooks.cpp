#include "Platform/Files/LuaFileHooks.h"

#include "Platform/Files/FileSystem.h"

extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace platform
{
namespace files
{
namespace
{
struct SChunk
{
    const char* data;
    size_t size;
};

const char* ReadChunk(lua_State*, void* userData, size_t* size)
{
    SChunk* chunk = static_cast<SChunk*>(userData);
    if (chunk->size == 0)
        return nullptr;
    *size = chunk->size;
    chunk->size = 0;
    return chunk->data;
}

int FileError(lua_State* L, const char* what, const char* name, int error)
{
    lua_pushfstring(L, "cannot %s %s: %s", what, name, std::strerror(error));
    return LUA_ERRFILE;
}

// dofile([name]): runs the chunk, returning all its results.
int HookDoFile(lua_State* L)
{
    const char* name = luaL_optstring(L, 1, nullptr);
    int base = lua_gettop(L);
    if (LoadLuaFile(L, name) != 0)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// loadfile([name]): the chunk, or nil and the message.
int HookLoadFile(lua_State* L)
{
    const char* name = luaL_optstring(L, 1, nullptr);
    if (LoadLuaFile(L, name) == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// Lua raises errors with longjmp, which skips C++ destructors: no C++ object
// may be alive across a call that can raise (lua_call, luaL_error, ...).

// io.open(name [, mode]) through the resolver; upvalue 1 is the library's own io.open.
int HookIoOpen(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const char* mode = luaL_optstring(L, 2, "r");
    const bool reading = mode[0] == 'r';
    lua_settop(L, 2);
    {
        std::string native = reading ? ResolvePath(name) : WritePath(name);
        struct stat st;
        // Only regular files are read: opening a FIFO would block the game.
        if (reading && !native.empty() && stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        {
            lua_pushnil(L);
            lua_pushfstring(L, "%s: not a regular file", name);
            lua_pushinteger(L, S_ISDIR(st.st_mode) ? EISDIR : ENOENT);
            return 3;
        }
        // Unresolved, the library reports the failure under the name as given.
        lua_pushstring(L, native.empty() ? name : native.c_str()); // 3: the native name
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 3);
    lua_pushvalue(L, 2);
    lua_call(L, 2, LUA_MULTRET);
    const int results = lua_gettop(L) - 3;
    if (!reading)
        InvalidateCache();
    // A failure names the file as the script gave it.
    const char* native = lua_tostring(L, 3);
    if (results >= 2 && lua_isnil(L, 4) && lua_isstring(L, 5) && std::strcmp(native, name) != 0)
    {
        const char* message = lua_tostring(L, 5);
        const size_t length = std::strlen(native);
        if (std::strncmp(message, native, length) == 0)
        {
            lua_pushfstring(L, "%s%s", name, message + length);
            lua_replace(L, 5);
        }
    }
    return results;
}

// io.lines([name]); upvalue 1 is the library's own io.lines.
int HookIoLines(lua_State* L)
{
    if (lua_isnoneornil(L, 1))
    {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_call(L, 0, 1);
        return 1;
    }
    const char* name = luaL_checkstring(L, 1);
    bool found = false;
    {
        const std::string native = ResolvePath(name);
        struct stat st;
        found = !native.empty() && stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (found)
            lua_pushstring(L, native.c_str());
    }
    if (!found)
    {
        lua_pushfstring(L, "%s: %s", name, std::strerror(ENOENT));
        return luaL_argerror(L, 1, lua_tostring(L, -1));
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, -2);
    lua_call(L, 1, 1);
    return 1;
}

// require searcher for Lua files on package.path; upvalue 1 is the package table.
int SearchLuaModule(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path)
        return luaL_error(L, "'package.path' must be a string");
    const char* module = luaL_gsub(L, name, ".", "/");

    bool found = false;
    {
        const std::string templates = path;
        const std::string slashed = module;
        std::string tried;
        size_t start = 0;
        while (!found && start <= templates.size())
        {
            size_t end = templates.find(';', start);
            if (end == std::string::npos)
                end = templates.size();
            std::string file = templates.substr(start, end - start);
            start = end + 1;
            if (file.empty())
                continue;
            for (size_t mark = file.find('?'); mark != std::string::npos;
                 mark = file.find('?', mark + slashed.size()))
                file.replace(mark, 1, slashed);
            if (FileExists(file))
            {
                found = true;
                lua_pushstring(L, file.c_str());
            }
            else
                tried += "\n\tno file '" + file + "'";
        }
        if (!found)
            lua_pushstring(L, tried.c_str());
    }
    if (!found)
        return 1;
    const char* file = lua_tostring(L, -1);
    if (LoadLuaFile(L, file) != 0)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file,
                          lua_tostring(L, -1));
    return 1;
}

void WrapLibraryFunction(lua_State* L, const char* library, const char* field, lua_CFunction hook)
{
    lua_getglobal(L, library);
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, field);
        if (lua_isfunction(L, -1))
        {
            lua_pushcclosure(L, hook, 1);
            lua_setfield(L, -2, field);
        }
        else
            lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
} // namespace

int LoadLuaFile(lua_State* L, const char* path)
{
    if (!path)
        return luaL_loadfile(L, nullptr); // stdin, as the library does
    const std::string native = ResolvePath(path);
    if (native.empty())
        return FileError(L, "open", path, ENOENT);
    FILE* file = OpenRegularFile(native);
    if (!file)
        return FileError(L, "open", path, errno);
    std::vector<char> data;
    char block[16384];
    for (;;)
    {
        size_t got = std::fread(block, 1, sizeof block, file);
        data.insert(data.end(), block, block + got);
        if (got < sizeof block)
            break;
    }
    const int readError = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (readError)
        return FileError(L, "read", path, readError);

    // A first line starting with '#' (a Unix exec line) is skipped; its newline
    // stays so line numbers still match the file.
    size_t skip = 0;
    if (!data.empty() && data[0] == '#')
    {
        while (skip < data.size() && data[skip] != '\n')
            ++skip;
    }
    SChunk chunk = {data.data() + skip, data.size() - skip};
    const std::string chunkName = std::string("@") + path;
    return lua_load(L, ReadChunk, &chunk, chunkName.c_str());
}

void InstallLuaFileHooks(lua_State* L)
{
    lua_pushcfunction(L, HookDoFile);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, HookLoadFile);
    lua_setglobal(L, "loadfile");

    WrapLibraryFunction(L, LUA_IOLIBNAME, "open", HookIoOpen);
    WrapLibraryFunction(L, LUA_IOLIBNAME, "lines", HookIoLines);

    lua_getglobal(L, LUA_LOADLIBNAME);
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1))
        {
            // Slot 2 is the library's own Lua-file searcher; ours takes its place.
            int slot = static_cast<int>(lua_objlen(L, -1)) >= 2 ? 2 : static_cast<int>(lua_objlen(L, -1)) + 1;
            lua_pushvalue(L, -2);
            lua_pushcclosure(L, SearchLuaModule, 1);
            lua_rawseti(L, -2, slot);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
} // namespace files
} // namespace platform

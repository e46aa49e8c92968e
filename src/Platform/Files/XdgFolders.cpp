/*
 * Works out per-user folder paths from the environment and from the text file user-dirs.dirs. The
 * data and config folders come straight from one variable, with a fallback below HOME. The
 * documents and pictures folders first need the config folder, where the file is scanned for one
 * key, and fall back to a folder below HOME. Nothing is cached, so each call reads the environment
 * again, and an empty string means that no folder could be determined.
 */
#include "Platform/Files/XdgFolders.h"

#include "Platform/Files/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform
{
namespace files
{
namespace
{
// Stops at one character so that the root "/" survives; "/a//" becomes "/a".
std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Home()
{
    const char* home = std::getenv("HOME");
    return home && *home ? StripTrailingSlashes(home) : std::string();
}

// The XDG variables must hold absolute paths; anything else is ignored.
std::string BaseFolder(const char* variable, const char* homeRelative)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return StripTrailingSlashes(value);
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/" + homeRelative;
}

// One value of user-dirs.dirs: a double-quoted string that starts with "$HOME"
// (or "${HOME}") or with '/', backslash escaping the next character.
bool ParseUserDirValue(const std::string& raw, std::string& out)
{
    size_t pos = raw.find_first_not_of(" \t");
    if (pos == std::string::npos || raw[pos] != '"')
        return false;
    std::string value;
    bool closed = false;
    for (++pos; pos < raw.size(); ++pos)
    {
        char c = raw[pos];
        // A backslash that ends the text has nothing to escape and is kept as it is; the value
        // then has no closing quote and is refused below.
        if (c == '\\' && pos + 1 < raw.size())
            value.push_back(raw[++pos]);
        else if (c == '"')
        {
            // Whatever follows the closing quote is not looked at.
            closed = true;
            break;
        }
        else
            value.push_back(c);
    }
    if (!closed)
        return false;

    std::string rest;
    if (value.compare(0, 7, "${HOME}") == 0)
        rest = value.substr(7);
    else if (value.compare(0, 5, "$HOME") == 0)
        rest = value.substr(5);
    else if (!value.empty() && value[0] == '/')
    {
        out = StripTrailingSlashes(value);
        return true;
    }
    else
        return false;
    if (!rest.empty() && rest[0] != '/')
        return false; // "$HOMEX" is not a path under home
    const std::string home = Home();
    if (home.empty())
        return false;
    // With HOME=/home/u, "$HOME/Docs/" gives "/home/u/Docs" and a plain "$HOME" gives "/home/u".
    out = StripTrailingSlashes(home + rest);
    return true;
}

std::string UserDir(const char* key, const char* fallback)
{
    const std::string config = ConfigHome();
    std::string found;
    if (!config.empty())
    {
        const std::string file = config + "/user-dirs.dirs";
        if (FILE* in = OpenRegularFile(file))
        {
            const size_t keyLength = std::strlen(key);
            std::string line;
            int c;
            bool more = true;
            while (more)
            {
                c = std::fgetc(in);
                if (c != EOF && c != '\n')
                {
                    if (line.size() < 8192) // a sane line is short; ignore the rest
                        line.push_back(static_cast<char>(c));
                    continue;
                }
                // The flag is cleared before the line is examined, so a last line without a line
                // feed still counts.
                more = c != EOF;
                size_t start = line.find_first_not_of(" \t");
                if (start != std::string::npos && line[start] != '#' &&
                    line.compare(start, keyLength, key) == 0)
                {
                    // Only blanks may stand between key and '=', so a longer name that merely
                    // begins with the key is refused.
                    size_t equals = line.find_first_not_of(" \t", start + keyLength);
                    std::string value;
                    // Later lines override earlier ones, as the shell would.
                    if (equals != std::string::npos && line[equals] == '=' &&
                        ParseUserDirValue(line.substr(equals + 1), value))
                        found = value;
                }
                line.clear();
            }
            std::fclose(in);
        }
    }
    // A value that fails to parse leaves found alone, so an earlier good line still stands.
    if (!found.empty())
        return found;
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/" + fallback;
}
} // namespace

std::string DataHome()
{
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string ConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string DocumentsFolder()
{
    return UserDir("XDG_DOCUMENTS_DIR", "Documents");
}

std::string PicturesFolder()
{
    return UserDir("XDG_PICTURES_DIR", "Pictures");
}
} // namespace files
} // namespace platform

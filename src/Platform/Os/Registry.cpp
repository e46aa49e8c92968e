/*
 * Keeps keys and their string values in one text file, with a section per key and a name=value
 * line per value. Each operation on an open key loads the whole file into a local SStore, finds
 * its section and line, and writes everything back if it changed something. Nothing parsed
 * survives between calls, so a CRegistryKey holds just its path and flags, and edits made to the
 * file in between are seen. When Load refuses a file the operation stops there, which keeps
 * unreadable content from being overwritten.
 */
#include "Platform/Os/Registry.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <strings.h>
#include <vector>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Os/UserFolders.h"
#include "Platform/Log/Log.h"

namespace platform
{
namespace os
{
namespace
{
// A hand-edited store bigger than this is surely not ours: refuse it rather
// than rewrite (and so lose) it.
const long kMaxStoreSize = 16L * 1024 * 1024;

// Held from Load through Save, so two threads cannot start from the same contents and lose one
// another's change.
std::mutex g_storeMutex;

// With raw set, text alone counts. Otherwise name and value hold the unescaped form, and Save
// escapes them again.
struct SLine
{
    bool raw = false; // kept verbatim: a line we could not read
    std::string text; // raw line
    std::string name;
    std::string value;
};

// The name stays as the file spells it, apart from escapes. FindSection normalises it for
// comparing, so a save does not respell the key.
struct SSection
{
    std::string name;
    std::vector<SLine> lines;
};

struct SStore
{
    std::vector<std::string> preamble; // lines before the first section, kept
    std::vector<SSection> sections;
};

// ASCII case is ignored. The sizes must be compared first, since strncasecmp over a's length would
// take "ab" as equal to "abc".
bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// One escape for section names, value names and values: backslash, control
// characters and the characters the file's syntax uses never appear raw, so
// no value can end a line, start a section or move the '=' of its line.
std::string Escape(const std::string& s)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F || c == '=' || c == '[' || c == ']' || c == ';' || c == '#')
        {
            // The two hex digits are the high and low half of the byte: '=' is 0x3D, so 3 and 13
            // give \x3D. Bytes from 0x80 up stay raw.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Lower case is accepted for hand-edited files, though Escape writes upper case. Unescape tests
// for -1 before it computes with the result.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reverses Escape in a single left-to-right pass. Replacing one escape kind after another would
// misread an escaped backslash followed by 'n' as a line break. A lone backslash at the end stays
// as it is.
std::string Unescape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] != '\\' || i + 1 >= s.size())
        {
            out += s[i];
            continue;
        }
        const char e = s[i + 1];
        if (e == '\\')
        {
            out += '\\';
            ++i;
        }
        else if (e == 'n')
        {
            out += '\n';
            ++i;
        }
        else if (e == 'r')
        {
            out += '\r';
            ++i;
        }
        else if (e == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0)
        {
            out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
            // Together with the loop's own step this passes all four characters of the escape:
            // \x3D gives 3 * 16 + 13 = 61, which is '='.
            i += 3;
        }
        else
            out += s[i]; // unknown escape: kept as written
    }
    return out;
}

std::string NormalKeyPath(const std::string& path)
{
    size_t b = path.find_first_not_of('\\');
    if (b == std::string::npos)
        return std::string();
    size_t e = path.find_last_not_of('\\');
    return path.substr(b, e - b + 1);
}

// False when the store exists but cannot be read safely: then nothing may be written.
bool Load(const std::string& file, SStore& store)
{
    store = SStore();
    // Null can mean a missing file or one that will not open. The access check tells them apart,
    // and only the missing one counts as an empty store.
    FILE* f = platform::files::OpenRegularFile(file);
    if (f == nullptr)
        return ::access(file.c_str(), F_OK) != 0; // missing: an empty store
    std::string data;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    // A failed seek becomes -1, so the size test below catches it along with a failed ftell.
    const long size = ok ? std::ftell(f) : -1;
    if (size < 0 || size > kMaxStoreSize)
    {
        platform::logging::Printf("Registry: %s is unreadable or too large; left untouched", file.c_str());
        std::fclose(f);
        return false;
    }
    std::rewind(f);
    data.resize(static_cast<size_t>(size));
    if (size > 0 && std::fread(&data[0], 1, data.size(), f) != data.size())
        ok = false;
    std::fclose(f);
    if (!ok)
    {
        platform::logging::Printf("Registry: cannot read %s; left untouched", file.c_str());
        return false;
    }

    size_t pos = 0;
    int lineNumber = 0;
    while (pos < data.size())
    {
        size_t end = data.find('\n', pos);
        // A last line without a line break runs to the end of the data; pos then lands past the
        // end and stops the loop.
        if (end == std::string::npos)
            end = data.size();
        std::string line = data.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines are not stored, so the next save drops them.
        if (line.empty())
            continue;
        // Tested before '=' is looked for, so a hand-written [a=b] is still a section.
        if (line[0] == '[' && line.back() == ']')
        {
            store.sections.push_back(SSection{Unescape(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        const size_t eq = line.find('=');
        // A name=value line ahead of the first section belongs to no key, so it is also kept
        // verbatim, in the preamble.
        if (store.sections.empty() || eq == std::string::npos)
        {
            platform::logging::Printf("Registry: %s line %d is not name=value; kept as it is", file.c_str(),
                                      lineNumber);
            SLine raw;
            raw.raw = true;
            raw.text = line;
            if (store.sections.empty())
                store.preamble.push_back(line);
            else
                store.sections.back().lines.push_back(raw);
            continue;
        }
        SLine entry;
        // The first '=' splits the line: a=b=c gives name a and value b=c, which Save writes as
        // a=b\x3Dc.
        entry.name = Unescape(line.substr(0, eq));
        entry.value = Unescape(line.substr(eq + 1));
        store.sections.back().lines.push_back(entry);
    }
    return true;
}

// Rewrites the whole file from the store. The caller must hold g_storeMutex: the temporary name
// differs per process, not per thread, so two unlocked saves would write the same file.
bool Save(const std::string& file, const SStore& store)
{
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos && slash > 0 && !CreateFolderTree(file.substr(0, slash)))
    {
        platform::logging::Printf("Registry: cannot create the folder of %s", file.c_str());
        return false;
    }
    std::string text;
    for (const std::string& line : store.preamble)
        text += line + "\n";
    for (const SSection& section : store.sections)
    {
        text += "[" + Escape(section.name) + "]\n";
        // Raw lines go out unescaped; escaping them would double their backslashes on every save.
        for (const SLine& line : section.lines)
            text += line.raw ? line.text + "\n" : Escape(line.name) + "=" + Escape(line.value) + "\n";
    }
    // A crash mid-write leaves the old store whole: write beside it, then rename.
    const std::string temp = file + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
    {
        platform::logging::Printf("Registry: cannot write %s", temp.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Each call stands before "&& ok" so that it runs even after a failure, and the file is always
    // closed. The fsync must precede the rename, or the store's name could point at data not yet
    // on disk.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), file.c_str()) != 0)
    {
        platform::logging::Printf("Registry: cannot write %s", file.c_str());
        std::remove(temp.c_str());
        return false;
    }
    files::InvalidateCache();
    return true;
}

// The path must already be normalised, as m_path is. Of duplicate sections the first wins. The
// pointer reaches into store.sections and is invalid once a section is added.
SSection* FindSection(SStore& store, const std::string& path)
{
    for (SSection& section : store.sections)
        if (SameText(NormalKeyPath(section.name), path))
            return &section;
    return nullptr;
}

SLine* FindValue(SSection& section, const std::string& name)
{
    for (SLine& line : section.lines)
        if (!line.raw && SameText(line.name, name))
            return &line;
    return nullptr;
}
} // namespace

// Empty when there is no data home, which the key's operations treat as failure.
std::string CRegistryKey::StoreFile()
{
    const std::string home = files::DataHome();
    return home.empty() ? std::string() : home + "/registry.ini";
}

// Creates the key if it is missing. A failure shows only in the key staying closed, after which
// reads and writes return false.
CRegistryKey::CRegistryKey(const std::string& path)
{
    Open(path, true);
}

bool CRegistryKey::Open(const std::string& path, bool create)
{
    // Closing first means a failed Open leaves the key closed instead of still on its former path.
    Close();
    const std::string key = NormalKeyPath(path);
    const std::string file = StoreFile();
    if (key.empty() || file.empty())
        return false;
    std::lock_guard<std::mutex> lock(g_storeMutex);
    SStore store;
    if (!Load(file, store))
        return false;
    if (FindSection(store, key) == nullptr)
    {
        if (!create)
            return false;
        // Saved at once, so a new key exists in the file before it has any value. The flags below
        // are set only after that save succeeds.
        store.sections.push_back(SSection{key, {}});
        if (!Save(file, store))
            return false;
        m_created = true;
    }
    m_path = key;
    m_open = true;
    return true;
}

void CRegistryKey::Close()
{
    m_path.clear();
    m_open = false;
    m_created = false;
}

bool CRegistryKey::SetString(const std::string& name, const std::string& value)
{
    if (!m_open)
        return false;
    const std::string file = StoreFile();
    std::lock_guard<std::mutex> lock(g_storeMutex);
    SStore store;
    if (file.empty() || !Load(file, store))
        return false;
    SSection* section = FindSection(store, m_path);
    if (section == nullptr)
    {
        // Removed behind our back (the file was edited): the open key lives on.
        store.sections.push_back(SSection{m_path, {}});
        section = &store.sections.back();
    }
    // An existing line keeps its place and the spelling of its name: setting VOLUME where Volume
    // is stored changes just the value.
    if (SLine* line = FindValue(*section, name))
        line->value = value;
    else
    {
        SLine entry;
        entry.name = name;
        entry.value = value;
        section->lines.push_back(entry);
    }
    return Save(file, store);
}

// On failure out is left untouched, so a caller can put its default there beforehand.
bool CRegistryKey::GetString(const std::string& name, std::string& out) const
{
    if (!m_open)
        return false;
    const std::string file = StoreFile();
    std::lock_guard<std::mutex> lock(g_storeMutex);
    SStore store;
    if (file.empty() || !Load(file, store))
        return false;
    SSection* section = FindSection(store, m_path);
    SLine* line = section != nullptr ? FindValue(*section, name) : nullptr;
    if (line == nullptr)
        return false;
    out = line->value;
    return true;
}

// False also when the value does not exist, and then nothing is written. A section that loses its
// last value stays, so the key still exists.
bool CRegistryKey::DeleteValue(const std::string& name)
{
    if (!m_open)
        return false;
    const std::string file = StoreFile();
    std::lock_guard<std::mutex> lock(g_storeMutex);
    SStore store;
    if (file.empty() || !Load(file, store))
        return false;
    SSection* section = FindSection(store, m_path);
    if (section == nullptr)
        return false;
    for (auto it = section->lines.begin(); it != section->lines.end(); ++it)
    {
        if (!it->raw && SameText(it->name, name))
        {
            // Erasing invalidates the iterator, so the loop must end here.
            section->lines.erase(it);
            return Save(file, store);
        }
    }
    return false;
}
} // namespace os
} // namespace platform

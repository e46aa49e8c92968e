/*
 * Keeps an ini file in memory as a list of lines and answers reads and writes from it. Get and Set
 * take the engine lock and call Reload first, which compares the file's time and size with the
 * last ones seen and reads it again only when they differ. FindSection and FindKey then turn names
 * into line indexes, which hold only until the list next changes. Set edits single lines and hands
 * the whole list to Save, which replaces the file and records its new stamp. The number helpers
 * are separate from that state and work on text alone.
 */
#include "Platform/Engine/IniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Files/FileSystem.h"

namespace platform
{
namespace engine
{
namespace
{
// CR and LF are left out because Reload has already cut the text at them.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Folds A-Z only, so bytes above ASCII must match exactly and the locale has no say.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// "[name]" (anything after ']' ignored): the trimmed name.
bool ParseSection(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] != '[')
        return false;
    const size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    // For "[ Video ] x" the bracket is found at index 8, and the 7 characters between the brackets
    // trim to "Video".
    name = Trim(t.substr(1, close - 1));
    return true;
}

// "key=value": key trimmed, value raw. Comment and blank lines are no keys.
bool ParseKey(const std::string& line, std::string& key, std::string& value)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    // The first '=' splits the line, so "a = b=c" gives the key "a" and the value " b=c". A line
    // without one is no key and is simply kept as text.
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = line.substr(eq + 1);
    return true;
}

// Trims first, then drops one pair of equal quotes, so spaces inside the quotes survive. A lone
// quote character is shorter than two and stays as it is.
std::string CleanValue(const std::string& raw)
{
    std::string v = Trim(raw);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return v;
}

// Leaves both outputs untouched on failure; Reload relies on that to keep its "no file" values.
// Anything but a regular file counts as missing.
bool StatFile(const std::string& path, int64_t& mtime, int64_t& size)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Whole nanoseconds, so two writes within one second can still be told apart.
    mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    size = int64_t(st.st_size);
    return true;
}
} // namespace

// Only records the path. Clearing m_statValid makes the next Get or Set read the file, even if the
// same path is set again.
void CIniFile::SetPath(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    m_path = path.empty() ? std::string() : files::WritePath(path);
    m_filePath.clear();
    m_lines.clear();
    m_statValid = false;
    m_size = -1;
}

std::string CIniFile::Path() const
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return m_path;
}

// Expects the caller to hold the engine lock. A missing file is remembered too, as size -1 with no
// lines, so it is looked for again on each call but costs no read.
void CIniFile::Reload()
{
    if (m_path.empty())
        return;
    // The exact path first; else a case-insensitive match of it; else it is written exactly.
    std::string where = m_path;
    int64_t mtime = 0, size = -1;
    if (!StatFile(where, mtime, size))
    {
        const std::string resolved = files::ResolvePath(m_path);
        if (!resolved.empty() && StatFile(resolved, mtime, size))
            where = resolved;
        else
            size = -1;
    }
    // The place is compared as well as the stamp, because an exactly named file may appear later
    // and take over from a match in another case.
    if (m_statValid && where == m_filePath && mtime == m_mtime && size == m_size)
        return;
    m_filePath = where;
    m_mtime = mtime;
    m_size = size;
    m_statValid = true;
    m_lines.clear();
    if (size < 0)
        return;
    FILE* f = files::OpenRegularFile(where); // a FIFO would block the start
    if (!f)
        return;
    std::string data;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        data.append(buf, n);
    std::fclose(f);
    // Cuts the text into lines that each keep their own ending, so joining them gives back the
    // same bytes. "a\r\nb" becomes "a" with "\r\n" and "b" with an empty ending, and a final line
    // end adds no empty line.
    size_t pos = 0;
    while (pos < data.size())
    {
        size_t end = pos;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        SLine line;
        line.text = data.substr(pos, end - pos);
        if (end < data.size())
        {
            // CR LF is tested first, or the pair would be split into two line ends and a blank
            // line would appear.
            if (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n')
                line.eol = "\r\n";
            else
                line.eol = std::string(1, data[end]);
        }
        pos = end + line.eol.size();
        m_lines.push_back(std::move(line));
    }
}

long CIniFile::FindSection(const std::string& section) const
{
    std::string name;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (ParseSection(m_lines[i].text, name) && SameName(name, section))
            return long(i);
    return -1;
}

// Needs a valid header index from FindSection. The search stops at the next header, so a key of
// the same name in a later section is not found.
long CIniFile::FindKey(long sectionLine, const std::string& key) const
{
    std::string name, k, v;
    for (size_t i = size_t(sectionLine) + 1; i < m_lines.size(); ++i)
    {
        if (ParseSection(m_lines[i].text, name))
            break;
        if (ParseKey(m_lines[i].text, k, v) && SameName(k, key))
            return long(i);
    }
    return -1;
}

// New lines take the ending of the first line that has one, so a CR LF file stays CR LF.
std::string CIniFile::DefaultEol() const
{
    for (const SLine& l : m_lines)
        if (!l.eol.empty())
            return l.eol;
    return "\n";
}

bool CIniFile::Get(const std::string& section, const std::string& key, std::string& value)
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    Reload();
    const long s = FindSection(section);
    if (s < 0)
        return false;
    const long k = FindKey(s, key);
    if (k < 0)
        return false;
    std::string name, raw;
    ParseKey(m_lines[k].text, name, raw);
    value = CleanValue(raw);
    return true;
}

bool CIniFile::Set(const std::string& section, const std::string& key, const char* value)
{
    // Names that would read back as something else, or break the file, are refused.
    const std::string cleanKey = Trim(key);
    if (cleanKey.empty() || cleanKey.find_first_of("=\r\n") != std::string::npos || cleanKey[0] == ';' ||
        cleanKey[0] == '[' || Trim(section).empty() || section.find_first_of("]\r\n") != std::string::npos)
        return false;
    std::string v = value ? value : "";
    // A line break inside the value would start a new line on the next read, so it becomes a
    // space.
    for (char& c : v)
        if (c == '\r' || c == '\n')
            c = ' ';

    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    if (m_path.empty())
        return false;
    Reload();
    const std::string eol = DefaultEol();
    long s = FindSection(section);
    if (s < 0)
    {
        if (!value)
            return true; // nothing to remove
        // The old last line may have no ending; without one the new header would be glued to it.
        if (!m_lines.empty() && m_lines.back().eol.empty())
            m_lines.back().eol = eol;
        m_lines.push_back({"[" + Trim(section) + "]", eol});
        m_lines.push_back({cleanKey + "=" + v, eol});
        return Save();
    }
    const long k = FindKey(s, cleanKey);
    if (k >= 0)
    {
        if (!value)
        {
            m_lines.erase(m_lines.begin() + k);
            return Save();
        }
        std::string& text = m_lines[k].text;
        const size_t eq = text.find('=');
        // FindKey only returns lines with an '=', so eq is valid here. Indentation and the
        // spelling of the key in the file are kept, and blanks before '=' go: "Width  = 5" set to
        // 7 becomes "Width=7".
        std::string left = text.substr(0, eq);
        while (!left.empty() && IsSpace(left.back()))
            left.pop_back();
        text = left + "=" + v;
        return Save();
    }
    if (!value)
        return true;
    // After the section's last non-blank line, so blank separators stay before the next section.
    size_t insertAt = size_t(s) + 1;
    std::string name;
    // With "[A]", "x=1", a blank line and "[B]", insertAt ends at 2, so the new key lands between
    // "x=1" and the blank line.
    for (size_t i = size_t(s) + 1; i < m_lines.size() && !ParseSection(m_lines[i].text, name); ++i)
        if (!Trim(m_lines[i].text).empty())
            insertAt = i + 1;
    if (insertAt == m_lines.size() && !m_lines.empty() && m_lines.back().eol.empty())
        m_lines.back().eol = eol;
    m_lines.insert(m_lines.begin() + long(insertAt), SLine{cleanKey + "=" + v, eol});
    return Save();
}

bool CIniFile::Save()
{
    std::string data;
    for (const SLine& l : m_lines)
        data += l.text + l.eol;
    // An existing file is replaced where it was found, so a match in another case does not get a
    // twin beside it.
    const std::string target = m_size >= 0 ? m_filePath : m_path;
    // A temporary beside the file, renamed over it: a crash never leaves half a file.
    const std::string temp = target + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    if (f)
    {
        ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
        // fclose comes first in the expression so that it runs even after a short write; it can
        // also report a failed flush.
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok)
        ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        std::fprintf(stderr, "ini: cannot write %s: %s\n", target.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        m_statValid = false; // read the file again next time
        return false;
    }
    // The rename may have added a name to the folder, which a cached listing would lack.
    files::InvalidateCache();
    m_filePath = target;
    // Taking the stamp of our own write keeps the next Reload from reading back what is already in
    // m_lines.
    m_statValid = StatFile(target, m_mtime, m_size);
    return true;
}

// Text after the number is ignored, so "12abc" gives 12, and values outside int are clamped:
// "3000000000" gives INT_MAX. Without a number it returns false and leaves value alone.
bool CIniFile::ParseInt(const std::string& text, int& value)
{
    std::string t = Trim(text);
    const char* b = t.c_str();
    // from_chars accepts a minus but no plus, so the plus is stepped over here.
    const char* e = b + t.size();
    if (b < e && *b == '+')
        ++b;
    long long v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc::invalid_argument)
        return false;
    if (r.ec == std::errc::result_out_of_range)
        v = (b < e && *b == '-') ? LLONG_MIN : LLONG_MAX;
    value = v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
    return true;
}

bool CIniFile::ParseFloat(const std::string& text, float& value)
{
    std::string t = Trim(text);
    const char* b = t.c_str();
    const char* e = b + t.size();
    if (b < e && *b == '+')
        ++b;
    float v = 0;
    const auto r = std::from_chars(b, e, v);
    // Unlike ParseInt, a number out of range is refused: "1e50" returns false and value keeps what
    // it had.
    if (r.ec != std::errc())
        return false;
    value = v;
    return true;
}

std::string CIniFile::FormatFloat(float value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof(buf), value);
    // to_chars writes no terminator, so r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
}

// A missing key or unreadable number leaves value unchanged, so a caller can put its default there
// first.
bool CIniFile::GetInt(const std::string& section, const std::string& key, int& value)
{
    std::string text;
    return Get(section, key, text) && ParseInt(text, value);
}

bool CIniFile::GetFloat(const std::string& section, const std::string& key, float& value)
{
    std::string text;
    return Get(section, key, text) && ParseFloat(text, value);
}
} // namespace engine
} // namespace platform

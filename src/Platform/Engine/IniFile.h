#pragma once
// An ini file with Windows profile semantics: "[section]" and "key=value" lines,
// names matched without regard to ASCII case (the first match wins), values
// trimmed with one pair of matching quotes removed, ';' comment lines. A write
// rewrites the file at once, keeping every other line and its line end.
// Thread-safe: every call takes platform::EngineMutex().
#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace engine
{
class CIniFile
{
  public:
    void SetPath(const std::string& path); // "" = no file: reads give defaults, writes do nothing
    std::string Path() const;

    // True when the key exists (its value may be empty).
    bool Get(const std::string& section, const std::string& key, std::string& value);
    // Creates what is missing. A null value removes the key. False when nothing was written
    // (no path, a name that cannot be stored, or the file could not be written).
    bool Set(const std::string& section, const std::string& key, const char* value);

    bool GetInt(const std::string& section, const std::string& key, int& value);
    bool GetFloat(const std::string& section, const std::string& key, float& value);

    // Number text in the C locale, whatever the process locale is.
    static bool ParseInt(const std::string& text, int& value);     // a leading integer
    static bool ParseFloat(const std::string& text, float& value); // a leading number
    static std::string FormatFloat(float value);                   // shortest text that reads back the same

  private:
    struct SLine
    {
        std::string text;
        std::string eol; // "\r\n", "\n", "\r" or "" for a last line without one
    };
    void Reload();
    bool Save();
    long FindSection(const std::string& section) const;           // index of the header line, or -1
    long FindKey(long sectionLine, const std::string& key) const; // index of the key line, or -1
    std::string DefaultEol() const;

    std::string m_path;     // as set, separators normalised
    std::string m_filePath; // where it was read from (a case-insensitive match) or will be written
    std::vector<SLine> m_lines;
    bool m_statValid = false;
    int64_t m_mtime = 0, m_size = -1;
};
} // namespace engine
} // namespace platform

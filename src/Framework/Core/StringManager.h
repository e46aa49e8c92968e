#pragma once
// A localization table: texts by key (exact, case-sensitive) from one string
// table file of the engine's format.
#include <string>

class hgeStringTable;

class StringManager
{
  public:
    // The global table of everything the player sees: created empty on first
    // use, ended by the teardown list (Framework/Core/ProcessRoot.h).
    static StringManager* GetInstance();

    StringManager();
    ~StringManager();
    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

    // Replaces the table with the file's entries (through the engine's loader);
    // a missing or unreadable file gives an empty table.
    void Load(const std::string& fileName);
    // As Load, then the built-in texts in front of the file's entries, so they
    // win over entries with the same keys.
    void LoadWithDefaults(const std::string& fileName);

    // The text, "$ NO STRING $" + key for a missing key, or "$ NO STRING $"
    // alone before any table was loaded.
    std::string GetString(const std::string& key) const;
    bool HasString(const std::string& key) const;
    // The text, or null when the key is missing or no table is loaded; valid
    // until the next load.
    const char* FindString(const std::string& key) const;

  private:
    hgeStringTable* m_table; // owned; null until a file is loaded
};

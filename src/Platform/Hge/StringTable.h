#pragma once
// Texts by key, read from a "KEY=\"text\"" file (see docs/formats.md).
// Lookups are exact and case-sensitive; the first entry of a key wins, and
// AddAtHead puts an entry in front of all others. Returned pointers stay
// valid for the table's lifetime.
#include <deque>
#include <string>
#include <unordered_map>

#include "Platform/Engine/HGE.h"

#define HGESTRINGTABLE_MAXKEY 63

class hgeStringTable
{
  public:
    // Through the engine's loader; a missing or unreadable file gives an
    // empty table (logged).
    explicit hgeStringTable(const char* filename);
    hgeStringTable(const hgeStringTable&) = delete;
    hgeStringTable& operator=(const hgeStringTable&) = delete;
    ~hgeStringTable();

    // The text of key, or null.
    const char* GetString(const char* key) const;
    // Copies the text; false (logged) for a null or too long key.
    bool AddAtHead(const char* key, const char* text);
    bool IsLoaded() const { return m_loaded; }
    size_t GetCount() const { return m_texts.size(); }

  private:
    void Parse(const char* filename, const char* data, size_t length);

    HGE* m_hge;
    std::deque<std::string> m_texts; // stable addresses
    std::unordered_map<std::string, const std::string*> m_index;
    bool m_loaded;
};

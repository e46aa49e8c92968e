/*
 * Owns one engine string table and answers lookups by key. Load swaps the table, LoadWithDefaults
 * also puts the built-in texts at its head, and the lookups cope with no table being loaded.
 */
#include "Framework/Core/StringManager.h"

#include "Framework/Core/BuiltInTexts.h"
#include "Framework/Core/ProcessObject.h"
#include "Platform/Hge/StringTable.h"

StringManager* StringManager::GetInstance()
{
    // The table needs no engine: it may end in the reverse order of creation.
    static const SProcessRow row = {"StringManager", EProcessEnd::Reverse, nullptr};
    return CProcessObject<StringManager>::Get(row);
}

StringManager::StringManager() : m_table(nullptr) {}

StringManager::~StringManager()
{
    delete m_table;
}

void StringManager::Load(const std::string& fileName)
{
    delete m_table;
    // Cleared before the new table is built: if that throws, the destructor or the next Load would
    // otherwise delete the old table twice.
    m_table = nullptr;
    m_table = new hgeStringTable(fileName.c_str());
}

void StringManager::LoadWithDefaults(const std::string& fileName)
{
    Load(fileName);
    int count = 0;
    const SBuiltInText* texts = GetBuiltInTexts(&count);
    for (int i = 0; i < count; ++i)
        m_table->AddAtHead(texts[i].key, texts[i].text);
}

// Returns a copy, which outlives a later Load, unlike the pointer from FindString.
std::string StringManager::GetString(const std::string& key) const
{
    if (!m_table)
        return GetMissingStringPrefix();
    const char* text = m_table->GetString(key.c_str());
    return text ? std::string(text) : GetMissingStringPrefix() + key;
}

bool StringManager::HasString(const std::string& key) const
{
    // A key whose text is empty still counts as present.
    return FindString(key) != nullptr;
}

const char* StringManager::FindString(const std::string& key) const
{
    return m_table ? m_table->GetString(key.c_str()) : nullptr;
}

/*
 * Reads a table of quoted texts from a file and answers lookups by key. The constructor loads the
 * file through the engine, Parse splits it into lines and stores the good ones, and the file's
 * bytes are freed once parsing is over. Texts live in a deque and the index maps each key to a
 * pointer into it, so texts may be added at either end but not erased while their keys are
 * indexed.
 */
#include "Platform/Hge/StringTable.h"

#include <cstring>

namespace
{
// Counting '\r' as blank makes the empty lines of a CRLF file read as blank lines.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}
} // namespace

hgeStringTable::hgeStringTable(const char* filename) : m_hge(hgeCreate(HGE_VERSION)), m_loaded(false)
{
    if (!m_hge)
        return;
    const char* name = filename ? filename : "";
    DWORD size = 0;
    void* data = filename ? m_hge->Resource_Load(filename, &size) : nullptr;
    if (!data)
    {
        m_hge->System_Log("String table %s cannot be read.", name);
        return;
    }
    // Parse copies what it keeps, so the buffer can go right after it. A file whose lines were all
    // skipped still counts as loaded.
    Parse(name, static_cast<const char*>(data), size);
    m_hge->Resource_Free(data);
    m_loaded = true;
}

hgeStringTable::~hgeStringTable()
{
    if (m_hge)
        m_hge->Release();
}

void hgeStringTable::Parse(const char* filename, const char* data, size_t length)
{
    size_t pos = 0;
    if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;
    int lineNumber = 0;
    std::string key;
    std::string text;
    while (pos < length)
    {
        size_t end = pos;
        while (end < length && data[end] != '\n')
            ++end;
        const char* p = data + pos;
        const char* stop = data + end;
        // Steps past the newline before any continue below, so a skipped line cannot stall the
        // loop.
        pos = end + 1;
        ++lineNumber;

        while (p < stop && IsBlank(*p))
            ++p;
        // Blank lines, comments and the "[HGESTRINGTABLE]" marker.
        if (p == stop || *p == ';' || *p == '[')
            continue;
        const char* eq = static_cast<const char*>(std::memchr(p, '=', stop - p));
        if (!eq)
        {
            m_hge->System_Log("String table %s, line %d: no '=', skipped.", filename, lineNumber);
            continue;
        }
        const char* keyEnd = eq;
        while (keyEnd > p && IsBlank(keyEnd[-1]))
            --keyEnd;
        key.assign(p, keyEnd);
        if (key.empty())
        {
            m_hge->System_Log("String table %s, line %d: empty key, skipped.", filename, lineNumber);
            continue;
        }
        const char* q = eq + 1;
        while (q < stop && IsBlank(*q))
            ++q;
        if (q == stop || *q != '"')
        {
            m_hge->System_Log("String table %s, line %d: text must be quoted, skipped.", filename,
                              lineNumber);
            continue;
        }
        ++q;
        text.clear();
        bool closed = false;
        // Reads up to the first unescaped quote; whatever follows it on the line is ignored.
        while (q < stop)
        {
            char c = *q++;
            if (c == '"')
            {
                closed = true;
                break;
            }
            // A backslash that ends the line has nothing to escape and is kept, but the text then
            // lacks its closing quote and the line is dropped.
            if (c == '\\' && q < stop)
            {
                const char e = *q++;
                switch (e)
                {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case '"':
                case '\\':
                    c = e;
                    break;
                default:
                    // Unknown escapes stay as written.
                    text += '\\';
                    c = e;
                    break;
                }
            }
            text += c;
        }
        if (!closed)
        {
            m_hge->System_Log("String table %s, line %d: text of %s is not closed, skipped.", filename,
                              lineNumber, key.c_str());
            continue;
        }
        if (key.size() > HGESTRINGTABLE_MAXKEY)
        {
            m_hge->System_Log("String table %s, line %d: key %.63s... is too long and cannot be stored.",
                              filename, lineNumber, key.c_str());
            continue;
        }
        // The first entry of a key wins.
        if (m_index.find(key) != m_index.end())
            continue;
        // A deque's push_back leaves its other elements in place, so pointers already in the index
        // hold.
        m_texts.push_back(text);
        m_index.emplace(key, &m_texts.back());
    }
}

const char* hgeStringTable::GetString(const char* key) const
{
    if (!key)
        return nullptr;
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : it->second->c_str();
}

// Repoints an existing key at the new text; the old text stays in the deque and still counts in
// GetCount.
bool hgeStringTable::AddAtHead(const char* key, const char* text)
{
    if (!key)
        return false;
    if (std::strlen(key) > HGESTRINGTABLE_MAXKEY)
    {
        if (m_hge)
            m_hge->System_Log("String table: key %.63s... is too long and cannot be stored.", key);
        return false;
    }
    // Earlier texts stay where they are: callers may still hold them.
    m_texts.push_front(text ? text : "");
    m_index[key] = &m_texts.front();
    return true;
}

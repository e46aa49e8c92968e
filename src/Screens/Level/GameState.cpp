/*
 * Holds a player's named lists of strings in memory and mirrors them in an XML file. The
 * constructor fills m_states from the first "Data" element; changes then stay in memory until Save
 * or the destructor writes them. Save builds a new document from the states and the file's other
 * data, seals it with a checksum, writes it to a temporary file and only then replaces the old
 * one. The free functions compute and verify that checksum, keep a damaged file aside and convert
 * booleans to and from text.
 */
#include "Screens/Level/GameState.h"

#include <algorithm>
#include <cstdint>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "Framework/Core/GameLog.h"
#include "Framework/Script/XMLDocument.h"
#include "Platform/Files/FileSystem.h"

const std::string CGameState::s_musicVolume = "MusicVolume";
const std::string CGameState::s_soundVolume = "SoundVolume";
const std::string CGameState::s_fullscreen = "Fullscreen";
const std::string CGameState::s_customCursor = "CustomCursor";
const std::string CGameState::s_preferences = "Preferences";
const std::string CGameState::s_data = "Data";

typedef XMLDocument::XMLElement XMLElement;

namespace
{
// The pointer returned belongs to the parent's tree and is good only while that tree lives; null
// when no child has the name.
XMLElement* FirstChildNamed(const XMLElement* parent, const std::string& name)
{
    for (const RefCountedHolder& child : parent->GetElementList())
        if (child.GetAs<XMLElement>()->GetName() == name)
            return child.GetAs<XMLElement>();
    return nullptr;
}
} // namespace

bool CGameState::CGameStateRecord::HasValue(const std::string& value) const
{
    return std::find(m_values.begin(), m_values.end(), value) != m_values.end();
}

const std::string& CGameState::CGameStateRecord::Get(unsigned index) const
{
    if (index >= m_values.size())
        throw std::out_of_range("game state record: index " + std::to_string(index) + " out of range (size " +
                                std::to_string(m_values.size()) + ")");
    return m_values[index];
}

void CGameState::CGameStateRecord::RemoveValue(const std::string& value)
{
    auto it = std::find(m_values.begin(), m_values.end(), value);
    if (it != m_values.end())
        m_values.erase(it);
}

CGameState::CGameState(const std::string& path) : m_path(path)
{
    XMLDocument document("GameState");
    // Any failed load, a missing file included, leaves the store empty and writes a file at once.
    if (!document.Load(path))
    {
        // An unreadable file is kept aside by Save before the empty one replaces it.
        Save();
        return;
    }
    const XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    for (const RefCountedHolder& child : root->GetElementList())
    {
        const XMLElement* data = child.GetAs<XMLElement>();
        if (data->GetName() != s_data)
            continue;
        // Entries are added in file order, and a repeated name extends the same record: two
        // "State" entries named "door" with "open" and "lit" give one state with two values, which
        // is how BuildDocument writes them.
        for (const RefCountedHolder& entry : data->GetElementList())
        {
            const XMLElement* state = entry.GetAs<XMLElement>();
            // An entry without a name would come back as a nameless state: skipped.
            if (state->GetName() == "State" && state->HasAttribute("Name") && state->HasAttribute("Value"))
                AddState(state->GetStringAttribute("Name"), state->GetStringAttribute("Value"));
        }
        break; // later "Data" children are ignored
    }
}

CGameState::~CGameState()
{
    try
    {
        Save();
    }
    catch (...)
    {
        // Nothing may leave a destructor; Save logs its own failures.
    }
}

CGameState& CGameState::operator=(const CGameState& other)
{
    if (this != &other)
        m_states = other.m_states;
    return *this;
}

void CGameState::BuildDocument(XMLDocument& document, bool* damaged) const
{
    // The file is read again on each build, because the store keeps only the states in memory; the
    // other children of "Data" exist only on disk and would be lost without this.
    XMLDocument current("GameState");
    const bool loaded = current.Load(m_path);
    if (damaged)
    {
        // A file that loads but has no "Checksum" is not called damaged; one that has it must
        // match. Of the failed loads, only error id 2 does not count as damage.
        const XMLElement* root = current.GetRoot().GetAs<XMLElement>();
        *damaged = loaded ? FirstChildNamed(root, "Checksum") && IsSectionCorrupted(current, s_data)
                          : current.GetErrorId() != 2;
    }

    XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    // Whatever the caller's document held goes first, so the result depends only on the states and
    // the file.
    root->m_children.clear();
    root->m_attributes.clear();
    RefCountedHolder data(new XMLElement(s_data));
    // One element per value, names in map order and values in their own order. A state whose
    // record is empty writes nothing and so is gone after the next load.
    for (const auto& state : m_states)
    {
        for (const std::string& value : state.second.m_values)
        {
            RefCountedHolder element(new XMLElement("State"));
            element.GetAs<XMLElement>()->AddAttribute("Name", state.first);
            element.GetAs<XMLElement>()->AddAttribute("Value", value);
            data.GetAs<XMLElement>()->AddChild(element);
        }
    }
    // The rest of the file's "Data" (its preferences) stays as it was.
    if (loaded)
        if (const XMLElement* old = FirstChildNamed(current.GetRoot().GetAs<XMLElement>(), s_data))
            for (const RefCountedHolder& child : old->GetElementList())
                if (child.GetAs<XMLElement>()->GetName() != "State")
                    data.GetAs<XMLElement>()->m_children.push_back(child);
    root->AddChild(data);
}

// Has to run last, once "Data" is complete: a change made to it afterwards would no longer match
// the stored sum.
void CGameState::Seal(XMLDocument& document)
{
    XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    std::vector<RefCountedHolder>& children = root->m_children;
    // Old checksums go first, since IsSectionCorrupted reads the first "Checksum" it finds and
    // would otherwise compare with a stale one.
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const RefCountedHolder& child)
                                  { return child.GetAs<XMLElement>()->GetName() == "Checksum"; }),
                   children.end());
    RefCountedHolder checksum(new XMLElement("Checksum"));
    for (const RefCountedHolder& child : children)
        if (child.GetAs<XMLElement>()->GetName() == s_data)
            checksum.GetAs<XMLElement>()->AddIntAttribute("Value",
                                                          ComputeChecksum(child.GetAs<XMLElement>()));
    root->AddChild(checksum);
}

bool CGameState::Save() const
{
    XMLDocument document("GameState");
    bool damaged = false;
    BuildDocument(document, &damaged);
    Seal(document);
    // The new content is on disk before the old file is touched, so a failure here costs nothing.
    const std::string temporary = document.SaveTemporary(m_path);
    if (temporary.empty())
        return false;
    // An empty answer alone is not a failure, as it also means there was nothing to move. Only
    // when the file is still there is the save given up, so that the damaged file is not
    // overwritten.
    if (damaged && MoveDamagedFileAside(m_path).empty() && platform::files::EntryExists(m_path))
    {
        XMLDocument::DiscardTemporary(temporary);
        return false;
    }
    return XMLDocument::CommitTemporary(temporary, m_path);
}

void CGameState::AddState(const std::string& name, const std::string& value)
{
    // Makes the state if needed and always appends: adding the same value twice stores it twice.
    m_states[name].AddValue(value);
}

void CGameState::SetState(const std::string& name, const std::string& value)
{
    auto it = m_states.find(name);
    // A missing state counts as size 0: the assertion is logged and nothing is stored, so new
    // states have to come from AddState. With the values a, b, c, setting x logs as well and gives
    // x, b, c.
    const unsigned size = it == m_states.end() ? 0u : it->second.GetSize();
    if (size != 1)
        CGameLog::GetInstance().AssertionFailed(
            "rec.GetSize() == 1", "src/Screens/Level/GameState", 108,
            "void CGameState::SetState(const std::string&, const std::string&)");
    if (size > 0)
        it->second.m_values.front() = value;
}

void CGameState::SetState(const std::string& name, const std::string& oldValue, const std::string& newValue)
{
    auto it = m_states.find(name);
    if (it == m_states.end())
        return;
    std::vector<std::string>& values = it->second.m_values;
    // Searched from the back: in a, b, a, replacing a with c gives a, b, c. Without a match
    // nothing changes and nothing is logged.
    auto found = std::find(values.rbegin(), values.rend(), oldValue);
    if (found != values.rend())
        *found = newValue;
}

// The reference points into m_states. Adding other states leaves it valid, but removing this
// state, clearing or assigning the store ends it.
CGameState::CGameStateRecord& CGameState::GetState(const std::string& name)
{
    auto it = m_states.find(name);
    if (it == m_states.end())
        throw std::out_of_range("game state: no state named \"" + name + "\"");
    return it->second;
}

void CGameState::RemoveState(const std::string& name, const std::string& value)
{
    auto it = m_states.find(name);
    if (it == m_states.end())
        return;
    it->second.RemoveValue(value);
    // An emptied state is dropped, so HasState does not answer true for a name without values.
    if (it->second.m_values.empty())
        m_states.erase(it);
}

void CGameState::ClearByPrefix(const std::string& prefix, bool matching)
{
    for (auto it = m_states.begin(); it != m_states.end();)
    {
        // A name shorter than the prefix does not match: with "lvl1_", "lvl1_door" begins with it
        // and "lvl" does not. An empty prefix matches every name, so matching then clears the
        // whole store.
        const bool begins = it->first.compare(0, prefix.size(), prefix) == 0;
        if (begins == matching)
            it = m_states.erase(it);
        else
            ++it;
    }
}

int ComputeChecksum(const XMLElement* element)
{
    if (!element)
        return -1;
    const std::string text = element->GetString("");
    int sum = 0;
    for (char c : text)
    {
        // Bytes are added as signed values whatever the platform's char is: 0xE9 counts as -23.
        // Sums must agree between machines, or an intact file would fail its check.
        sum += static_cast<std::int8_t>(static_cast<unsigned char>(c));
        // One subtraction is enough, as a byte adds at most 127: 200 + 100 = 300 becomes 44.
        // Exactly 256 is left as it is, and negative sums are not wrapped; changing either would
        // invalidate stored checksums.
        if (sum > 256)
            sum -= 256;
    }
    return sum;
}

bool IsSectionCorrupted(const XMLDocument& document, const std::string& section)
{
    const int error = document.GetErrorId();
    if (error != 0 && error != 2)
        return true;
    const XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    // The same -1 that ComputeChecksum gives for a missing element, so with neither present the
    // two agree. A section without a checksum, or a checksum of 44 without its section, differs.
    int stored = -1;
    if (const XMLElement* checksum = FirstChildNamed(root, "Checksum"))
        stored = checksum->GetIntAttribute("Value");
    const XMLElement* last = nullptr;
    for (const RefCountedHolder& child : root->GetElementList())
        if (child.GetAs<XMLElement>()->GetName() == section)
            last = child.GetAs<XMLElement>();
    return ComputeChecksum(last) != stored;
}

std::string MoveDamagedFileAside(const std::string& path)
{
    if (!platform::files::EntryExists(XMLDocument::TargetPath(path)))
        return std::string();
    const std::string copy = platform::files::MoveAside(XMLDocument::TargetPath(path), "damaged");
    CGameLog& log = CGameLog::GetInstance();
    if (copy.empty())
        log.Error(CGameLog::Escape("Profiles: " + path + " failed its check and could not be kept aside."));
    else
        log.Error(CGameLog::Escape("Profiles: " + path + " failed its check; it is kept as " + copy + "."));
    return copy;
}

std::string BoolToString(bool b)
{
    return b ? "1" : "0";
}

bool StringToBool(const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    // Reading a bool without boolalpha accepts only the numbers 0 and 1. For "2" the stream stores
    // true but fails, so the failure test below is what makes the answer false. Text after the
    // number is not looked at: "1x" is true.
    std::istringstream in(text);
    // Keeps the parsing independent of the global locale.
    in.imbue(std::locale::classic());
    bool value = false;
    if (!(in >> value))
        return false;
    return value;
}

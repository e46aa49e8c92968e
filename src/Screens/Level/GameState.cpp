/*
 * Holds named game states, each with a list of string values, and keeps them in an XML file. The
 * constructor reads the file, the other methods change the map in memory, and Save writes it all
 * back, at the latest when the object is destroyed. Lookups differ in strictness: GetState throws
 * for an unknown name, the one-value SetState reports an assertion, and the remaining edits
 * quietly do nothing when there is no match.
 */
#include "Screens/Level/GameState.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "Framework/Core/GameLog.h"
#include "Framework/Script/XMLDocument.h"

const std::string CGameState::s_musicVolume = "MusicVolume";
const std::string CGameState::s_soundVolume = "SoundVolume";
const std::string CGameState::s_fullscreen = "Fullscreen";
const std::string CGameState::s_customCursor = "CustomCursor";
const std::string CGameState::s_preferences = "Preferences";
// Save writes this element name and the constructor looks for it, so changing it would make
// existing files load with no states.
const std::string CGameState::s_data = "Data";

typedef XMLDocument::XMLElement XMLElement;

bool CGameState::CGameStateRecord::HasValue(const std::string& value) const
{
    return std::find(m_values.begin(), m_values.end(), value) != m_values.end();
}

const std::string& CGameState::CGameStateRecord::Get(unsigned index) const
{
    if (index >= m_values.size())
        throw std::out_of_range("game state record: index " + std::to_string(index) +
                                " out of range (size " + std::to_string(m_values.size()) + ")");
    return m_values[index];
}

void CGameState::CGameStateRecord::RemoveValue(const std::string& value)
{
    // Only the first match goes: removing "a" from a, b, a leaves b, a.
    auto it = std::find(m_values.begin(), m_values.end(), value);
    if (it != m_values.end())
        m_values.erase(it);
}

CGameState::CGameState(const std::string& path) : m_path(path)
{
    XMLDocument document("GameState");
    if (!document.Load(path))
    {
        // When the load fails, the still empty state set is written to the path at once.
        Save();
        return;
    }
    const XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    for (const RefCountedHolder& child : root->GetElementList())
    {
        const XMLElement* data = child.GetAs<XMLElement>();
        if (data->GetName() != s_data)
            continue;
        for (const RefCountedHolder& entry : data->GetElementList())
        {
            // Each element carries one value, so repeated names gather under one record through
            // AddState.
            const XMLElement* state = entry.GetAs<XMLElement>();
            // An entry without a name would come back as a nameless state: skipped.
            if (state->GetName() == "State" && state->HasAttribute("Name") &&
                state->HasAttribute("Value"))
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
    // Only the states are copied. The path stays, so each object goes on saving to its own file.
    if (this != &other)
        m_states = other.m_states;
    return *this;
}

void CGameState::Save() const
{
    XMLDocument document("GameState");
    RefCountedHolder data(new XMLElement(s_data));
    for (const auto& state : m_states)
    {
        // A state with values a and b becomes two State elements with the same Name. A record
        // without values writes nothing and is therefore gone after a reload.
        for (const std::string& value : state.second.m_values)
        {
            RefCountedHolder element(new XMLElement("State"));
            element.GetAs<XMLElement>()->AddAttribute("Name", state.first);
            element.GetAs<XMLElement>()->AddAttribute("Value", value);
            data.GetAs<XMLElement>()->AddChild(element);
        }
    }
    document.GetRoot().GetAs<XMLElement>()->AddChild(data);
    document.Save(m_path);
}

void CGameState::AddState(const std::string& name, const std::string& value)
{
    m_states[name].AddValue(value);
}

void CGameState::SetState(const std::string& name, const std::string& value)
{
    auto it = m_states.find(name);
    // An unknown name counts as size 0, which also keeps the write below from touching the end
    // iterator. If the assertion call returns, a record with several values gets its first one
    // replaced, and an empty or unknown one is left as it was.
    const unsigned size = it == m_states.end() ? 0u : it->second.GetSize();
    if (size != 1)
        CGameLog::GetInstance().AssertionFailed(
            "rec.GetSize() == 1", "src/Screens/Level/GameState", 108,
            "void CGameState::SetState(const std::string&, const std::string&)");
    if (size > 0)
        it->second.m_values.front() = value;
}

void CGameState::SetState(const std::string& name, const std::string& oldValue,
                          const std::string& newValue)
{
    auto it = m_states.find(name);
    if (it == m_states.end())
        return;
    std::vector<std::string>& values = it->second.m_values;
    // The search runs backwards, so the latest match is replaced: with a, b, a, changing "a" to
    // "c" gives a, b, c. RemoveValue, in contrast, takes the first match.
    auto found = std::find(values.rbegin(), values.rend(), oldValue);
    if (found != values.rend())
        *found = newValue;
}

// The reference dangles once RemoveState or ClearByPrefix erases the record, so do not hold it
// across those calls.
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
    // Dropping the emptied record makes GetState throw for this name again instead of returning a
    // record with no values.
    if (it->second.m_values.empty())
        m_states.erase(it);
}

void CGameState::ClearByPrefix(const std::string& prefix, bool matching)
{
    for (auto it = m_states.begin(); it != m_states.end();)
    {
        // A name shorter than the prefix compares unequal and counts as not matching. With names
        // L1_a, L1_b and Gold and the prefix L1_, matching = true leaves Gold, and false leaves
        // the other two.
        const bool begins = it->first.compare(0, prefix.size(), prefix) == 0;
        if (begins == matching)
            it = m_states.erase(it);
        else
            ++it;
    }
}

// The digits are a form that StringToBool reads back to the same value.
std::string BoolToString(bool b) { return b ? "1" : "0"; }

bool StringToBool(const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    // Without boolalpha the stream accepts just the numbers 0 and 1. Reading "2" sets the fail
    // bit, so it yields false, as do "yes" and "True". The classic locale keeps the user's number
    // format out of the parsing.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    bool value = false;
    if (!(in >> value))
        return false;
    return value;
}

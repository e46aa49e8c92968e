#pragma once
// A player's store of named values (each an ordered list of strings), bound to
// the player's state file: read when the store is made, written on Save and
// when the store goes.
#include <map>
#include <string>
#include <vector>

#include "Framework/Script/XMLDocument.h"

class CGameState
{
  public:
    class CGameStateRecord
    {
      public:
        void AddValue(const std::string& value) { m_values.push_back(value); }
        bool HasValue(const std::string& value) const;
        unsigned GetSize() const { return static_cast<unsigned>(m_values.size()); }
        // Throws std::out_of_range for an index past the end.
        const std::string& Get(unsigned index) const;
        // Only the first equal value goes.
        void RemoveValue(const std::string& value);

        std::vector<std::string> m_values;
    };

    explicit CGameState(const std::string& path);
    ~CGameState();
    // A copy would write the same file when it goes: not allowed. Assignment
    // takes the other store's values and keeps this store's own file.
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState& other);

    // Writes the whole file in one step (see BuildDocument and Seal); a file
    // on disk that fails its check is moved aside first. False (logged) when
    // the file could not be written; the old file then stays as it was.
    bool Save() const;
    // The file as a save writes it: "Data" with the states, then the other
    // children of the file's own first "Data" (the preferences among them),
    // kept as they are. damaged, when given, tells whether the file on disk
    // must be kept aside before it is replaced (it exists but does not load,
    // or its checksum does not match).
    void BuildDocument(XMLDocument& document, bool* damaged = nullptr) const;
    // Puts the checksum of every root "Data" into one root "Checksum" (replacing any).
    static void Seal(XMLDocument& document);

    void AddState(const std::string& name, const std::string& value);
    // The state should hold exactly one value; otherwise an assertion row is
    // logged, and a state with several values has its first one replaced.
    void SetState(const std::string& name, const std::string& value);
    // Replaces the last value equal to oldValue.
    void SetState(const std::string& name, const std::string& oldValue, const std::string& newValue);
    bool HasState(const std::string& name) const { return m_states.count(name) != 0; }
    // The store's own record. Throws std::out_of_range for a name without a
    // state, so a lookup never adds one.
    CGameStateRecord& GetState(const std::string& name);
    void RemoveState(const std::string& name) { m_states.erase(name); }
    // Removes the value; the state goes with its last value.
    void RemoveState(const std::string& name, const std::string& value);
    void Clear() { m_states.clear(); }
    // matching: remove the names that begin with prefix; else those that do not.
    void ClearByPrefix(const std::string& prefix, bool matching);

    const std::string& GetPath() const { return m_path; }

    static const std::string s_musicVolume;
    static const std::string s_soundVolume;
    static const std::string s_fullscreen;
    static const std::string s_customCursor;
    static const std::string s_preferences;
    static const std::string s_data;

    std::map<std::string, CGameStateRecord> m_states;
    std::string m_path;
};

// "1" or "0".
std::string BoolToString(bool b);

// Additive checksum of the element's text form (empty indent); -1 for none.
int ComputeChecksum(const XMLDocument::XMLElement* element);

// Whether the document did not parse, or the last root child named section does
// not match the first root "Checksum". Neither present counts as sound.
bool IsSectionCorrupted(const XMLDocument& document, const std::string& section);

// Keeps a player's file that failed its check: renamed in its folder to
// path + ".damaged-YYYYMMDD-HHMMSS" (a number added when taken) with an Error
// row naming the copy. Answers the copy's path, "" when nothing was moved.
std::string MoveDamagedFileAside(const std::string& path);
// "true"/"false", else read as a stream reads a boolean number ("1", "0");
// anything else is false.
bool StringToBool(const std::string& text);

#pragma once
// A player's store of named values (each an ordered list of strings), bound to
// the player's state file: read when the store is made, written on Save and
// when the store goes.
#include <map>
#include <string>
#include <vector>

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

    void Save() const;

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
// "true"/"false", else read as a stream reads a boolean number ("1", "0");
// anything else is false.
bool StringToBool(const std::string& text);

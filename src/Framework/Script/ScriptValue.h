#pragma once
// A strong reference to one script value of the script manager's state (a
// registry reference), so C++ can keep a table or script object alive and
// push it again later. Empty by default. Safe to destroy after the state has
// closed: it then just forgets the reference.
struct lua_State;

class CScriptValue
{
  public:
    CScriptValue();
    // References the value at the given stack index of the manager's state
    // (nil makes an empty value). The stack is left unchanged.
    CScriptValue(lua_State* L, int index);
    CScriptValue(const CScriptValue& other);
    CScriptValue& operator=(const CScriptValue& other);
    ~CScriptValue();

    // Neither empty nor holding nil or false.
    bool IsSet() const;
    bool IsEmpty() const { return m_ref < 0; }
    // Pushes the value (nil when empty).
    void Push(lua_State* L) const;
    void Reset();

  private:
    int m_ref;
    // The state generation the reference belongs to (see CScriptManager).
    unsigned m_generation;
};

#pragma once
// The script form of a one-argument callback: calls a script function by
// name. With a script value (a table or script object) it calls that value's
// method of the name, the value as self; otherwise the global function. The
// argument reaches the script as the registered class of T, so T's binding
// file must instantiate its pointer push (SCRIPT_ARGUMENT_TYPE).
#include <string>

#include "Framework/Core/InvocationArg.h"
#include "Framework/Script/ScriptArgument.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/ScriptValue.h"

template <class T> class CScriptInvocationArg : public CInvocationArg<T>
{
  public:
    explicit CScriptInvocationArg(const std::string& functionName) : m_functionName(functionName) {}
    // Keeps its own reference to the value until destroyed.
    CScriptInvocationArg(const std::string& functionName, const CScriptValue& object)
        : m_functionName(functionName), m_object(object)
    {
    }
    // m_object drops its reference here, so the script may collect the value.
    ~CScriptInvocationArg() override {}

    // Script errors are reported by the script manager and swallowed here.
    void Invoke(T argument) override
    {
        CScriptManager::GetInstance()->InvokeCallback(m_functionName, m_object, &PushArgument, &argument);
    }

    const std::string& GetFunctionName() const { return m_functionName; }

  protected:
    std::string m_functionName;
    CScriptValue m_object;

  private:
    static void PushArgument(lua_State* L, const void* argument)
    {
        PushScriptArgument(L, *static_cast<const T*>(argument));
    }
};

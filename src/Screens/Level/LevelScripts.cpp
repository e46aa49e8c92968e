/*
 * Offers one overload for each argument type and sends them all through a single template, which
 * gives the script manager the function's name, an untyped pointer and the matching push function.
 */
#include "Screens/Level/LevelScripts.h"

#include "Framework/Script/ScriptArgument.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/ScriptValue.h"

namespace
{
// The cast holds because Call picks this T and the address together.
template <class T> void PushValue(lua_State* L, const void* argument)
{
    PushScriptArgument(L, *static_cast<const T*>(argument));
}

// For the object overloads T is itself a pointer, so the pointer is pushed.
template <class T> void Call(const std::string& name, const T& argument)
{
    CScriptManager::GetInstance()->InvokeCallback(name, CScriptValue(), &PushValue<T>, &argument);
}
} // namespace

void CallLevelScript(const std::string& name, const std::string& argument)
{
    Call(name, argument);
}
void CallLevelScript(const std::string& name, int argument)
{
    Call(name, argument);
}
void CallLevelScript(const std::string& name, float argument)
{
    Call(name, argument);
}
void CallLevelScript(const std::string& name, CGameObject* argument)
{
    Call(name, argument);
}
void CallLevelScript(const std::string& name, CPanel* argument)
{
    Call(name, argument);
}
void CallLevelScript(const std::string& name, CInventory* argument)
{
    Call(name, argument);
}
void CallLevelScript(const std::string& name, CLevelScreen* argument)
{
    Call(name, argument);
}

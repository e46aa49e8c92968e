// Script classes "RefCounter" (no methods) and "GUIControl": no constructor,
// controls come from their subclasses' factories. The object "GetAction"
// returns is of the method-less class "GUIControlAction".
#include <luabind/luabind.hpp>

#include "Framework/GUI/GUIControl.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptInvocationArg.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/ScriptValue.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CGUIControl);

namespace
{
// Each call makes a fresh action object. The control's counted pointer holds it and drops the
// earlier one, so nothing is deleted here.
void SetActionByName(CGUIControl& control, const std::string& name)
{
    control.SetAction(new CScriptInvocationArg<CGUIControl*>(name));
}

void SetActionWithObject(CGUIControl& control, const std::string& name, const luabind::object& object)
{
    lua_State* L = object.interpreter();
    // An object tied to no Lua state has nothing to push; the action is then made from the name
    // alone.
    if (!L)
    {
        SetActionByName(control, name);
        return;
    }
    // The value passes through the Lua stack: the push puts it on top, index -1 reads it there,
    // and the pop brings the stack back to its earlier height. The pop must come after
    // CScriptValue is built, or -1 would name some other slot.
    object.push(L);
    CScriptValue value(L, -1);
    lua_pop(L, 1);
    control.SetAction(new CScriptInvocationArg<CGUIControl*>(name, value));
}

// SetAttribute is overloaded, so its bare address is ambiguous in def(); this wrapper and the next
// each fix one value type.
void SetFloatAttribute(CGUIControl& control, float value, const std::string& name)
{
    control.SetAttribute(value, name);
}

void SetStringAttribute(CGUIControl& control, const std::string& value, const std::string& name)
{
    control.SetAttribute(value, name);
}
} // namespace

bool RegisterGUIControlBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Held until the function returns, so the whole registration runs under the script manager's
    // lock.
    auto lock = manager->Lock();
    using namespace luabind;
    // luabind needs a base class registered before the classes derived from it. RefCounter
    // therefore comes first in this list, and the class for CEntity must have been registered
    // before this function runs.
    module(manager->GetLuaState())
        [class_<CRefCounter>("RefCounter"), class_<CGUIControlAction, CRefCounter>("GUIControlAction"),
         class_<CGUIControl, bases<CEntity, CRefCounter>, EntityHolder<CGUIControl>>("GUIControl")
             .def("SetRect", &CGUIControl::SetRect)
             .def("GetTag", &CGUIControl::GetTag)
             .def("SetTag", &CGUIControl::SetTag)
             .def("GetAction", &CGUIControl::GetAction)
             .def("SetAction", &SetActionByName)
             .def("SetAction", &SetActionWithObject)
             .def("IsEnabled", &CGUIControl::IsEnabled)
             .def("SetEnabled", &CGUIControl::SetEnabled)
             .def("SetActionSound", &CGUIControl::SetActionSound)
             // Value first, name second; chosen by the value's script type.
             .def("SetAttribute", &SetFloatAttribute)
             .def("SetAttribute", &SetStringAttribute)
             .def("GetKeyEquivalent", &CGUIControl::GetKeyEquivalent)
             .def("SetKeyEquivalent", &CGUIControl::SetKeyEquivalent)];
    return true;
}

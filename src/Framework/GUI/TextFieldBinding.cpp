// Script class "Text" (base "GUIControl") and the factory "CreateTextField",
// which registers the new field with the entity manager.
#include <luabind/luabind.hpp>

#include "Framework/Entities/EntityManager.h"
#include "Framework/GUI/TextField.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// With no entity manager the field is still returned, but unregistered, so no manager updates or
// draws it.
CTextField* CreateTextField()
{
    CTextField* field = new CTextField();
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(field);
    return field;
}

// Returns a copy, so the string handed to the binding does not depend on m_text, which a later
// keystroke may change.
std::string GetText(const CTextField& field)
{
    return field.GetText();
}

// Drops the "changed" result, so a script call returns nothing. Setting the text it already has
// still announces nothing.
void SetText(CTextField& field, const std::string& text)
{
    field.SetText(text);
}
} // namespace

// The GUIControl class must already be registered, as it is named as the base. In scripts the
// class is called "Text", while its factory is "CreateTextField".
bool RegisterTextFieldBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Keeps the script manager locked until the class and the factory are both registered.
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CTextField, bases<CGUIControl>, EntityHolder<CTextField>>("Text")
                                       .def("GetText", &GetText)
                                       .def("SetText", &SetText)
                                       .def("IsEditable", &CTextField::IsEditable)
                                       .def("SetEditable", &CTextField::SetEditable)
                                       .def("GetMaxLength", &CTextField::GetMaxLength)
                                       .def("SetMaxLength", &CTextField::SetMaxLength)
                                       .def("GetAcceptsSeparatorCharacters",
                                            &CTextField::GetAcceptsSeparatorCharacters)
                                       .def("SetAcceptsSeparatorCharacters",
                                            &CTextField::SetAcceptsSeparatorCharacters),
                                   def("CreateTextField", &CreateTextField)];
    return true;
}

// Script class "CTextEntity" (base "GUIControl") with a constructor (the
// object belongs to Lua until something registers it) and the factories
// "CreateTextEntityWOLocalization" and "CreateTextEntity", whose results the
// entity manager owns.
#include <luabind/luabind.hpp>

#include "Framework/Core/StringManager.h"
#include "Framework/Core/Utils.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/TextEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CButtonListener;
using ZelvoFramework::CEntity;

// Placed at global scope, before the functions and the registration that use the type.
SCRIPT_ARGUMENT_TYPE(CTextEntity);

namespace
{
// Shared end of both factories; they differ only in where the text comes from. The entity gets an
// empty name.
CTextEntity* MakeRegisteredText(const std::string& fontPath, const std::string& text)
{
    CTextEntity* entity = new CTextEntity("");
    entity->SetFont(fontPath);
    entity->SetText(text);
    // Registered last, so the manager receives the text with its font and string already set.
    // Without a manager the text is still returned, just unregistered.
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    return entity;
}

CTextEntity* CreateTextEntityWOLocalization(const std::string& fontPath, const std::string& text)
{
    return MakeRegisteredText(fontPath, text);
}

// A missing key gives the localization table's marker text.
CTextEntity* CreateTextEntity(const std::string& fontPath, const std::string& key)
{
    // An empty key skips the table and gives an empty text, for which Render draws nothing,
    // instead of a marker.
    return MakeRegisteredText(fontPath,
                              key.empty() ? std::string() : StringManager::GetInstance()->GetString(key));
}

// Hexadecimal digits without a prefix.
void SetColor(CTextEntity& entity, const std::string& text)
{
    // The alpha is the top byte, so eight digits are needed for a visible text: "FFFF0000" is
    // opaque, while "FF0000" has alpha 0 and draws fully transparent. The new colour shows at
    // once, even on a hovered text.
    entity.SetColorValue(static_cast<uint32_t>(HexToInt(text)));
}

void SetHighlightColor(CTextEntity& entity, const std::string& text)
{
    // Stored only: it shows the next time OnMouseOver reports the pointer inside.
    entity.SetHighlightColorValue(static_cast<uint32_t>(HexToInt(text)));
}

std::string GetText(const CTextEntity& entity)
{
    // Returned by value, so the script's string does not depend on the entity's lifetime.
    return entity.GetText();
}
} // namespace

bool RegisterTextEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    // The free functions take the entity as their first parameter, which lets luabind bind them as
    // methods; they convert between script strings and the packed colours. GUIControl must be
    // registered before this runs.
    module(manager->GetLuaState())[class_<CTextEntity, bases<CGUIControl>, EntityHolder<CTextEntity>>(
                                       "CTextEntity")
                                       .def(constructor<const std::string&, CButtonListener*>())
                                       .def("SetFont", &CTextEntity::SetFont)
                                       .def("SetText", &CTextEntity::SetText)
                                       .def("GetText", &GetText)
                                       .def("EnableClipping", &CTextEntity::EnableClipping)
                                       .def("SetTextAlignment", &CTextEntity::SetTextAlignment)
                                       .def("GetWidth", &CTextEntity::GetWidth)
                                       .def("SetTracking", &CTextEntity::SetTracking)
                                       .def("SetBorderSize", &CTextEntity::SetBorderSize)
                                       .def("SetColor", &SetColor)
                                       .def("SetHighlightColor", &SetHighlightColor)
                                       .def("SetVisible", &CEntity::SetVisible)
                                       .def("SetSpacing", &CTextEntity::SetSpacing)
                                       .def("GetSpacing", &CTextEntity::GetSpacing),
                                   def("CreateTextEntityWOLocalization", &CreateTextEntityWOLocalization),
                                   def("CreateTextEntity", &CreateTextEntity)];
    return true;
}

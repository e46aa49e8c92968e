// Script class "CButtonExEntity" (base "GUIControl") with a constructor that
// registers the button (the entity manager owns it from the start), and the
// factory "CreateButton".
#include <luabind/luabind.hpp>

#include "Framework/Entities/ButtonExEntity.h"
#include "Framework/Entities/TextEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CButtonListener;

SCRIPT_ARGUMENT_TYPE(CButtonExEntity);

namespace
{
// The button's constructor does the registering, so no AddEntity call belongs here. Unlike
// CreateAnimationEntity, this gives a button even without an entity manager; that button stays
// unregistered and belongs to its creator.
CButtonExEntity* CreateButton(const std::string& up, const std::string& over, const std::string& down,
                              const std::string& name, CButtonListener* listener)
{
    return new CButtonExEntity(up, over, down, name, listener);
}
} // namespace

bool RegisterButtonExEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // A named variable keeps the lock until the function returns, so it covers the whole
    // registration below.
    auto lock = manager->Lock();
    using namespace luabind;
    // The base has to be known to luabind before this runs, because the script class takes the
    // inherited control methods from it. The constructor's type list repeats the C++ parameters in
    // their order and has to change with them. The quoted names are what scripts call: renaming a
    // C++ method leaves them as they are, while changing a quoted name breaks the scripts that use
    // it.
    module(manager->GetLuaState())
        [class_<CButtonExEntity, bases<CGUIControl>, EntityHolder<CButtonExEntity>>("CButtonExEntity")
             .def(constructor<const std::string&, const std::string&, const std::string&, const std::string&,
                              CButtonListener*>())
             .def("GetCaption", &CButtonExEntity::GetCaption)
             .def("SetMouseOverScale", &CButtonExEntity::SetMouseOverScale)
             .def("SetTitle", &CButtonExEntity::SetTitle)
             .def("GetTitle", &CButtonExEntity::GetTitle)
             .def("DestroyChildren", &CButtonExEntity::DestroyChildren)
             .def("SetSpriteUp", &CButtonExEntity::SetSpriteUp)
             .def("SetSpriteOver", &CButtonExEntity::SetSpriteOver)
             .def("SetSpriteDown", &CButtonExEntity::SetSpriteDown)
             .def("DisableIfHidden", &CButtonExEntity::DisableIfHidden)
             .def("UseRectAndTextureTestpoint", &CButtonExEntity::UseRectAndTextureTestpoint)
             .def("SetEventHandlerOnEnter", &CButtonExEntity::SetEventHandlerOnEnter)
             .def("SetEventHandlerOnLeave", &CButtonExEntity::SetEventHandlerOnLeave),
         def("CreateButton", &CreateButton)];
    return true;
}

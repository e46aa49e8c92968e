// Script class "CheckBox" (base "GUIControl") and the factory
// "CreateCheckBox", which registers the new check box with the entity
// manager.
#include <luabind/luabind.hpp>

#include "Framework/Entities/EntityManager.h"
#include "Framework/GUI/CheckBox.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// The way for scripts to get a check box, as the class below is bound without a constructor.
CCheckBox* CreateCheckBox()
{
    CCheckBox* box = new CCheckBox();
    // Without a manager the box is still returned, but nothing has registered it.
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(box);
    return box;
}
} // namespace

bool RegisterCheckBoxBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Keeps the script manager locked until the function returns, over both the class and the
    // factory.
    auto lock = manager->Lock();
    using namespace luabind;
    // SetState only stores the number, so a script can set the box without firing its action. The
    // GUIControl class has to be registered earlier.
    module(manager->GetLuaState())[class_<CCheckBox, bases<CGUIControl>, EntityHolder<CCheckBox>>("CheckBox")
                                       .def("GetState", &CCheckBox::GetState)
                                       .def("SetState", &CCheckBox::SetState)
                                       .def("SetOnTexture", &CCheckBox::SetOnTexture)
                                       .def("SetOffTexture", &CCheckBox::SetOffTexture),
                                   def("CreateCheckBox", &CreateCheckBox)];
    return true;
}

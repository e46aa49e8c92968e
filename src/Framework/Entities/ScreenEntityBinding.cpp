// Script class "ScreenEntity" (base "GUIControl"): no constructor. The
// virtual operations are bound through their member pointers, so a derived
// screen's overrides run.
#include <luabind/luabind.hpp>

#include "Framework/Entities/ScreenEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

SCRIPT_ARGUMENT_TYPE(CScreenEntity);

// Adds the class to the global table, since module gets no name. luabind needs the base class
// registered first, so the GUIControl binding has to run before this one.
bool RegisterScreenEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Held until the function returns, so the whole registration happens under the script
    // manager's lock.
    auto lock = manager->Lock();
    using namespace luabind;
    // Hide comes from a base class and is bound here beside the screen's own fades; unlike
    // ScreenHide, it is not the call that starts the fade-out in ScreenEntity.cpp.
    module(manager->GetLuaState())[class_<CScreenEntity, CGUIControl, EntityHolder<CScreenEntity>>(
                                       "ScreenEntity")
                                       .def("ScreenDestroy", &CScreenEntity::ScreenDestroy)
                                       .def("ScreenHide", &CScreenEntity::ScreenHide)
                                       .def("ScreenShow", &CScreenEntity::ScreenShow)
                                       .def("Hide", &CScreenEntity::Hide)
                                       .def("ButtonPress", &CScreenEntity::ButtonPress)
                                       .def("StopChilds", &CScreenEntity::StopChilds)
                                       .def("ActivateChilds", &CScreenEntity::ActivateChilds)];
    return true;
}

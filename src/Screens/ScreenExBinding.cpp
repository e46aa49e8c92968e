// Script classes "ButtonListener" (no methods) and "CScreenEx" (bases
// "ScreenEntity", "ButtonListener"), and the factory "CreateScreen". No
// script constructor: every screen is made by a factory and owned by the
// entity manager.
#include <luabind/luabind.hpp>

#include "Base/Timer/Timer.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/ScreenEx.h"

using ZelvoFramework::CButtonListener;
using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CScreenEx);

namespace
{
CScreenEx* CreateScreen()
{
    return new CScreenEx("");
}

// Registers and attaches the entity. Registration takes a script-built
// entity from its Lua holder (EntityManager::AddEntity), so the holder never
// deletes or reads it again; luabind's adopt policy would refuse the plain
// pointers that every factory returns.
void AttachElement(CScreenEx& screen, CEntity* entity)
{
    screen.AttachElement(entity);
}
} // namespace

bool RegisterScreenExScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CButtonListener>("ButtonListener"),
                                   class_<CScreenEx, bases<CScreenEntity, CButtonListener>,
                                          EntityHolder<CScreenEx>>("CScreenEx")
                                       .def("GetTimer", &CScreenEx::GetTimer)
                                       .def("CreateAnimation", &CScreenEx::CreateAnimation)
                                       .def("CreateAnimationByRef", &CScreenEx::CreateAnimationByRef)
                                       .def("Finish", &CScreenEx::Finish)
                                       .def("AttachElement", &AttachElement),
                                   def("CreateScreen", &CreateScreen)];
    return true;
}

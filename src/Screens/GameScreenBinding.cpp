// Script class "CGameScreen" (base "CScreenEx"): its scene objects by name.
// No constructor and no factory: game screens are made by the classes that
// derive them.
#include <luabind/luabind.hpp>

#include "Framework/Animation/Animation.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/GameScreen.h"

SCRIPT_ARGUMENT_TYPE(CGameScreen);

bool RegisterGameScreenScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CGameScreen, CScreenEx, EntityHolder<CGameScreen>>("CGameScreen")
                                       .def("GetObject", &CGameScreen::GetObject)
                                       .def("CreateObject", &CGameScreen::CreateObject)
                                       .def("HasObject", &CGameScreen::HasObject)
                                       .def("DeleteObject", &CGameScreen::DeleteObject)
                                       .def("RemoveObject", &CGameScreen::RemoveObject)];
    return true;
}

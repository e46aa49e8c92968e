// Script class "ScreentController" (spelled so): the screen stack's two
// script methods. No constructor: the game manager is the one controller.
#include <luabind/luabind.hpp>

#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/ScreenController.h"
#include "Screens/ScreenEx.h"

SCRIPT_ARGUMENT_TYPE(CScreenController);

bool RegisterScreenControllerScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CScreenController>("ScreentController")
                                       .def("SetCurrentScreen", &CScreenController::SetCurrentScreen)
                                       .def("GetCurrentScreen", &CScreenController::GetCurrentScreen)];
    return true;
}

// Script class "LoadScreen" (base "CScreenEx") and the factory
// "CreateLoadScreen"(name).
#include <luabind/luabind.hpp>

#include "Framework/GUI/ProgressBar.h"
#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/LoadScreen.h"

SCRIPT_ARGUMENT_TYPE(CLoadScreen);

namespace
{
// Hands the new screen to Lua as a bare pointer; nothing here deletes it.
CLoadScreen* CreateLoadScreen(const std::string& name)
{
    return new CLoadScreen(name);
}
} // namespace

// CScreenEx has to be bound before this runs, because luabind looks up the base class when it
// registers a derived one.
bool RegisterLoadScreenScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    // Scripts reach just the bar; the counter, the text and the preload thread have no binding
    // here.
    module(manager->GetLuaState())[class_<CLoadScreen, CScreenEx, EntityHolder<CLoadScreen>>("LoadScreen")
                                       .def("GetProgressBar", &CLoadScreen::GetProgressBar)
                                       .def("SetProgressBar", &CLoadScreen::SetProgressBar),
                                   def("CreateLoadScreen", &CreateLoadScreen)];
    return true;
}

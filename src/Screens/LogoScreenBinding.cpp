// Script class "LogoScreen" (base "MovieScreen") and the factory
// "CreateLogoScreen"(name).
#include <luabind/luabind.hpp>

#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/LogoScreen.h"

SCRIPT_ARGUMENT_TYPE(CLogoScreen);

namespace
{
// The screen starts without a picture; the script adds one with SetLogo.
CLogoScreen* CreateLogoScreen(const std::string& name)
{
    return new CLogoScreen(name);
}
} // namespace

// Call it after the movie screen's registration, since luabind needs the base class bound first.
bool RegisterLogoScreenScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    // Only SetLogo is new here; SetDuration and the key setting come to scripts through the
    // CMovieScreen base.
    module(manager->GetLuaState())[class_<CLogoScreen, CMovieScreen, EntityHolder<CLogoScreen>>("LogoScreen")
                                       .def("SetLogo", &CLogoScreen::SetLogo),
                                   def("CreateLogoScreen", &CreateLogoScreen)];
    return true;
}

// Script class "MovieScreen" (base "CScreenEx") and the factory
// "CreateMovieScreen"(name).
#include <luabind/luabind.hpp>

#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/MovieScreen.h"

SCRIPT_ARGUMENT_TYPE(CMovieScreen);

namespace
{
// Registered by its constructor: the entity manager owns it.
CMovieScreen* CreateMovieScreen(const std::string& name)
{
    // The new screen has no duration yet, so the script has to set one before the first update.
    return new CMovieScreen(name);
}
// Free function bound as a method: luabind passes the object as the first argument, so scripts
// write screen:Finish().
void Finish(CMovieScreen& screen)
{
    screen.Finish();
}
} // namespace

// Must run after the binding of CScreenEx and before that of classes naming CMovieScreen as their
// base, such as the logo screen.
bool RegisterMovieScreenScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // The lock object lives until the function returns and so covers the whole registration.
    auto lock = manager->Lock();
    using namespace luabind;
    // The activation handlers and ForgetSuspendOwner are left out, so scripts get no direct
    // control here over the engine's suspend state.
    module(manager->GetLuaState())[class_<CMovieScreen, CScreenEx, EntityHolder<CMovieScreen>>("MovieScreen")
                                       .def("Finish", &Finish)
                                       .def("Precache", &CMovieScreen::Precache)
                                       .def("Purge", &CMovieScreen::Purge)
                                       .def("SetDuration", &CMovieScreen::SetDuration)
                                       .def("TerminatesOnAnyKey", &CMovieScreen::TerminatesOnAnyKey)
                                       .def("SetTerminatesOnAnyKey", &CMovieScreen::SetTerminatesOnAnyKey),
                                   def("CreateMovieScreen", &CreateMovieScreen)];
    return true;
}

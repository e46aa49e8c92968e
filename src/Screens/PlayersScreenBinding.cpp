// Script class "PlayersScreen" (base "CScreenEx") and the factory
// "CreatePlayersScreen"().
#include <luabind/luabind.hpp>

#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/PlayersScreen.h"

SCRIPT_ARGUMENT_TYPE(CPlayersScreen);

namespace
{
// Takes no name, unlike the other screen factories; the screen gets an empty one. The constructor
// has already loaded the list when the pointer reaches the script.
CPlayersScreen* CreatePlayersScreen()
{
    return new CPlayersScreen("");
}
} // namespace

// The base CScreenEx must be known to luabind before this call.
bool RegisterPlayersScreenScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    // A script calls ReloadData after the roster changes, since nothing here refreshes the list by
    // itself. PerformOK returns nothing, so a script that must know whether a row was chosen
    // checks GetSelectedPlayer for "".
    module(manager->GetLuaState())[class_<CPlayersScreen, CScreenEx, EntityHolder<CPlayersScreen>>(
                                       "PlayersScreen")
                                       .def("PerformOK", &CPlayersScreen::PerformOK)
                                       .def("GetSelectedPlayer", &CPlayersScreen::GetSelectedPlayer)
                                       .def("ReloadData", &CPlayersScreen::ReloadData),
                                   def("CreatePlayersScreen", &CreatePlayersScreen)];
    return true;
}

// Script class "CreditsScreen" (bases "CScreenEx" and "CRenderClipper") and
// the factory "CreateCreditsScreen"(), which names the screen "credits".
#include <luabind/luabind.hpp>

#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/CreditsScreen.h"

SCRIPT_ARGUMENT_TYPE(CreditsScreen);

namespace
{
// Each call makes a separate screen under the same fixed name, so the name does not tell two of
// them apart.
CreditsScreen* CreateCreditsScreen()
{
    return new CreditsScreen("credits");
}
} // namespace

bool RegisterCreditsScreenScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Held until the function returns, so the whole registration below runs under the script
    // manager's lock.
    auto lock = manager->Lock();
    using namespace luabind;
    // luabind looks both bases up while it registers this class, so their own registrations have
    // to run first; scripts then reach the inherited methods through them.
    module(manager->GetLuaState())[class_<CreditsScreen, bases<CScreenEx, CRenderClipper>,
                                          EntityHolder<CreditsScreen>>("CreditsScreen")
                                       .def("SetCyclic", &CreditsScreen::SetCyclic)
                                       .def("SetSpeed", &CreditsScreen::SetSpeed)
                                       .def("SetRect", &CreditsScreen::SetRect),
                                   def("CreateCreditsScreen", &CreateCreditsScreen)];
    return true;
}

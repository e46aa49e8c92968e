// Script class "CMenuScreen" (base "CScreenEx") and the factory
// "CreateMenuScreen"(name).
#include <luabind/luabind.hpp>

#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/MenuScreen.h"

SCRIPT_ARGUMENT_TYPE(CMenuScreen);

namespace
{
// Registered by its constructor: the entity manager owns it.
CMenuScreen* CreateMenuScreen(const std::string& name)
{
    return new CMenuScreen(name);
}
} // namespace

bool RegisterMenuScreenScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CMenuScreen, CScreenEx, EntityHolder<CMenuScreen>>("CMenuScreen"),
                                   def("CreateMenuScreen", &CreateMenuScreen)];
    return true;
}

// The desktop functions as script globals.
#include <luabind/luabind.hpp>

#include "Framework/Core/SystemFunctions.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

// Registers the functions without a module name, which makes them Lua globals. The lock is held
// until the function returns, so it covers the whole registration on the shared Lua state.
bool BindSystemFunctions()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[def("SaveResourceIntoMyDocumetsFolder", &SaveResourceIntoMyDocumetsFolder),
                                   def("SetSystemScreenSaver", &SetSystemScreenSaver),
                                   def("SetSystemWallpaper", &SetSystemWallpaper)];
    return true;
}

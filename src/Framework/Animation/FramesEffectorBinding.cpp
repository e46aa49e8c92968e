// Script class "FramesEffector" (no base, no constructor) and the factory
// "CreateFramesEffector", whose result the entity manager owns. The methods
// go through the effector's own virtual slots.
#include <luabind/luabind.hpp>

#include <vector>

#include "Framework/Animation/FramesEffector.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

SCRIPT_ARGUMENT_TYPE(CFramesEffector);

namespace
{
std::vector<void (*)(lua_State*)>& Extensions()
{
    static std::vector<void (*)(lua_State*)> extensions;
    return extensions;
}
} // namespace

void AddFramesEffectorScriptExtension(void (*extension)(lua_State*))
{
    if (extension)
        Extensions().push_back(extension);
}

bool RegisterFramesEffectorBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CFramesEffector, EntityHolder<CFramesEffector>>("FramesEffector")
                                       .def("SetMode", &CFramesEffector::SetMode)
                                       .def("Play", &CFramesEffector::Play)
                                       .def("SetKey", &CFramesEffector::SetKey),
                                   def("CreateFramesEffector", &CreateFramesEffector)];
    for (void (*extension)(lua_State*) : Extensions())
        extension(manager->GetLuaState());
    return true;
}

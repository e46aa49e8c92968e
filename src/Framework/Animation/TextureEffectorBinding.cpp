// Script class "TextureEffector" (base "CEntity", no constructor) and the
// factory "CreateTextureEffector": the effector registers itself, so the
// entity manager owns it and Lua never does.
#include <luabind/luabind.hpp>

#include "Framework/Animation/TextureEffector.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CTextureEffector);

bool RegisterTextureEffectorBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CTextureEffector, bases<CEntity>, EntityHolder<CTextureEffector>>(
                                       "TextureEffector")
                                       // nil arrives as a null animation: nothing happens.
                                       .def("AttachToAnimation", &CTextureEffector::AttachToAnimation)
                                       .def("Play", &CTextureEffector::Play)
                                       .def("GetSpeed", &CTextureEffector::GetSpeed)
                                       .def("SetSpeed", &CTextureEffector::SetSpeed),
                                   def("CreateTextureEffector", &CreateTextureEffector)];
    return true;
}

// Script class "AnimEntity" (base "CEntity") with a constructor (the object
// belongs to Lua until something registers it) and the factory
// "CreateAnimationEntity", whose result the entity manager owns.
#include <luabind/luabind.hpp>

#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/Animation.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CAnimExEntity);

namespace
{
// Through the script class itself: the animation entity base is not
// declared. Nil while there is no animation.
hgeAnimation* GetAnimation(const CAnimExEntity& entity)
{
    return entity.GetAnimation();
}
} // namespace

bool RegisterAnimEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CAnimExEntity, bases<CEntity>, EntityHolder<CAnimExEntity>>(
                                       "AnimEntity")
                                       .def(constructor<>())
                                       .def("SetAnimRef", &CAnimExEntity::SetAnimRef)
                                       .def("SetHotSpot", &CAnimExEntity::SetHotSpot)
                                       .def("Play", &CAnimExEntity::Play)
                                       .def("SetFrame", &CAnimExEntity::SetFrame)
                                       .def("SetFlip", &CAnimExEntity::SetFlip)
                                       .def("SetPosXY", &CAnimExEntity::SetPosXY)
                                       .def("SetScaleXY", &CAnimExEntity::SetScaleXY)
                                       .def("SetPosZ", &CAnimExEntity::SetPosZ)
                                       .def("SetColor", &CAnimExEntity::SetColor)
                                       .def("SetBlendMode", &CAnimExEntity::SetBlendMode)
                                       .def("SetMode", &CAnimExEntity::SetMode)
                                       .def("GetAnimation", &GetAnimation),
                                   def("CreateAnimationEntity", &CreateAnimationEntity)];
    return true;
}

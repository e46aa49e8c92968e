// Script class "Sprite" (base "CEntity") with a constructor (the object
// belongs to Lua until something registers it) and the factory
// "CreateSprite", whose result the entity manager owns. "GetTextureRect"
// hands out a "Rect": a script error until that class is declared.
#include <luabind/luabind.hpp>

#include "Framework/Entities/SpriteExEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CSpriteExEntity);

namespace
{
// Through the script class itself: the sprite entity base is not declared.
void SetSprite(CSpriteExEntity& entity, const std::string& texture)
{
    entity.LoadTextureSprite(texture);
}
} // namespace

bool RegisterSpriteBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CSpriteExEntity, bases<CEntity>, EntityHolder<CSpriteExEntity>>(
                                       "Sprite")
                                       .def(constructor<>())
                                       .def("AttachTo", &CEntity::AttachTo)
                                       .def("SetSprite", &SetSprite)
                                       .def("SetHotSpot", &CSpriteExEntity::SetHotSpot)
                                       .def("GetTextureRect", &CSpriteExEntity::GetTextureRect)
                                       .def("SetTextureRect", &CSpriteExEntity::SetTextureRect),
                                   def("CreateSprite", &CreateSprite)];
    return true;
}

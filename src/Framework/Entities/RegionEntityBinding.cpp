// Script class "CRegionEntity" (base "CEntity") with a constructor (the
// object belongs to Lua until something registers it) and the factory
// "CreateRegionEntity", whose result the entity manager owns.
#include <luabind/luabind.hpp>

#include "Framework/Entities/RegionEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CRegionEntity);

bool RegisterRegionEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CRegionEntity, bases<CEntity>, EntityHolder<CRegionEntity>>(
                                       "CRegionEntity")
                                       .def(constructor<>())
                                       .def("AddPoint", &CRegionEntity::AddPoint)
                                       .def("Intersect", &CRegionEntity::Intersect),
                                   def("CreateRegionEntity", &CreateRegionEntity)];
    return true;
}

// Script class "MusicEntity" (base "CEntity"), no constructor, and the
// factory "CreateMusicEntity", whose result the entity manager owns. "Stop"
// has two overloads, chosen by the argument count: the entity's pause and
// the music's stop.
#include <luabind/luabind.hpp>

#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/MusicEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

namespace
{
CMusicEntity* CreateMusicEntity(const std::string& name)
{
    CMusicEntity* entity = new CMusicEntity(name);
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    return entity;
}

// Slot 6 through the entity, so an override would run.
void PauseEntity(CMusicEntity& entity)
{
    static_cast<CEntity&>(entity).Stop();
}
} // namespace

bool RegisterMusicEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(
        manager
            ->GetLuaState())[class_<CMusicEntity, bases<CEntity>, EntityHolder<CMusicEntity>>("MusicEntity")
                                 .def("Play", &CMusicEntity::Play)
                                 // The derived name hides the base's in the script class: both
                                 // overloads are declared here.
                                 .def("Stop", &PauseEntity)
                                 .def("Stop", static_cast<void (CMusicEntity::*)(bool)>(&CMusicEntity::Stop))
                                 .def("SetVolume", &CMusicEntity::SetVolume),
                             def("CreateMusicEntity", &CreateMusicEntity)];
    return true;
}

// Script class "SoundEntity" (base "CEntity"), no constructor, and the
// factory "CreateSoundEntity", whose result the entity manager owns.
#include <luabind/luabind.hpp>

#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/SoundEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

namespace
{
CSoundEntity* CreateSoundEntity(const std::string& name)
{
    // With no entity manager the entity is still made and handed to the script, but it is
    // registered nowhere.
    CSoundEntity* entity = new CSoundEntity(name);
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    return entity;
}
} // namespace

bool RegisterSoundEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Held until the function returns, so the whole registration runs under the script manager's
    // lock.
    auto lock = manager->Lock();
    using namespace luabind;
    // StopSound has a name of its own, so it hides no "Stop" inherited from CEntity. The two
    // differ: StopSound rewinds and marks the sound stopped, while the entity's Stop only pauses
    // it for a later Go.
    module(manager->GetLuaState())[class_<CSoundEntity, bases<CEntity>, EntityHolder<CSoundEntity>>(
                                       "SoundEntity")
                                       .def("Play", &CSoundEntity::Play)
                                       .def("StopSound", &CSoundEntity::StopSound)
                                       .def("SetVolume", &CSoundEntity::SetVolume)
                                       .def("IsPlaying", &CSoundEntity::IsPlaying),
                                   def("CreateSoundEntity", &CreateSoundEntity)];
    return true;
}

// Script class "MovieEntity" (base "CEntity") and the factory
// "CreateMovieEntity", whose result the entity manager owns.
#include <luabind/luabind.hpp>

#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/MovieEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;
using ZelvoFramework::CMovieEntity;

namespace
{
CMovieEntity* CreateMovieEntity()
{
    CMovieEntity* entity = new CMovieEntity();
    // Without an entity manager the new entity is still returned, but no manager updates, draws or
    // deletes it.
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    return entity;
}
} // namespace

bool RegisterMovieEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Taken before the Lua state is fetched and held to the end of the function, so the whole
    // registration runs under it.
    auto lock = manager->Lock();
    using namespace luabind;
    // luabind needs CEntity registered before a class that names it as base. No constructor is
    // bound, so scripts get a movie entity through the factory.
    module(manager->GetLuaState())[class_<CMovieEntity, bases<CEntity>, EntityHolder<CMovieEntity>>(
                                       "MovieEntity")
                                       .def("PlayMovie", &CMovieEntity::PlayMovie)
                                       .def("StopMovie", &CMovieEntity::StopMovie)
                                       .def("IsPlaying", &CMovieEntity::IsPlaying)
                                       .def("SetRepeat", &CMovieEntity::SetRepeat),
                                   def("CreateMovieEntity", &CreateMovieEntity)];
    return true;
}

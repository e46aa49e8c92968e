// Registration of the keyframe effector's script classes, in one scope, a
// base before the classes derived from it: "ZelvoAnimationEffector" (no
// base, no constructor), then the extended effector's "AnimationEffector"
// (base "ZelvoAnimationEffector") with a constructor: a script-built one
// belongs to Lua and is registered nowhere.
#include <luabind/luabind.hpp>

#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Animation/AnimationEffectorEx.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CAnimationEffector;
using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CAnimationEffector);
SCRIPT_ARGUMENT_TYPE(CAnimationEffectorEx);

namespace
{
// The entity operations as members of the script class itself: the script
// classes do not derive from "CEntity", so luabind could not reach the
// entity base of self. Virtual slots still dispatch.
typedef CAnimationEffectorEx Ex;
void (Ex::*const kAttachTo)(CEntity*) = &CEntity::AttachTo;
void (Ex::*const kStop)() = &CEntity::Stop;
bool (Ex::*const kIsPaused)() const = &CEntity::IsPaused;
void (Ex::*const kDestroy)() = &CEntity::Destroy;
void (Ex::*const kSetMode)(int) = &CAnimationEffector::SetMode;
void (Ex::*const kSetKey)(int, float, float) = &CAnimationEffector::SetKey;
void (Ex::*const kPlay)() = &CAnimationEffector::Play;
void (Ex::*const kSetAnimationTime)(float) = &CAnimationEffector::SetAnimationTime;
void (Ex::*const kEraseAllKeys)() = &CAnimationEffector::EraseAllKeys;
} // namespace

bool RegisterAnimationEffectorBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(
        manager->GetLuaState())[class_<CAnimationEffector, EntityHolder<CAnimationEffector>>(
                                    "ZelvoAnimationEffector")
                                    .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime),
                                class_<Ex, bases<CAnimationEffector>, EntityHolder<Ex>>("AnimationEffector")
                                    .def(constructor<>())
                                    // nil arrives as a null target: nothing happens.
                                    .def("AttachTo", kAttachTo)
                                    .def("SetMode", kSetMode)
                                    .def("SetKey", kSetKey)
                                    .def("Play", kPlay)
                                    .def("Stop", kStop)
                                    .def("IsPaused", kIsPaused)
                                    .def("Destroy", kDestroy)
                                    .def("SetLifeTime", &Ex::SetLifeTime)
                                    .def("SetAnimationTime", kSetAnimationTime)
                                    .def("PlayAt", &Ex::PlayAt)
                                    // This class's jumps, with the life window.
                                    .def("SetToStart", &Ex::SetToStart)
                                    .def("SetToFinish", &Ex::SetToFinish)
                                    .def("EraseAllKeys", kEraseAllKeys)];
    return true;
}

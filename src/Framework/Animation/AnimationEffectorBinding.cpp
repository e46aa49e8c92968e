// Registration of the keyframe effector's script classes, in one scope, a
// base before the classes derived from it: "ZelvoAnimationEffector" (no
// base, no constructor) first; the extended effector's "AnimationEffector"
// follows it in this scope.
#include <luabind/luabind.hpp>

#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CAnimationEffector;

SCRIPT_ARGUMENT_TYPE(CAnimationEffector);

bool RegisterAnimationEffectorBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[
        class_<CAnimationEffector, EntityHolder<CAnimationEffector> >("ZelvoAnimationEffector")
            .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime)
    ];
    return true;
}

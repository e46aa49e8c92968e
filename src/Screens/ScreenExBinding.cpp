// Script classes "ButtonListener" (no methods) and "CScreenEx" (bases
// "ScreenEntity", "ButtonListener"), and the factory "CreateScreen". No
// script constructor: every screen is made by a factory and owned by the
// entity manager.
#include <luabind/luabind.hpp>

#include "Base/Timer/Timer.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/ScreenEx.h"

using ZelvoFramework::CButtonListener;
using ZelvoFramework::CEntity;

SCRIPT_ARGUMENT_TYPE(CScreenEx);

namespace
{
CScreenEx* CreateScreen()
{
    return new CScreenEx("");
}

// Registers and attaches the entity. Instead of luabind's adopt policy, which
// refuses plain pointers (every factory's result): a script-built entity's
// holder never deletes it once registered, and a script-derived one keeps
// its script half pinned from here on.
void AttachElement(CScreenEx& screen, CEntity* entity)
{
    const bool wasRegistered = entity && entity->IsRegistered();
    screen.AttachElement(entity);
    if (entity && !wasRegistered && entity->IsRegistered())
        entity_holder_detail::PinScriptHalf(entity);
}
} // namespace

bool RegisterScreenExScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[
        class_<CButtonListener>("ButtonListener"),
        class_<CScreenEx, bases<CScreenEntity, CButtonListener>, EntityHolder<CScreenEx> >("CScreenEx")
            .def("GetTimer", &CScreenEx::GetTimer)
            .def("CreateAnimation", &CScreenEx::CreateAnimation)
            .def("CreateAnimationByRef", &CScreenEx::CreateAnimationByRef)
            .def("Finish", &CScreenEx::Finish)
            .def("AttachElement", &AttachElement),
        def("CreateScreen", &CreateScreen)
    ];
    return true;
}

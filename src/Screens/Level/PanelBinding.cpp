// Script class "CPanel" (bases "CGameScreen", "QuestionListener"); no
// constructor: the level makes its panel.
#include <mutex>

#include <luabind/luabind.hpp>

#include "Screens/QuestionListener.h"
#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"

// Lets a CPanel pointer be passed as an argument to script functions.
SCRIPT_ARGUMENT_TYPE(CPanel);

bool RegisterPanelScriptClass()
{
    // A second call finds the flag set, skips the lambda and still returns true, so the class is
    // declared once per process. If the lambda throws, the flag stays unset and the next call
    // tries again.
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            CScriptManager* manager = CScriptManager::GetInstance();
            // Held to the end of the lambda, so the Lua state is fetched and the whole class is
            // declared under one lock.
            auto lock = manager->Lock();
            using namespace luabind;
            // luabind needs both bases registered before this runs. GetMaxDelayTimer answers by
            // mode: the hint delay in mode 1, the skip delay in every other mode, so a script that
            // calls SetMode should read it again afterwards.
            module(manager->GetLuaState())[class_<CPanel, bases<CGameScreen, CQuestionListener>,
                                                  EntityHolder<CPanel>>("CPanel")
                                               .def("FillTaskList", &CPanel::FillTaskList)
                                               .def("GetTaskTextPos", &CPanel::GetTaskTextPos)
                                               .def("GetLevelScreen", &CPanel::GetLevelScreen)
                                               .def("SetMode", &CPanel::SetMode)
                                               .def("GetMode", &CPanel::GetMode)
                                               .def("IgnoreOnTestPoint", &CPanel::IgnoreOnTestPoint)
                                               .def("GetObjectUnderMouse", &CPanel::GetObjectUnderMouse)
                                               .def("IsHintEnabled", &CPanel::IsHintEnabled)
                                               .def("SetDelayTimer", &CPanel::SetDelayTimer)
                                               .def("GetDelayTimer", &CPanel::GetDelayTimer)
                                               .def("GetMaxDelayTimer", &CPanel::GetMaxDelayTimer)
                                               .def("StopHintTimer", &CPanel::StopHintTimer)
                                               .def("PlayHintTimer", &CPanel::PlayHintTimer)];
        });
    return true;
}

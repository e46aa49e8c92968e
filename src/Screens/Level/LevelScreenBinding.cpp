// Script classes "QuestionListener" (no methods) and "CLevelScreen" (bases
// "CScreenEx", "ButtonListener", "QuestionListener"), and the global
// "load_level". The script constructor builds a level without making it
// current; the level registers itself, so the manager owns it.
#include <mutex>

#include <luabind/luabind.hpp>

#include "Screens/QuestionListener.h"
#include "Framework/Script/EntityHolder.h"
#include "Screens/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/Inventory.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"

SCRIPT_ARGUMENT_TYPE(CLevelScreen);

namespace
{
// Luabind binds a free function whose first parameter is the class as a method, so a script calls
// it on the level object like the member functions below.
void AddTask(CLevelScreen& level, const CTask& task)
{
    level.AddTask(task);
}

void RemoveTasksActiveStates(CLevelScreen& level, const std::string& key)
{
    level.RemoveTasksActiveStates(key);
}

// The call is virtual, so a class derived from the level runs its own version.
void DestroySelf(CLevelScreen& level)
{
    level.DestroySelf();
}
} // namespace

bool RegisterLevelScreenScriptClass()
{
    // The flag lets the class be registered once per process, however often this function is
    // called; a second caller waits for the first to finish, and both get true.
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            CScriptManager* manager = CScriptManager::GetInstance();
            // The lock lives to the end of the lambda, so no other thread that takes it can use
            // the Lua state halfway through the registration.
            auto lock = manager->Lock();
            using namespace luabind;
            // With no name given, module registers into the global table. Luabind needs a base
            // registered before its derived class: the listener therefore comes first in the list,
            // and the other two bases must be registered before this runs.
            module(manager->GetLuaState())
                [class_<CQuestionListener>("QuestionListener"),
                 class_<CLevelScreen, bases<CScreenEx, ZelvoFramework::CButtonListener, CQuestionListener>,
                        EntityHolder<CLevelScreen>>("CLevelScreen")
                     .def(constructor<const std::string&>())
                     .def("AddTask", &AddTask)
                     .def("IsTaskObject", &CLevelScreen::IsTaskObject)
                     .def("HasTaskObjects", &CLevelScreen::HasTaskObjects)
                     .def("GetPanel", &CLevelScreen::GetPanel)
                     .def("GetInventory", &CLevelScreen::GetInventory)
                     .def("GetNTasks", &CLevelScreen::GetNTasks)
                     .def("GetTask", &CLevelScreen::GetTask)
                     .def("HasTask", &CLevelScreen::HasTask)
                     .def("ExitToMenu", &CLevelScreen::ExitToMenu)
                     .def("DestroySelf", &DestroySelf)
                     .def("RemoveTasksActiveStates", &RemoveTasksActiveStates),
                 def("load_level", &LoadLevel)];
        });
    return true;
}

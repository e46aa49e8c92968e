// Script class "CTask": a plain value; a script keeps its own copy and hands
// it to the level's "AddTask", which copies it again.
#include <mutex>

#include <luabind/luabind.hpp>

#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/Task.h"

// Binds the class on the first call only; later calls skip the lambda and still return true.
bool RegisterTaskScriptClass()
{
    // The flag belongs to the process, not to a Lua state. If the lambda throws, the flag stays
    // unset and the next call tries again.
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            CScriptManager* manager = CScriptManager::GetInstance();
            // Held to the end of the lambda, so the whole binding below is made under the script
            // manager's lock.
            auto lock = manager->Lock();
            using namespace luabind;
            // RemoveObject and the found-object methods are not bound: a script can add, query and
            // mark objects as found, but not end a flight.
            module(manager->GetLuaState())[class_<CTask>("CTask")
                                               .def(constructor<const std::string&>())
                                               .def(constructor<const std::string&, const std::string&>())
                                               .def("AddObject", &CTask::AddObject)
                                               .def("HasObject", &CTask::HasObject)
                                               .def("GetTextSingular", &CTask::GetTextSingular)
                                               .def("GetTextPlural", &CTask::GetTextPlural)
                                               .def("GetNumberOfObjects", &CTask::GetNumberOfObjects)
                                               .def("OnObjectFound", &CTask::OnObjectFound)];
        });
    return true;
}

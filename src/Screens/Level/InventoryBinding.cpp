// Script classes "ToolInfo" (a value: the tool and its icon) and
// "CInventory" (bases "CGameScreen", "ButtonListener"; no constructor: the
// level makes its inventory).
#include <mutex>

#include <luabind/luabind.hpp>

#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/Inventory.h"

SCRIPT_ARGUMENT_TYPE(CInventory);

namespace
{
typedef CInventory::ToolInfo ToolInfo;

// Runs the whole frame step, including the call of InventoryOnUpdate. A script must not call it
// unconditionally from that handler, or the two would call each other without end.
void UpdateInventory(CInventory& inventory, float dt)
{
    inventory.Update(dt);
}

void RenderInventory(CInventory& inventory)
{
    inventory.Render();
}

// IsTool is overloaded, so its bare address would be ambiguous in def. This function and the next
// give each overload a name of its own, and luabind chooses between them by the argument's type.
bool IsToolByName(const CInventory& inventory, const std::string& name)
{
    return inventory.IsTool(name);
}

bool IsToolByObject(const CInventory& inventory, CGameObject* object)
{
    return inventory.IsTool(object);
}

// Returns an empty string for an object that is neither a tool nor an icon, so scripts can test
// the result instead of catching an error.
std::string ToolNameByObject(const CInventory& inventory, CGameObject* object)
{
    return inventory.GetToolName(object);
}

// Indices follow the order in which tools were added, starting at 0.
std::string ToolNameByIndex(const CInventory& inventory, int index)
{
    // Checked while still signed: -1 cast to a 32-bit unsigned would become 4294967295 and be
    // reported as that number. The upper end is checked by the vector's at.
    if (index < 0)
        throw std::out_of_range("GetToolName: negative index " + std::to_string(index));
    return inventory.GetToolName(static_cast<unsigned>(index));
}

hgeVector ToolPosition(const CInventory& inventory, int index)
{
    // Only the lower end is tested here. GetToolPosition throws for an index past the last slot.
    if (index < 0)
        throw std::out_of_range("GetToolPosition: negative index " + std::to_string(index));
    return inventory.GetToolPosition(static_cast<unsigned>(index));
}
} // namespace

// Can be called repeatedly: the registration runs once and later calls just return true. If it
// throws, call_once leaves the flag unset and the next call tries again.
bool RegisterInventoryScriptClasses()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            CScriptManager* manager = CScriptManager::GetInstance();
            // Held to the end of the lambda, so the whole registration happens under one lock on
            // the script state.
            auto lock = manager->Lock();
            using namespace luabind;
            // Scripts writing m_tool or m_icon bypass AddTool: the new object is neither
            // registered with the inventory nor watched for deletion. GetToolInfo refers to the
            // entry in the inventory's map, which lasts until RemoveTool erases it.
            module(
                manager
                    ->GetLuaState())[class_<ToolInfo>("ToolInfo")
                                         .def(constructor<CGameObject*, CGameObject*>())
                                         .def_readwrite("m_tool", &ToolInfo::m_tool)
                                         .def_readwrite("m_icon", &ToolInfo::m_icon)
                                         .def("ClearEffector", &ToolInfo::ClearEffector),
                                     class_<CInventory, bases<CGameScreen, ZelvoFramework::CButtonListener>,
                                            EntityHolder<CInventory>>("CInventory")
                                         .def("HasTools", &CInventory::HasTools)
                                         .def("Update", &UpdateInventory)
                                         .def("Render", &RenderInventory)
                                         .def("AddTool", &CInventory::AddTool)
                                         .def("RemoveTool", &CInventory::RemoveTool)
                                         .def("IsTool", &IsToolByName)
                                         .def("IsTool", &IsToolByObject)
                                         .def("GetToolInfo", &CInventory::GetToolInfo)
                                         .def("GetToolName", &ToolNameByObject)
                                         .def("GetToolName", &ToolNameByIndex)
                                         .def("MoveToolToFreeSlot", &CInventory::MoveToolToFreeSlot)
                                         .def("IsToolMoving", &CInventory::IsToolMoving)
                                         .def("SetToolsVisible", &CInventory::SetToolsVisible)
                                         .def("IsToolsVisible", &CInventory::IsToolsVisible)
                                         .def("SetToolsAnchor", &CInventory::SetToolsAnchor)
                                         .def("GetObjectUnderMouse", &CInventory::GetObjectUnderMouse)
                                         .def("GetToolsCount", &CInventory::GetToolsCount)
                                         .def("GetToolPosition", &ToolPosition)
                                         .def("GetAnchorPosition", &CInventory::GetAnchorPosition)];
        });
    return true;
}

/*
 * Keeps the tools a player holds, lays them out in slots beside an anchor object and flies them
 * there. AddTool takes an object and its icon out of the level, MoveToolToFreeSlot picks a slot
 * and starts the flight, and a timed action then runs ReattachTool, which hangs the tool on the
 * anchor and tells the script. SetToolsAnchor has to come before any move, since slots and
 * positions depend on the anchor. The object pointers are raw, so Watch registers the inventory
 * with each object and OnContainedObjectDeleted clears them. Pending flights are counted
 * references in m_movingTools, where null means not moving.
 */
#include "Screens/Level/Inventory.h"

#include <algorithm>
#include <stdexcept>

#include "Base/Timer/Timer.h"
#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Animation/AutoRegisterAnimationEffector.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/LevelScripts.h"
#include "Screens/Level/PlayField/PlayField.h"

namespace
{
void PlaySound(const char* name)
{
    if (AudioManager* audio = g_engine ? g_engine->GetAudioManager() : nullptr)
        audio->PlaySound(name, false);
}
} // namespace

void CInventory::ToolInfo::ClearEffector()
{
    if (m_effector)
        m_effector->Destroy();
    m_effector = nullptr;
}

// The script file is run before InventoryOnSceneLoad is called, so the handler can be defined in
// that file. Both happen inside the constructor, while the level that creates the inventory is
// still being built.
CInventory::CInventory(CLevelScreen* level)
    : CGameScreen(""), m_level(level), m_objectUnderMouse(nullptr), m_anchor(nullptr), m_toolsVisible(false)
{
    SetXY(-4.0f, -4.0f);
    OnPositionChanged();
    CScriptManager::GetInstance()->DoFile("data/lua/screens/inventory.lua");
    CallLevelScript("InventoryOnSceneLoad", this);
}

CInventory::~CInventory()
{
    // Each non-null entry holds the reference added by AddRef in MoveToolToFreeSlot, which has to
    // be given back here.
    for (auto& entry : m_movingTools)
        if (entry.second)
            entry.second->Release();
    m_movingTools.clear();
    // Tools nobody else holds (no parent) go with the inventory. The
    // container list has already dropped tools deleted meanwhile.
    for (auto& entry : m_tools)
        if (entry.second.m_tool && !entry.second.m_tool->GetParent())
            entry.second.m_tool->Destroy();
    m_tools.clear();
    // A level that dies first has already called ForgetLevel, so m_level is null here. Otherwise
    // the level must drop its pointer to this part.
    if (m_level)
        m_level->ForgetPart(this);
}

// Every object kept as a raw pointer goes through here, so that its deletion is reported to
// OnContainedObjectDeleted. Null is ignored.
void CInventory::Watch(CGameObject* object)
{
    if (object)
        object->AddContainer(this);
}

void CInventory::OnContainedObjectDeleted(CGameObject* object)
{
    if (object == m_objectUnderMouse)
        m_objectUnderMouse = nullptr;
    if (object == m_anchor)
        m_anchor = nullptr;
    // The entry itself stays, with a null pointer: IsTool by name remains true for it, while
    // MoveToolToFreeSlot throws and ReattachTool returns early.
    for (auto& entry : m_tools)
    {
        if (entry.second.m_tool == object)
            entry.second.m_tool = nullptr;
        if (entry.second.m_icon == object)
            entry.second.m_icon = nullptr;
    }
}

// --- Frame and buttons --------------------------------------------------------------

void CInventory::Update(float dt)
{
    CScreenEx::Update(dt);
    HGE* hge = g_engine ? g_engine->GetHge() : nullptr;
    if (!hge)
        return;
    float x = 0.0f, y = 0.0f;
    hge->Input_GetMousePos(&x, &y);
    m_objectUnderMouse = FindTopObjectAt(x, y, GetObjectList(), std::set<std::string>());
    // The pointer is kept until the next frame, and the object may be deleted before then.
    Watch(m_objectUnderMouse);
    CallLevelScript("InventoryOnUpdate", dt);
    // Tested again because the update script just called may have deleted the object, which sets
    // the pointer to null.
    if (hge->Input_KeyDown(HGEK_LBUTTON) && m_objectUnderMouse)
        CallLevelScript("InventoryOnObjectMouseDown", m_objectUnderMouse);
}

void CInventory::ButtonPress(const std::string& buttonName)
{
    PlaySound("OnButtonPress");
    // The script hears of every button first, with or without a level. Only "Pause" and "SOSGreen"
    // have built-in handling after that.
    CallLevelScript("InventoryOnButtonPress", buttonName);
    if (!m_level)
        return;
    if (buttonName == "Pause")
        m_level->ButtonPress("Pause");
    else if (buttonName == "SOSGreen" && m_level->GetPlayField())
        m_level->GetPlayField()->ShowHint();
}

void CInventory::OnButtonMouseEnter(const std::string&)
{
    PlaySound("MouseOver");
}

// --- Tools ------------------------------------------------------------------------------

void CInventory::SetToolsAnchor(CGameObject* anchor)
{
    m_anchor = anchor;
    Watch(anchor);
    // Offsets run leftwards from the anchor in steps of 95: the first slot is at -95, the eighth
    // at -760.
    for (int k = 1; k <= 8; ++k)
        m_slots.push_back({-95.0f * k, 0.0f, std::string()});
}

void CInventory::AddTool(const std::string& name, ToolInfo info)
{
    CPlayField* field = m_level ? m_level->GetPlayField() : nullptr;
    auto take = [&](CGameObject* object, ZelvoFramework::CEntity* parent)
    {
        // The object must leave the level's list and the play field's hit test, or it would still
        // be handled as part of the scene.
        if (m_level)
            m_level->UnregisterObject(object);
        if (field)
            field->IgnoreOnTestPoint(object->GetName());
        RegisterObject(object);
        if (parent)
            object->AttachTo(parent);
        // Stays hidden until ReattachTool shows the icon, or the tool itself when there is no
        // icon.
        object->SetVisible(false);
        Watch(object);
    };
    if (info.m_tool)
        take(info.m_tool, m_anchor);
    // When the icon is the tool itself, a second take would move it from the anchor to the
    // inventory.
    if (info.m_icon && info.m_icon != info.m_tool)
        take(info.m_icon, this);
    m_tools[name] = info;
    m_toolNames.push_back(name);
}

void CInventory::RemoveTool(const std::string& name)
{
    m_flightTargets.erase(name);
    // A pending flight would reattach a tool no longer held.
    CancelFlight(name);
    m_movingTools.erase(name);
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
    {
        if (it->name != name)
            continue;
        // Every later slot passes its name one slot forward.
        auto to = it;
        // Only names move, positions belong to the slots: A, B, C, free becomes A, C, free, free
        // when B is removed. No object is repositioned here.
        for (auto from = std::next(it); from != m_slots.end(); ++from, ++to)
            to->name = from->name;
        to->name.clear();
        break;
    }
    m_tools.erase(name);
    m_toolNames.erase(std::remove(m_toolNames.begin(), m_toolNames.end(), name), m_toolNames.end());
}

void CInventory::CancelFlight(const std::string& name)
{
    auto found = m_movingTools.find(name);
    if (found == m_movingTools.end() || !found->second)
        return;
    IAction* action = found->second;
    // Cleared before Finish, so that IsToolMoving is already false for anything called from there,
    // and the reference is released only once.
    found->second = nullptr;
    action->Finish();
    action->Release();
}

bool CInventory::IsToolMoving(const std::string& name) const
{
    auto found = m_movingTools.find(name);
    return found != m_movingTools.end() && found->second != nullptr;
}

void CInventory::MoveToolToFreeSlot(const std::string& name, float time)
{
    if (!m_anchor)
        throw std::runtime_error("MoveToolToFreeSlot: the inventory has no tools anchor");
    auto tool = m_tools.find(name);
    if (tool == m_tools.end() || !tool->second.m_tool)
        throw std::runtime_error("MoveToolToFreeSlot: no tool " + name);
    hgeVector offset(0.0f, 0.0f);
    for (Slot& slot : m_slots)
    {
        // A tool that already has a slot keeps it, as names fill the slots from the front without
        // gaps. If every slot is taken by others, the offset stays zero and the target is the
        // anchor's own position.
        if (slot.name.empty() || slot.name == name)
        {
            slot.name = name;
            offset = hgeVector(slot.x, slot.y);
            break;
        }
    }
    hgeVector target = offset;
    // Slot offsets are in the anchor's frame, so they are turned with it before its position is
    // added. An unrotated anchor at (700, 500) puts the second slot at (510, 500).
    target.Rotate(m_anchor->GetAngle());
    target.x += m_anchor->GetX();
    target.y += m_anchor->GetY();

    CGameObject* object = tool->second.m_tool;
    CGameObject* icon = tool->second.m_icon;
    if (time == 0.0f)
    {
        object->SetXY(target.x, target.y);
        object->OnPositionChanged();
        if (icon)
        {
            icon->SetXY(target.x, target.y);
            icon->OnPositionChanged();
        }
        ReattachTool(name);
        return;
    }
    auto fly = [](CGameObject* what, float fromX, float fromY, const hgeVector& to, float duration)
    {
        CAutoRegisterAnimationEffector* effector = new CAutoRegisterAnimationEffector();
        effector->AttachTo(what);
        effector->SetMode(ZelvoFramework::EModeForward);
        effector->SetKey(ZelvoFramework::ETrackX, 0.0f, fromX);
        effector->SetKey(ZelvoFramework::ETrackX, duration, to.x);
        effector->SetKey(ZelvoFramework::ETrackY, 0.0f, fromY);
        effector->SetKey(ZelvoFramework::ETrackY, duration, to.y);
        effector->Play();
    };
    fly(object, object->GetX(), object->GetY(), target, time);
    // The icon hangs from the inventory, so its start is its screen position less the inventory's.
    if (icon)
        fly(icon, icon->GetScrX() - GetScrX(), icon->GetScrY() - GetScrY(), target, time);
    m_flightTargets[name] = target;
    IAction* action = m_timer.Add([this, name] { ReattachTool(name); }, time,
                                  MakeActionLabel(__FILE__, 383, __PRETTY_FUNCTION__), false, 0.0f, -1.0f);
    // This reference belongs to m_movingTools and is released by CancelFlight, ReattachTool or the
    // destructor.
    action->AddRef();
    if (IsToolMoving(name))
        CancelFlight(name);
    auto previous = m_movingTools.find(name);
    if (previous != m_movingTools.end() && previous->second)
        previous->second->Release();
    m_movingTools[name] = action;
}

void CInventory::ReattachTool(const std::string& name)
{
    auto moving = m_movingTools.find(name);
    if (moving != m_movingTools.end() && moving->second)
    {
        // The flight is over or superseded: the inventory's reference goes first, even if the tool
        // turns out to be gone.
        moving->second->Release();
        moving->second = nullptr;
    }
    auto tool = m_tools.find(name);
    if (tool == m_tools.end())
        return;
    CGameObject* object = tool->second.m_tool;
    CGameObject* icon = tool->second.m_icon;
    if (!object)
        return;
    // The flight's effectors start a frame after its timed action: they are
    // ended here and the flight's target taken as reached.
    StopFlights(object);
    StopFlights(icon);
    auto target = m_flightTargets.find(name);
    if (target != m_flightTargets.end())
    {
        object->SetXY(target->second.x, target->second.y);
        if (icon)
            icon->SetXY(target->second.x, target->second.y);
        m_flightTargets.erase(target);
    }
    if (m_anchor)
        object->AttachTo(m_anchor);
    object->SetVisible(true);
    if (icon)
    {
        // The order matters when icon and tool are the same object: hidden first and shown second,
        // it ends up visible.
        object->SetVisible(false);
        icon->SetVisible(true);
    }
    if (m_anchor)
    {
        // Reverses the sum in MoveToolToFreeSlot, now that the anchor is the parent: (510, 500)
        // under an unrotated anchor at (700, 500) becomes (-190, 0). The icon keeps its inventory
        // coordinates.
        hgeVector local(object->GetX() - m_anchor->GetX(), object->GetY() - m_anchor->GetY());
        local.Rotate(-m_anchor->GetAngle());
        object->SetXY(local.x, local.y);
        object->OnPositionChanged();
    }
    m_movingTools[name] = nullptr;
    CallLevelScript("ReattachToolToInventory", name);
}

void CInventory::StopFlights(CGameObject* object)
{
    if (!object)
        return;
    // A copy, because detaching a child changes the object's own list during the loop.
    const std::vector<ZelvoFramework::CEntity*> children = object->GetChildren();
    for (ZelvoFramework::CEntity* child : children)
    {
        if (dynamic_cast<ZelvoFramework::CAnimationEffector*>(child))
        {
            child->Destroy();
            child->Detach();
        }
    }
}

bool CInventory::IsTool(const CGameObject* object) const
{
    if (!object)
        return false;
    for (const auto& entry : m_tools)
        if (entry.second.m_tool == object || entry.second.m_icon == object)
            return true;
    return false;
}

// Tool and icon both lead to the tool's name. An empty string means the object is neither.
std::string CInventory::GetToolName(const CGameObject* object) const
{
    if (!object)
        return std::string();
    for (const auto& entry : m_tools)
        if (entry.second.m_tool == object || entry.second.m_icon == object)
            return entry.first;
    return std::string();
}

// The result is the slot's offset from the anchor, before rotation, and not a screen position.
// With one anchor set, index 0 gives (-95, 0).
hgeVector CInventory::GetToolPosition(unsigned index) const
{
    if (index >= m_slots.size())
        throw std::out_of_range("GetToolPosition: no slot " + std::to_string(index));
    auto it = m_slots.begin();
    std::advance(it, index);
    return hgeVector(it->x, it->y);
}

hgeVector CInventory::GetAnchorPosition() const
{
    if (!m_anchor)
        throw std::runtime_error("GetAnchorPosition: the inventory has no tools anchor");
    return hgeVector(m_anchor->GetX(), m_anchor->GetY());
}

/*
 * Drives one level scene through its Lua script: the constructor publishes the play field to the
 * scripts, LoadScene runs the scene file, and from then on each Update turns mouse state into
 * calls of named script functions. Scene objects sit in a list, with a map from name to list
 * position beside it, and Forget is the single place that takes an object out of both and out of
 * the hover, hint and find state. Script callbacks may delete or unregister the object they are
 * told about, so the methods hold a CGameObjectHandle across such calls and test it before going
 * on. The level may be null throughout.
 */
#include "Screens/Level/PlayField/PlayField.h"
#include "Framework/Core/HgeRef.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Screens/GameSession.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/Console.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Engine/HGE.h"
#include "Screens/GameScreen.h"
#include "Screens/Level/Inventory.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Screens/Level/PlayField/SceneScripts.h"

// Shared by all play fields, so a script can switch the trace on whichever scene is running.
bool CPlayField::s_trackObjectUnderMouse = false;

namespace
{
// Only when the game manager exists: a play field never creates it (at exit
// it may be gone already).
void SaveProfiles()
{
    if (CGameSession* session = CGameSession::Get())
        session->SavePlayers();
}
} // namespace

// --- Construction and scene -----------------------------------------------------

CPlayField::CPlayField(CLevelScreen* level)
    : m_level(level), m_objectUnderMouse(nullptr), m_lastMouseX(0.0f), m_lastMouseY(0.0f), m_hint(nullptr),
      m_hintedObject(nullptr)
{
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
    SetPlayFieldGlobal(this);
    // The lambda captures nothing, so the level can still call it after this play field is gone.
    if (m_level)
        m_level->SetOnAllItemsFound([] { CScriptManager::GetInstance()->CallFunction("OnAllItemsFound"); });
    // The hint waits hidden as a child until ShowHint starts it. The destructor does not delete
    // it, because the entity manager owns it.
    m_hint = new Hint();
    m_hint->Hide();
    m_hint->AttachTo(this);
    m_hint->SetZ(120.0f);
}

CPlayField::~CPlayField()
{
    // Runs first, while the objects, the level and the script global are all still in place for
    // the callback to use. The profiles are saved after it, so what the callback changes in them
    // is saved too.
    CallSceneFunction("OnSceneFree", this);
    SaveProfiles();
    // No script may reach a freed play field through the global.
    ClearPlayFieldGlobal(this);
    if (m_level)
        m_level->ForgetPart(this);
    // The objects stay where they are attached; they die with their parent.
    m_objects.clear();
    // The map's iterators are already invalid once the list is cleared; here they are only
    // dropped, not followed.
    m_objectsByName.clear();
}

void CPlayField::LoadScene(const std::string& scriptPath)
{
    CGameLog::GetInstance().Info("Play field loading - " + CGameLog::Escape(scriptPath));
    m_name = scriptPath;
    // Running the file defines the scene's global functions, so it has to come before the call of
    // "OnSceneLoad", which is looked up by name.
    CScriptManager::GetInstance()->DoFile(scriptPath);
    CallSceneFunction("OnSceneLoad", this);
    SaveProfiles();
}

void CPlayField::Render() {}

void CPlayField::Stop()
{
    m_paused = true;
}

void CPlayField::Go()
{
    m_paused = false;
}

void CPlayField::OnActivate() {}
void CPlayField::OnDeactivate() {}
void CPlayField::OnExtraButton(int) {}

// --- Scene objects --------------------------------------------------------------

CGameObject* CPlayField::CreateObject(const std::string& name, CAnimation* animation, float x, float y,
                                      float z, float angleDegrees, float scaleX, float scaleY)
{
    auto found = m_objectsByName.find(name);
    if (found != m_objectsByName.end())
    {
        CGameLog::GetInstance().Warning("Trying to create object with dublicating name, \t\t\t\t\t"
                                        "reference to existing object returned instead - " +
                                        CGameLog::Escape(name));
        return *found->second;
    }
    CheckNewObjectAnimation(name, animation);
    // Scripts give degrees, the object takes radians: 90 becomes about 1.5708.
    const float angle = angleDegrees * 3.1415927f / 180.0f;
    CGameObject* object = new CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
    if (m_level)
        m_level->RegisterObject(object);
    object->AttachTo(this);
    m_objects.push_back(object);
    // The new object is the last list element, so std::prev of the end is its position. List
    // iterators stay valid while other elements come and go, which is what allows the map to keep
    // them.
    m_objectsByName[name] = std::prev(m_objects.end());
    // As a container of the object, the play field is told through OnContainedObjectDeleted when
    // it dies by another route, and so drops its pointers to it.
    object->AddContainer(this);
    return object;
}

CGameObject* CPlayField::GetObject(const std::string& name) const
{
    auto found = m_objectsByName.find(name);
    return found == m_objectsByName.end() ? nullptr : *found->second;
}

bool CPlayField::HasObject(const std::string& name) const
{
    return m_objectsByName.count(name) != 0;
}

void CPlayField::DeleteObject(const std::string& name)
{
    CGameObject* object = GetObject(name);
    if (!object)
    {
        CGameLog::GetInstance().Warning("Play field has no object named \"" + CGameLog::Escape(name) +
                                        "\" to delete.");
        return;
    }
    // Unregistering can run the leave callback, which may free the object; the handle then tests
    // false and Destroy is not called on a dead pointer.
    CGameObjectHandle handle(object);
    UnregisterObject(name);
    // A script callback of the unregistration may have deleted it already.
    if (handle)
        handle->Destroy();
}

void CPlayField::UnregisterObject(const std::string& name)
{
    CGameObject* object = GetObject(name);
    if (!object)
        return;
    CGameObjectHandle handle(object);
    if (object == m_objectUnderMouse)
    {
        // Cleared before the callback, so that a nested UnregisterObject for the same object skips
        // this branch instead of sending a second leave call.
        m_objectUnderMouse = nullptr;
        CallSceneFunction("OnObjectMouseLeave", object);
        // The leave callback may have unregistered or deleted it meanwhile.
        if (!handle || GetObject(name) != object)
            return;
    }
    if (m_level)
        m_level->UnregisterObject(object);
    object->Detach();
    // The level and the parent let go of the object first, then the play field's own lists; it
    // stays alive and the caller decides what becomes of it.
    Forget(object);
    object->RemoveContainer(this);
}

void CPlayField::Forget(CGameObject* object)
{
    // The quick way is by name, but the entry must also point at this very object. If the object's
    // name no longer matches its key, or belongs to another object, the whole map is searched by
    // pointer instead. Either way the map entry goes before the list element, since the comparison
    // follows an iterator into the list.
    auto named = m_objectsByName.find(object->GetName());
    if (named != m_objectsByName.end() && *named->second == object)
        m_objectsByName.erase(named);
    else
        for (auto it = m_objectsByName.begin(); it != m_objectsByName.end(); ++it)
            if (*it->second == object)
            {
                m_objectsByName.erase(it);
                // Erasing invalidates the loop's iterator, so the loop has to end here.
                break;
            }
    m_objects.remove(object);
    if (m_objectUnderMouse == object)
        m_objectUnderMouse = nullptr;
    // A hint never points at an object that left the scene.
    if (m_hintedObject == object)
        m_hintedObject = nullptr;
    // The set holds bare addresses. An entry left behind could match a new object created at the
    // same address and block its find.
    m_findsInProgress.erase(object);
}

void CPlayField::OnContainedObjectDeleted(CGameObject* object)
{
    // Forget reads the object's name, so this has to be called while the object can still answer
    // GetName.
    Forget(object);
}

CGameObject* CPlayField::FindObjectByPos(const hgeVector& position) const
{
    return FindTopObjectAt(position.x, position.y, m_objects, m_ignoredNames);
}

void CPlayField::IgnoreOnTestPoint(const std::string& name)
{
    // Names are not checked against the scene, so one may be ignored before its object exists.
    // Repeated calls count once, and a single DoNotIgnoreOnTestPoint undoes them.
    m_ignoredNames.insert(name);
}

void CPlayField::DoNotIgnoreOnTestPoint(const std::string& name)
{
    m_ignoredNames.erase(name);
}

// --- Mouse ----------------------------------------------------------------------

void CPlayField::Update(float dt)
{
    // The hover object is settled first, because the button handlers further down act on it.
    UpdateObjectUnderMouse();
    // Called every frame while the mouse rests on an object, unlike "OnObjectMouseEnter", which
    // comes only when the object changes.
    if (m_objectUnderMouse)
        CallSceneFunction("DefaultOnObjectMouseEnter", m_objectUnderMouse);
    CallSceneFunction("OnUpdate", dt);
    {
        CHgeRef hge;
        if (hge)
        {
            // Read once: the callbacks below must not change what this frame saw.
            const bool leftDown = hge->Input_KeyDown(HGEK_LBUTTON);
            const bool leftUp = hge->Input_KeyUp(HGEK_LBUTTON);
            const bool rightDown = hge->Input_KeyDown(HGEK_RBUTTON);
            const bool rightUp = hge->Input_KeyUp(HGEK_RBUTTON);
            // When a press and a release fall into the same frame, the script hears of the press
            // first.
            if (leftDown)
                OnLeftButton(true);
            if (leftUp)
                OnLeftButton(false);
            if (rightDown)
                OnRightButton(true);
            if (rightUp)
                OnRightButton(false);
        }
    }
    // The timer comes last, so delayed script text runs after this frame's mouse callbacks.
    m_timer.Update(dt);
}

void CPlayField::UpdateObjectUnderMouse()
{
    const float x = m_engine ? m_engine->m_mouseX : 0.0f;
    const float y = m_engine ? m_engine->m_mouseY : 0.0f;
    // Called on every pass, even when the mouse has not moved; both positions are then equal.
    CallSceneFunction("OnMouseMove", hgeVector(m_lastMouseX, m_lastMouseY), hgeVector(x, y));

    CGameObjectHandle previous(m_objectUnderMouse);
    bool testScene = true;
    CPanel* panel = m_level ? m_level->GetPanel() : nullptr;
    CInventory* inventory = m_level ? m_level->GetInventory() : nullptr;
    // An object under the mouse in the panel hides the scene. One in the inventory hides it too,
    // unless a tool is in hand and the object is a different one: with "key" in hand, the mouse
    // over "lamp" still tests the scene, while over "key" itself it does not.
    if (panel && panel->GetObjectUnderMouse())
        testScene = false;
    else if (inventory && inventory->GetObjectUnderMouse())
        testScene = !m_tool.empty() && inventory->GetObjectUnderMouse()->GetName() != m_tool;
    // Stored before the callbacks run, so a script that clicks through to the play field's state
    // sees the new hover object.
    m_objectUnderMouse = testScene ? FindObjectByPos(hgeVector(x, y)) : nullptr;
    CGameObjectHandle current(m_objectUnderMouse);

    if (previous.Get() != current.Get())
    {
        // The leave callback may delete the object about to be entered, and the enter callback may
        // delete it before the trace line, so the handle is tested anew each time.
        if (previous)
            CallSceneFunction("OnObjectMouseLeave", previous.Get());
        if (current)
        {
            CallSceneFunction("OnObjectMouseEnter", current.Get());
            if (s_trackObjectUnderMouse && current)
            {
                std::ostringstream line;
                line << "Obj under mouse:" << current->GetName() << " z = " << current->GetZ();
                ConsolePrint(line.str());
            }
        }
    }
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void CPlayField::OnLeftButton(bool pressed)
{
    if (!pressed)
    {
        // A release is reported even over empty space; the script then gets nil.
        CallSceneFunction("OnObjectMouseUp", m_objectUnderMouse);
        return;
    }
    CGameObject* object = m_objectUnderMouse;
    if (!object)
        return;
    CGameObjectHandle handle(object);
    // Comes before the tool and pause checks, so a click on the hinted object ends the hint in
    // those cases as well.
    if (object == m_hintedObject && m_hint)
        m_hint->Explode();
    // A tool in hand takes the click instead of "OnObjectMouseDown", and does so even while the
    // play field is paused.
    if (!m_tool.empty())
    {
        CallSceneFunction("OnToolApply", m_tool, handle.Get());
        return;
    }
    if (IsPaused())
        return;
    CallSceneFunction("OnObjectMouseDown", handle.Get());
}

void CPlayField::OnRightButton(bool pressed)
{
    hgeVector position(0.0f, 0.0f);
    CHgeRef hge;
    if (hge)
        hge->Input_GetMousePos(&position.x, &position.y);
    // Tests the scene afresh at the position HGE reports, without the panel and inventory checks
    // of UpdateObjectUnderMouse. Neither the tool nor the pause state matters for the right
    // button.
    m_objectUnderMouse = FindObjectByPos(position);
    if (!m_objectUnderMouse)
        return;
    CallSceneFunction(pressed ? "OnObjectRightMouseDown" : "OnObjectRightMouseUp", m_objectUnderMouse);
}

// --- Finds and tools ----------------------------------------------------------------

void CPlayField::OnObjectFound(CGameObject* object)
{
    if (!object)
        return;
    if (m_findsInProgress.count(object))
    {
        CGameLog::GetInstance().Warning("OnObjectFound: \"" + CGameLog::Escape(object->GetName()) +
                                        "\" is being found already; the nested call is ignored.");
        return;
    }
    // Marks the find as running, so a script that calls OnObjectFound again from its own callback
    // does not recurse. If a callback deletes a held object, Forget has removed the mark already,
    // and the early returns below need not.
    m_findsInProgress.insert(object);
    CGameObjectHandle handle(object);
    CallSceneFunction("OnObjectMouseLeave", object);
    if (handle)
        CallSceneFunction("OnObjectFound", handle.Get());
    if (!handle)
        return;
    // An object at z 40 moves to 150, while one at 100 or more keeps its z.
    if (object->GetZ() < 100.0f)
        object->SetZ(150.0f);
    // The level may delete the object as well, hence another test of the handle before it is
    // touched again.
    if (m_level)
        m_level->OnObjectFound(object);
    if (!handle)
        return;
    m_findsInProgress.erase(object);
    // Only the registered object of that name leaves, not a namesake.
    if (GetObject(object->GetName()) == object)
        UnregisterObject(object->GetName());
}

void CPlayField::SetTool(const std::string& name)
{
    if (name.empty())
    {
        // Putting the tool away needs no inventory check and does not call "OnSetTool".
        m_tool.clear();
        return;
    }
    CInventory* inventory = m_level ? m_level->GetInventory() : nullptr;
    if (inventory)
    {
        if (!inventory->IsTool(name))
        {
            CGameLog::GetInstance().Warning("SetTool: the inventory holds no tool named \"" +
                                            CGameLog::Escape(name) + "\".");
            // A refused name leaves the previous tool in hand.
            return;
        }
        m_tool = name;
        if (CGameObject* tool = inventory->GetToolInfo(name).m_tool)
        {
            tool->Detach();
            tool->DestroyChildren();
        }
    }
    else
        m_tool = name;
    // Last, so the callback already finds the new name through GetTool.
    CallSceneFunction("OnSetTool", name);
}

void CPlayField::OnToolFound(const std::string& name, CGameObject* tool, CGameObject* icon)
{
    if (m_toolFindsInProgress.count(name))
    {
        CGameLog::GetInstance().Warning("OnToolFound: the tool \"" + CGameLog::Escape(name) +
                                        "\" is being found already; the nested call is ignored.");
        return;
    }
    m_toolFindsInProgress.insert(name);
    CGameObjectHandle handle(tool);
    CInventory* inventory = m_level ? m_level->GetInventory() : nullptr;
    if (inventory)
    {
        try
        {
            inventory->AddTool(name, CInventory::ToolInfo(tool, icon));
            inventory->MoveToolToFreeSlot(name, 0.0f);
        }
        catch (...)
        {
            // Without this, an exception from the inventory would leave the name marked, and every
            // later find of that tool would be refused.
            m_toolFindsInProgress.erase(name);
            throw;
        }
    }
    // Reads the handle again, so the script gets nil if the inventory step deleted the tool.
    CallSceneFunction("OnToolFound", handle.Get());
    m_toolFindsInProgress.erase(name);
}

void CPlayField::ShowHint()
{
    // Task objects that can be seen are the first choice. Without a level there are none, and only
    // the names the script lists can supply a target.
    std::vector<CGameObject*> candidates;
    if (m_level)
        for (CGameObject* object : m_objects)
            if (m_level->IsTaskObject(object->GetName()) && object->GetOpacity() > 0.0f &&
                object->IsVisible())
            {
                CGameLog::GetInstance().Debug("obj->GetName() = " + CGameLog::Escape(object->GetName()));
                candidates.push_back(object);
            }

    std::vector<std::string> listed;
    // The script receives a pointer to this vector and adds names to it directly.
    CallSceneFunction("GetAdditionalHintObjects", &listed);
    // The script may have changed the scene: keep only objects still held.
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [this](CGameObject* o)
                       { return std::find(m_objects.begin(), m_objects.end(), o) == m_objects.end(); }),
        candidates.end());
    if (!listed.empty())
    {
        // Listed objects serve as a reserve: they leave the first choice and return only when
        // nothing else remains. With A and B to find and B listed, only A is left; with B alone to
        // find and B and C listed, both B and C become candidates, if the scene holds them.
        candidates.erase(
            std::remove_if(candidates.begin(), candidates.end(),
                           [&listed](CGameObject* o)
                           { return std::find(listed.begin(), listed.end(), o->GetName()) != listed.end(); }),
            candidates.end());
        if (candidates.empty())
            for (const std::string& name : listed)
                if (CGameObject* object = GetObject(name))
                    candidates.push_back(object);
    }
    if (candidates.empty())
        return;

    CGameObject* target = candidates.front();
    if (candidates.size() > 1)
    {
        CHgeRef hge;
        const int count = static_cast<int>(candidates.size());
        int index = hge ? hge->Random_Int(0, count - 1) : 0;
        index = std::min(std::max(index, 0), count - 1);
        // Avoids hinting at the same object twice running. With A, B and C and B hinted last,
        // drawing index 1 removes B and draws again from 0 to 1 among A and C. A lone candidate
        // skips this and may repeat.
        if (candidates[index] == m_hintedObject)
        {
            candidates.erase(candidates.begin() + index);
            index = hge ? hge->Random_Int(0, count - 2) : 0;
            index = std::min(std::max(index, 0), count - 2);
        }
        target = candidates[index];
    }
    // Remembered for the next choice and for OnLeftButton, which bursts the hint on a click at
    // this object.
    m_hintedObject = target;
    if (m_hint)
        m_hint->Start(target);
    if (g_engine && g_engine->GetAudioManager())
        g_engine->GetAudioManager()->PlaySound("hint", false);
}

// --- Comics and timer -------------------------------------------------------------

void CPlayField::CreateComics(const std::string& first, const std::string& second, bool flag)
{
    // Only the request that finds the queue empty switches the panel's mode; later ones just wait
    // behind it.
    const bool wasEmpty = m_comics.empty();
    m_comics.push(SComics{first, second, flag});
    if (wasEmpty && m_level && m_level->GetPanel())
        m_level->GetPanel()->SetMode(2);
}

void DelayScriptDoString(CPlayField& playField, const std::string& text, float delay)
{
    // The text is captured by copy, because the caller's string may be gone by the time the delay
    // has passed.
    playField.GetTimer().Add([text] { CScriptManager::GetInstance()->DoString(text); }, delay,
                             MakeActionLabel(__FILE__, 818, __PRETTY_FUNCTION__), false, 0.0f, -1.0f);
}

/*
 * Runs one level: it builds the inventory, panel and play field, tracks which objects each task
 * still needs, and carries found objects to the panel. OnObjectFound marks the object in its task
 * and starts an animated flight, a timer then calls OnObjectAddToPanel, and a second timer
 * destroys the object after its fade. m_flightsInProgress and the task counts together decide when
 * the all-found callback runs. Pausing holds timers, parts and flying objects together. Level and
 * parts point at each other, so whichever dies first tells the other through ForgetLevel or
 * ForgetPart.
 */
#include "Screens/Level/LevelScreen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Screens/GameSession.h"
#include "Screens/Level/GameState.h"
#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Animation/SplineKeys.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/ScriptArgument.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/ScriptValue.h"
#include "Screens/Level/Inventory.h"
#include "Screens/Level/LevelScripts.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"

// The other screens a level opens, when this build has them.
#if __has_include("Screens/PauseScreen.h")
#include "Screens/PauseScreen.h"
#define LEVEL_HAS_PAUSE_SCREEN 1
#endif
#if __has_include("Screens/MenuScreen.h")
#include "Screens/MenuScreen.h"
#define LEVEL_HAS_MENU_SCREEN 1
#endif

using ZelvoFramework::CAnimationEffector;

namespace
{
// Null while there is no engine. Callers have to cope with that, as OnObjectFound does by using
// zero offsets.
HGE* Hge()
{
    return g_engine ? g_engine->GetHge() : nullptr;
}

void AddAndPlay(CAnimationEffector* effector)
{
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(effector);
    effector->Play();
}
} // namespace

// --- Hooks for the overlay screens -----------------------------------------

CScreenEx* MakePauseOverlay(CQuestionListener* listener)
{
#ifdef LEVEL_HAS_PAUSE_SCREEN
    return new CPauseScreen(listener);
#else
    (void)listener;
    return nullptr;
#endif
}

// A null overlay is accepted, since dynamic_cast of null gives null, so callers can pass an empty
// handle.
void ForgetPauseListener(CScreenEx* overlay)
{
#ifdef LEVEL_HAS_PAUSE_SCREEN
    if (CPauseScreen* pause = dynamic_cast<CPauseScreen*>(overlay))
        pause->SetListener(nullptr);
#else
    (void)overlay;
#endif
}

CScreenEx* MakeMenuScreen()
{
#ifdef LEVEL_HAS_MENU_SCREEN
    return new CMenuScreen("MenuScreen");
#else
    return nullptr;
#endif
}

// --- Loading ------------------------------------------------------------------------

std::string ResolveLevelPath(const std::string& scenePath)
{
    // A slash, backslash or dot marks a ready path, which is returned as it is, like the empty
    // string. A bare "attic" becomes "data/lua/levels/attic.lua".
    if (scenePath.empty() || scenePath.find_first_of("/\\.") != std::string::npos)
        return scenePath;
    return "data/lua/levels/" + scenePath + ".lua";
}

// The constructor loads the whole scene, so "LevelLoaded" reaches the script only when the level
// is complete and, given a session, is the current screen. Scripts run during construction come
// before both.
CLevelScreen* LoadLevel(const std::string& scenePath)
{
    CLevelScreen* level = new CLevelScreen(ResolveLevelPath(scenePath));
    if (CGameSession* session = CGameSession::Get())
        session->SetCurrentScreen(level);
    CallLevelScript("LevelLoaded", level);
    return level;
}

// --- Construction -------------------------------------------------------------

CLevelScreen::CLevelScreen(const std::string& scenePath)
    : CGameScreen(scenePath), m_playField(nullptr), m_panel(nullptr), m_inventory(nullptr),
      m_flightsInProgress(0), m_playPaused(false)
{
    // The inventory runs its scripts inside its constructor, when the level has neither panel nor
    // play field yet.
    m_inventory = new CInventory(this);
    m_inventory->AttachTo(this);
    m_panel = new CPanel(this);
    m_panel->AttachTo(this);
    m_playField = new CPlayField(this);
    m_playField->LoadScene(scenePath);
    m_playField->AttachTo(this);
    // Comes after LoadScene so that tasks added while loading are listed. AddTask itself does not
    // tell the panel.
    m_panel->FillTaskList();
    if (CGameSession* session = CGameSession::Get())
        session->SavePlayers();
}

CLevelScreen::~CLevelScreen()
{
    // An overlay still up closes on its next key without asking for this level.
    ForgetPauseListener(m_pauseOverlay.Get());
    // Flights cut short (the level left through the menu or a script): their
    // objects die with the level instead of freezing on the next screen.
    std::vector<CGameObject*> flying(m_flyingObjects.begin(), m_flyingObjects.end());
    // Emptied before the loop, which walks a copy: a deletion reported meanwhile would erase from
    // the set being walked.
    m_flyingObjects.clear();
    for (CGameObject* object : flying)
    {
        object->RemoveContainer(this);
        object->ResetParticleSystem();
        object->Destroy();
    }
    std::vector<CGameObject*> fading(m_fadingObjects.begin(), m_fadingObjects.end());
    m_fadingObjects.clear();
    for (CGameObject* object : fading)
        object->RemoveContainer(this);
    // The parts may outlive this destructor within the manager's pass: none
    // of them may reach back into a freed level.
    if (m_playField)
        m_playField->ForgetLevel();
    if (m_panel)
        m_panel->ForgetLevel();
    if (m_inventory)
        m_inventory->ForgetLevel();
    m_onAllItemsFound = nullptr;
}

// The counterpart of ForgetLevel, called by a part that is being destroyed. Only the addresses are
// compared, and the part is not used.
void CLevelScreen::ForgetPart(ZelvoFramework::CEntity* part)
{
    if (part == m_playField)
        m_playField = nullptr;
    if (part == m_panel)
        m_panel = nullptr;
    if (part == m_inventory)
        m_inventory = nullptr;
}

// --- Activation and pause -----------------------------------------------------

void CLevelScreen::OnActivate()
{
    CScreenEntity::OnActivate();
    // Flight timers resume together with the parts and the flying objects stopped by OnDeactivate.
    m_timer.SetHold(false);
    if (m_playField)
        m_playField->Go();
    if (m_panel)
        m_panel->Go();
    if (m_inventory)
        m_inventory->Go();
    for (CGameObject* object : m_flyingObjects)
        object->Go();
}

void CLevelScreen::OnDeactivate()
{
    if (m_playField)
        m_playField->Stop();
    if (m_panel)
    {
        m_panel->OnDeactivate();
        m_panel->Stop();
    }
    if (m_inventory)
    {
        m_inventory->OnDeactivate();
        m_inventory->Stop();
    }
    for (CGameObject* object : m_flyingObjects)
        object->Stop();
    // Holding the timers keeps them in step with the stopped objects: a flight paused after 1.0 s
    // still has 0.85 s left before it lands.
    m_timer.SetHold(true);
    CScreenEntity::OnDeactivate();
}

void CLevelScreen::ButtonPress(const std::string& buttonName)
{
    // Every other button is left to the level script. The inventory passes its own "Pause" button
    // here as well.
    if (buttonName != "Pause")
    {
        CallLevelScript("OnButtonPress", buttonName);
        return;
    }
    CScreenEx* overlay = MakePauseOverlay(this);
    if (!overlay)
    {
        // Nothing could ever answer "SetPaused": play goes on.
        CGameLog::GetInstance().Warning("Pause: this build has no pause screen");
        return;
    }
    overlay->SetLayer(50000);
    // One overlay answers at a time: an earlier one (fading out) stays quiet.
    ForgetPauseListener(m_pauseOverlay.Get());
    m_pauseOverlay = CWeakPointer<CScreenEx>(overlay);
    // The overlay is not modal: play stops here until it answers.
    OnDeactivate();
    m_playPaused = true;
}

void CLevelScreen::OnYesNoAnswer(std::string question, bool yes)
{
    if (question == "Resume")
    {
        Go();
        return;
    }
    // A "no" to "SetPaused" means play may go on. The flag lets only the first such answer after a
    // pause activate the level, so a repeated one does nothing.
    if (question == "SetPaused" && !yes && m_playPaused)
    {
        m_playPaused = false;
        OnActivate();
    }
}

// --- Tasks ------------------------------------------------------------------------

void CLevelScreen::AddTask(const CTask& task)
{
    // A task beyond the limit is dropped without a message, and its objects are not mapped, so
    // GetTask returns null for them unless another task lists them.
    if (static_cast<int>(m_tasks.size()) >= kMaxTasks)
        return;
    m_tasks.push_back(task);
    // m_taskByObject keeps this address, so m_tasks must be a container that leaves its elements
    // in place when it grows.
    CTask* added = &m_tasks.back();
    for (const std::string& name : task.GetObjectsToFind())
    {
        auto found = m_taskByObject.find(name);
        // A name listed twice within the same task is not a move and must not be removed from it.
        if (found != m_taskByObject.end() && found->second != added)
        {
            // One object, one task: the earlier task would wait for it for ever.
            CGameLog::GetInstance().Warning("Object " + CGameLog::Escape(name) + " moved from task " +
                                            CGameLog::Escape(found->second->GetTextSingular()) + " to task " +
                                            CGameLog::Escape(task.GetTextSingular()));
            found->second->RemoveObject(name);
        }
        m_taskByObject[name] = added;
    }
}

bool CLevelScreen::HasTaskObjects() const
{
    for (const CTask& task : m_tasks)
        if (task.GetNumberOfObjects() > 0)
            return true;
    return false;
}

// Names stay mapped after their object is found, which lets OnObjectAddToPanel look up the task
// again on landing. An unknown name is logged and gives null.
CTask* CLevelScreen::GetTask(const std::string& objectName)
{
    auto found = m_taskByObject.find(objectName);
    if (found == m_taskByObject.end())
    {
        CGameLog::GetInstance().Warning("GetTask: " + CGameLog::Escape(objectName) + " belongs to no task");
        return nullptr;
    }
    return found->second;
}

// Tasks are matched by their singular text alone. The panel position and the saved states use the
// same text, so it has to be unique within a level.
bool CLevelScreen::HasTask(const CTask& task) const
{
    for (const CTask& own : m_tasks)
        if (own.GetTextSingular() == task.GetTextSingular())
            return true;
    return false;
}

void CLevelScreen::RemoveTasksActiveStates(const std::string& key)
{
    CGameSession* session = CGameSession::Get();
    CGameState* state = session ? session->GetCurrentGameState() : nullptr;
    if (!state)
        return;
    // The state name joins level and task: level "Attic" with task "Key" gives "Attic(Key)".
    // Changing either text changes the name looked up.
    for (const CTask& task : m_tasks)
        state->RemoveState(key, GetName() + "(" + task.GetTextSingular() + ")");
}

// --- Leaving ------------------------------------------------------------------------

void CLevelScreen::ExitToMenu()
{
    if (CScreenEx* menu = MakeMenuScreen())
    {
        menu->ScreenShow();
        menu->SetOpacity(0.2f);
    }
    else
    {
        CGameLog::GetInstance().Warning("ExitToMenu: this build has no menu screen");
    }
    // The level goes even when no menu could be made.
    DestroySelf();
    if (m_playField)
        m_playField->Stop();
}

void CLevelScreen::DestroySelf()
{
    // The lines below, and ExitToMenu after them, still use the level, so this relies on Destroy
    // not freeing it on the spot.
    Destroy();
    if (m_playField)
        for (CGameObject* object : m_playField->GetObjectList())
            object->ResetParticleSystem();
    for (CGameObject* object : m_flyingObjects)
    {
        object->SetOpacity(0.0f);
        object->ResetParticleSystem();
        object->Destroy();
    }
}

void CLevelScreen::Close()
{
    // Nothing is destroyed here: what closing means is up to the script's "OnClose".
    CScriptManager::GetInstance()->CallFunction("OnClose");
}

// --- Flights ------------------------------------------------------------------------

void CLevelScreen::OnObjectFound(CGameObject* object)
{
    if (!object)
        return;
    const std::string name = object->GetName();
    CTask* task = GetTask(name);
    if (!task)
        return;
    // The task is updated at once, before the flight, so HasTaskObjects below already takes this
    // find into account.
    task->OnObjectFound(name);

    // Lift it onto the panel's layer, above the panel.
    if (m_panel)
    {
        if (CGameObject* background = m_panel->GetBackground())
        {
            object->SetLayer(background->GetLayer());
            object->SetZ(background->GetScrZ() + 100.0f);
        }
    }

    CAnimationEffector* effector = new CAnimationEffector();
    effector->AttachTo(object);
    // The larger scale drives two pulses and a final shrink. With s = 0.8 the keys run 0.8, 1.2,
    // 0.8, 1.2, 0.8 and end at 0.24.
    const float s = std::max(object->GetScaleX(), object->GetScaleY());
    effector->SetKey(ZelvoFramework::ETrackScale, 0.0f, s);
    effector->SetKey(ZelvoFramework::ETrackScale, 0.3f, 1.5f * s);
    effector->SetKey(ZelvoFramework::ETrackScale, 0.6f, s);
    effector->SetKey(ZelvoFramework::ETrackScale, 0.9f, 1.5f * s);
    effector->SetKey(ZelvoFramework::ETrackScale, 1.1f, s);
    effector->SetKey(ZelvoFramework::ETrackScale, 1.85f, 0.3f * s);

    const hgeVector start(object->GetScrX(), object->GetScrY());
    // Without a panel the path ends where it began, and the object is still faded and destroyed on
    // the same schedule.
    hgeVector end = start;
    if (m_panel)
        end = m_panel->GetTaskTextPos(task->GetTextSingular());
    HGE* hge = Hge();
    // Random offsets of up to 256 units bend each path differently. Without HGE they are zero and
    // the curve is the same for the same two ends.
    const float r1 = hge ? hge->Random_Float(-256.0f, 256.0f) : 0.0f;
    const float r2 = hge ? hge->Random_Float(-256.0f, 256.0f) : 0.0f;
    const float r3 = hge ? hge->Random_Float(-256.0f, 256.0f) : 0.0f;
    const hgeVector endControl(end.x + r1, end.y - 200.0f);
    const hgeVector startControl(start.x + r3, start.y + r2);
    // The travel takes 0.75 s from 1.1 s on and so ends at 1.85 s. The last scale key and both
    // timers below use these times, so they have to be changed together.
    MakePositionKeysBySpline(effector, start, startControl, end, endControl, 20, 0.75f, 1.1f);
    AddAndPlay(effector);

    // Timed work holds a checked handle: an object deleted meanwhile is skipped.
    const unsigned flight = ++m_flightSerial;
    m_timer.Add(
        [this, object, flight]
        {
            if (IsFlying(object, flight))
                object->AddParticleSystem("data/ParticleSystem/ObjectMoveTail.psi", "ZoneHighlightParticle",
                                          true);
        },
        1.1f, MakeActionLabel(__FILE__, 339, __PRETTY_FUNCTION__), false, 0.0f, -1.0f);
    // Taken back in OnObjectAddToPanel when the flight lands, or in OnContainedObjectDeleted when
    // the object dies on the way.
    ++m_flightsInProgress;
    m_timer.Add(
        [this, object, flight]
        {
            if (IsFlying(object, flight))
                OnObjectAddToPanel(object);
        },
        1.85f, MakeActionLabel(__FILE__, 342, __PRETTY_FUNCTION__), false, 0.0f, -1.0f);
    m_flyingObjects.insert(object);
    m_flightOf[object] = flight;
    object->AddContainer(this);

    // "OnLastItemFound" is called as soon as the last object is found, while it is still flying.
    // The all-found callback waits for the landing.
    if (!HasTaskObjects())
        CScriptManager::GetInstance()->CallFunction("OnLastItemFound");
}

// The address alone is not enough, because a new object may be given the address of a deleted one.
// A timer from flight 7 therefore does nothing once the entry says 9.
bool CLevelScreen::IsFlying(CGameObject* object, unsigned flight) const
{
    auto found = m_flightOf.find(object);
    return found != m_flightOf.end() && found->second == flight && m_flyingObjects.count(object) != 0;
}

void CLevelScreen::OnObjectAddToPanel(CGameObject* object)
{
    const std::string name = object->GetName();
    if (CTask* task = GetTask(name))
    {
        task->RemoveFoundObject(name);
        if (m_panel)
            m_panel->UpdateTaskText(*task);
    }
    CGameLog::GetInstance().Debug("Object added to panel: " + CGameLog::Escape(name));
    --m_flightsInProgress;

    CAnimationEffector* fade = new CAnimationEffector();
    fade->AttachTo(object);
    fade->SetKey(ZelvoFramework::ETrackOpacity, 0.0f, object->GetOpacity());
    fade->SetKey(ZelvoFramework::ETrackOpacity, 0.3f, 0.0f);
    AddAndPlay(fade);

    // From here on the object counts as fading, so its deletion no longer changes
    // m_flightsInProgress.
    m_flyingObjects.erase(object);
    m_flightOf.erase(object);
    m_fadingObjects.insert(object);
    m_timer.Add(
        [this, object]
        {
            // Erasing doubles as the check that the object still exists: one deleted during the
            // fade has already left the set, and its pointer is not touched.
            if (m_fadingObjects.erase(object))
            {
                // Unlinked first, so that the level is not called back for a deletion it causes
                // itself.
                object->RemoveContainer(this);
                object->Destroy();
            }
        },
        0.3f, MakeActionLabel(__FILE__, 372, __PRETTY_FUNCTION__), false, 0.0f, -1.0f);

    // The script hears of the last object's arrival before the all-found callback can run.
    CallLevelScript("OnObjectReachPanel", object);
    if (!HasTaskObjects() && m_flightsInProgress == 0)
        CheckAllItemsFound();
}

void CLevelScreen::CheckAllItemsFound()
{
    if (m_flightsInProgress != 0 || HasTaskObjects() || !m_onAllItemsFound)
        return;
    // Moved out and cleared before the call, so it runs once and may install a new callback
    // without that being wiped or the running one being destroyed.
    std::function<void()> callback = std::move(m_onAllItemsFound);
    m_onAllItemsFound = nullptr;
    callback();
}

void CLevelScreen::OnContainedObjectDeleted(CGameObject* object)
{
    if (m_flyingObjects.erase(object))
    {
        // Its flight can never end now: count it as ended.
        m_flightOf.erase(object);
        --m_flightsInProgress;
    }
    // Does nothing for an object that was not fading.
    m_fadingObjects.erase(object);
}

#pragma once
// One hidden-object level: the screen that owns the level's inventory, panel
// and scene (the play field), and its search tasks. A found object is booked
// on its task, lifted above the panel, pulsed and flown along a curve to its
// task's line with a particle trail; on arrival the line is rewritten and the
// object fades out. All timed work runs on the level's own timer, so it waits
// while the level is deactivated or paused.
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>

#include "Screens/QuestionListener.h"
#include "Framework/Core/WeakPointer.h"
#include "Screens/GameScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/Task.h"

class CInventory;
class CPanel;
class CPlayField;

class CLevelScreen : public CGameScreen, public CQuestionListener, public IGameObjectContainer
{
  public:
    static const int kMaxTasks = 13;

    // Builds the inventory, the panel and the play field (which runs the
    // scene script), fills the task list and saves the profiles.
    explicit CLevelScreen(const std::string& scenePath);
    ~CLevelScreen() override;

    void OnActivate() override;                               // 8
    void OnDeactivate() override;                             // 9
    void ButtonPress(const std::string& buttonName) override; // 19
    virtual void DestroySelf();                               // 23

    // Button-listener slots 1 to 3 say nothing to the scripts.
    void OnButtonReleased(const std::string&) override {}
    void OnButtonMouseEnter(const std::string&) override {}
    void OnButtonMouseLeave(const std::string&) override {}

    void OnAnswer(std::string question, std::string answer) override {}
    void OnYesNoAnswer(std::string question, bool yes) override;

    // Tasks. AddTask copies the task (at most kMaxTasks; later ones are
    // kept aside: not listed, not found, not counted).
    void AddTask(const CTask& task);
    bool IsTaskObject(const std::string& name) const { return m_taskByObject.count(name) != 0; }
    bool HasTaskObjects() const;
    int GetNTasks() const { return static_cast<int>(m_tasks.size()); }
    // The task of a task object; null (and a Warning row) for any other name.
    CTask* GetTask(const std::string& objectName);
    bool HasTask(const CTask& task) const;
    std::list<CTask>& GetTasks() { return m_tasks; }

    CPanel* GetPanel() const { return m_panel; }
    CInventory* GetInventory() const { return m_inventory; }
    CPlayField* GetPlayField() const { return m_playField; }

    void ExitToMenu();
    void RemoveTasksActiveStates(const std::string& key);
    void Close();

    // The flight of a found object to its task's line, and its end.
    void OnObjectFound(CGameObject* object);
    void OnObjectAddToPanel(CGameObject* object);
    void CheckAllItemsFound();
    void SetOnAllItemsFound(std::function<void()> callback) { m_onAllItemsFound = std::move(callback); }

    const std::set<CGameObject*>& GetFlyingObjects() const { return m_flyingObjects; }
    int GetFlightsInProgress() const { return m_flightsInProgress; }
    bool IsPlayPaused() const { return m_playPaused; }
    CScreenEx* GetPauseOverlay() const { return m_pauseOverlay.Get(); }

    // Called by the parts' destructors: a part deleted before the level
    // leaves no pointer behind.
    void ForgetPart(ZelvoFramework::CEntity* part);

    // A flying or fading object was deleted (whoever deleted it).
    void OnContainedObjectDeleted(CGameObject* object) override;

  private:
    bool IsFlying(CGameObject* object, unsigned flight) const;

    std::function<void()> m_onAllItemsFound;
    CPlayField* m_playField;
    CPanel* m_panel;
    CInventory* m_inventory;
    std::list<CTask> m_tasks;
    std::map<std::string, CTask*> m_taskByObject;
    std::set<CGameObject*> m_flyingObjects;
    int m_flightsInProgress;
    // Checked handles for the timed actions: each flight has its own serial,
    // so an action never acts on a deleted object or on a later flight.
    std::map<CGameObject*, unsigned> m_flightOf;
    unsigned m_flightSerial = 0;
    // Arrived objects waiting for their destruction.
    std::set<CGameObject*> m_fadingObjects;
    // Set by "Pause" while the pause overlay is up; "SetPaused" false clears it.
    bool m_playPaused;
    // The last pause overlay opened (not held): while it lives, the destructor
    // stops it answering a level that is gone (it may outlive the level).
    CWeakPointer<CScreenEx> m_pauseOverlay;
};

// "load_level": a new level made the current screen, then "LevelLoaded".
// A bare name (no folder, no extension) means the scene script
// "data/lua/levels/<name>.lua".
CLevelScreen* LoadLevel(const std::string& scenePath);
std::string ResolveLevelPath(const std::string& scenePath);

// The pause overlay for a level (null when this build has none): the
// overlay screen, told about its close through the listener.
CScreenEx* MakePauseOverlay(CQuestionListener* listener);
// Stops an overlay made above from calling its listener.
void ForgetPauseListener(CScreenEx* overlay);
// The main menu shown when a level is left (null when this build has none).
CScreenEx* MakeMenuScreen();

#pragma once
// The scene area of a level: runs the level's scene script, keeps the scene
// objects the script creates (by name), finds the object under the mouse
// every frame and turns mouse moves, clicks, tool applications and finds
// into calls of the scene script's global functions. It also holds the tool
// in hand, the names the hit test skips, its own timer for delayed script
// text, the hint display and the comics requests.
#include <list>
#include <map>
#include <queue>
#include <set>
#include <string>

#include "Base/Timer/Timer.h"
#include "Framework/Entities/Entity.h"
#include "Platform/Hge/Vector.h"
#include "Screens/Level/PlayField/GameObject.h"

class CAnimation;
class CLevelScreen;
class Hint;

class CPlayField : public ZelvoFramework::CEntity, public IGameObjectContainer
{
  public:
    // The three arguments of "CreateComics", in order.
    struct SComics
    {
        std::string first;
        std::string second;
        bool flag;
    };

    // Registers itself, becomes the script global "play_field", routes the
    // level's all-found callback to "OnAllItemsFound" and makes its hint.
    // The level may be null (no task bookkeeping, no panel or inventory).
    explicit CPlayField(CLevelScreen* level);
    // "OnSceneFree", the profiles saved, "play_field" cleared when it still
    // names this play field.
    ~CPlayField() override;                   // 0
    void Update(float dt) override;           // 1
    void Render() override;                   // 2: draws nothing
    void Stop() override;                     // 6
    void Go() override;                       // 7
    void OnActivate() override;               // 8
    void OnDeactivate() override;             // 9
    virtual void OnLeftButton(bool pressed);  // 14
    virtual void OnRightButton(bool pressed); // 15
    virtual void OnExtraButton(int button);   // 16: nothing

    // Runs the scene script and its "OnSceneLoad", then saves the profiles.
    void LoadScene(const std::string& scriptPath);

    // Scene objects. A duplicate name: a Warning row and the existing object.
    CGameObject* CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                              float angleDegrees, float scaleX, float scaleY);
    // Null for a name not held.
    CGameObject* GetObject(const std::string& name) const;
    bool HasObject(const std::string& name) const;
    // Unregistered, then destroyed; an unknown name: a Warning, no change.
    void DeleteObject(const std::string& name);
    // Out of the scene lists and detached, not destroyed ("OnObjectMouseLeave"
    // first when it is under the mouse). Unknown names do nothing.
    void UnregisterObject(const std::string& name);
    CGameObject* FindObjectByPos(const hgeVector& position) const;
    void IgnoreOnTestPoint(const std::string& name);
    void DoNotIgnoreOnTestPoint(const std::string& name);
    const std::set<std::string>& GetIgnoredNames() const { return m_ignoredNames; }
    const std::list<CGameObject*>& GetObjectList() const { return m_objects; }

    CLevelScreen* GetLevelScreen() const { return m_level; }
    // Called by the level's destructor: the play field may outlive it in the
    // manager's deletion pass.
    void ForgetLevel() { m_level = nullptr; }

    // Mouse.
    void UpdateObjectUnderMouse();
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse; }
    static void SetTrackObjectUnderMouse(bool track) { s_trackObjectUnderMouse = track; }
    static bool GetTrackObjectUnderMouse() { return s_trackObjectUnderMouse; }

    // Finds and tools. A nested call for the same object (or tool name) from
    // the script callback of the same name is refused with a Warning.
    void OnObjectFound(CGameObject* object);
    void SetTool(const std::string& name);
    const std::string& GetTool() const { return m_tool; }
    void OnToolFound(const std::string& name, CGameObject* tool, CGameObject* icon);
    // Chooses a hint target among the level's task objects and starts the hint.
    void ShowHint();
    Hint* GetHint() const { return m_hint; }
    CGameObject* GetHintedObject() const { return m_hintedObject; }

    void CreateComics(const std::string& first, const std::string& second, bool flag);
    const std::queue<SComics>& GetComics() const { return m_comics; }

    Timer& GetTimer() { return m_timer; }
    void ShowWrongObjectEffect() {}

    void OnContainedObjectDeleted(CGameObject* object) override;

  private:
    typedef std::list<CGameObject*> ObjectList;

    // Takes the object out of every index (no script call).
    void Forget(CGameObject* object);

    ObjectList m_objects;
    std::map<std::string, ObjectList::iterator> m_objectsByName;
    CLevelScreen* m_level;
    std::queue<SComics> m_comics;
    CGameObject* m_objectUnderMouse;
    float m_lastMouseX;
    float m_lastMouseY;
    std::string m_tool;
    Hint* m_hint;
    CGameObject* m_hintedObject;
    std::set<std::string> m_ignoredNames;
    Timer m_timer;

    // Objects and tool names whose script callback is running.
    std::set<CGameObject*> m_findsInProgress;
    std::set<std::string> m_toolFindsInProgress;

    static bool s_trackObjectUnderMouse;
};

// "TimerDoString": the text runs through the script manager after the delay
// of unpaused play, on the play field's timer.
void DelayScriptDoString(CPlayField& playField, const std::string& text, float delay);

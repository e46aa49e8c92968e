#pragma once
// The bottom panel of a level: a game screen whose widgets are scene objects
// made by "data/lua/screens/panel.lua". It keeps the task list (one line per
// task, in columns), the hint and skip delay with its hourglass and the
// panel's mode (its layout), and reports the mouse over its own objects and
// its button presses to the panel script.
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Screens/QuestionListener.h"
#include "Framework/Entities/ButtonListener.h"
#include "Platform/Hge/Vector.h"
#include "Screens/GameScreen.h"
#include "Screens/Level/PlayField/GameObject.h"

class CLevelScreen;
class CTask;
class CTextEntity;

// -1 before the first change; 0 inventory, 1 tasks with hint, 2 comics,
// 3 skip, 4 monologue, 5 bare, 6 side widgets out.
typedef int EPanelMode;

// The task list's grid: 4 columns, rows 20 apart, the first column at x -300
// (local to the panel background).
inline int TaskRows(int tasks)
{
    return (tasks + 3) / 4;
}
inline float TaskFirstRowY(int rows)
{
    return -20.0f + (3 - rows) * 20.0f;
}
// The order of the lines: indexes into the measured widths, column by
// column (a wide column, then a narrow one, and so on), and each column's
// largest width (filled up with 0 to four columns).
struct STaskColumns
{
    std::vector<int> order;
    std::deque<float> columnWidths;
};
STaskColumns ComputeTaskColumns(const std::vector<float>& widths, int rows);
// Each column's x from the column widths.
std::vector<float> TaskColumnX(const std::deque<float>& columnWidths);

class CPanel : public CGameScreen, public CQuestionListener, public IGameObjectContainer
{
  public:
    static const char* const kFontPath;

    explicit CPanel(CLevelScreen* level);
    ~CPanel() override;

    void Update(float dt) override;                           // 1
    void OnActivate() override {}                             // 8
    void OnDeactivate() override;                             // 9
    void ButtonPress(const std::string& buttonName) override; // 19

    void OnButtonReleased(const std::string&) override {}
    void OnButtonMouseEnter(const std::string& buttonName) override;
    void OnButtonMouseLeave(const std::string&) override {}

    void OnAnswer(std::string question, std::string answer) override;
    void OnYesNoAnswer(std::string, bool) override {}

    CTextEntity* CreatePanelText(const std::string& text, float x, float y, ZelvoFramework::CEntity* parent);

    // The hint and skip delay.
    void SetDelayTimer(float t);
    float GetDelayTimer() const { return m_delayTimer; }
    float GetMaxDelayTimer() const { return m_mode == 1 ? m_maxHintDelay : m_maxSkipDelay; }
    bool IsHintEnabled() const { return m_delayTimer <= 0.0f; }
    void StopHintTimer() { m_hintTimerStopped = true; }
    void PlayHintTimer() { m_hintTimerStopped = false; }
    bool IsHintTimerStopped() const { return m_hintTimerStopped; }
    float GetMaxSkipDelay() const { return m_maxSkipDelay; }
    float GetMaxHintDelay() const { return m_maxHintDelay; }

    // The task list.
    void FillTaskList();
    void GetTaskText(CTask& task, CTextEntity* text);
    void UpdateTaskText(CTask& task);
    void UpdateTaskTexts(const std::string& key);
    void ShowTaskTexts(bool visible);
    void MarkTaskFinished(CTextEntity* text);
    // The screen position of the task's line; a key without a line gives the
    // background's position (a Warning row).
    hgeVector GetTaskTextPos(const std::string& taskKey);
    CTextEntity* GetTaskTextEntity(const std::string& taskKey) const;
    const std::map<std::string, CTextEntity*>& GetTaskTexts() const { return m_taskTexts; }
    const std::list<CTask*>& GetTaskOrder() const { return m_taskOrder; }
    const std::deque<float>& GetColumnWidths() const { return m_columnWidths; }

    void IgnoreOnTestPoint(const std::string& name) { m_ignoredNames.insert(name); }
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse; }
    CGameObject* GetBackground() const { return m_background; }
    CLevelScreen* GetLevelScreen() const { return m_level; }
    EPanelMode GetMode() const { return m_mode; }
    // The layouts by mode.
    void SetMode(EPanelMode mode);

    // The level is going: no pointer to it stays behind.
    void ForgetLevel() { m_level = nullptr; }
    void OnContainedObjectDeleted(CGameObject* object) override;

  private:
    // The panel's own button listener, handed to its text entities.
    class CTextListener : public ZelvoFramework::CButtonListener
    {
      public:
        explicit CTextListener(CPanel* panel) : m_panel(panel) {}
        void OnButtonPressed(const std::string& name) override { m_panel->ButtonPress(name); }
        void OnButtonMouseEnter(const std::string& name) override { m_panel->OnButtonMouseEnter(name); }

      private:
        CPanel* m_panel;
    };

    // A widget by name, or null with a Warning row naming it.
    CGameObject* Widget(const std::string& name);
    // A timed change of one track: from the current value to `to` in 0.3 s.
    void Move(const std::string& name, int track, float to);
    void MoveBy(const std::string& name, float dx);
    void MoveBackgroundY(float y);
    void ShowWidget(const std::string& name, bool show);
    void SetWidgetVisible(const std::string& name, bool visible);
    void Watch(CGameObject* object);
    void ForgetTaskTexts();

    CGameObject* m_background;
    CLevelScreen* m_level;
    std::map<std::string, CTextEntity*> m_taskTexts;
    bool m_taskTextsVisible;
    CGameObject* m_objectUnderMouse;
    float m_delayTimer;
    bool m_hintTimerStopped;
    std::list<CTask*> m_taskOrder;
    std::deque<float> m_columnWidths;
    std::set<std::string> m_ignoredNames;
    EPanelMode m_mode;
    float m_maxSkipDelay;
    float m_maxHintDelay;
    float m_textScale;
    CTextListener m_textListener;
    std::set<CGameObject*> m_watched;
};

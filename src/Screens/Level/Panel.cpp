/*
 * Runs a level's panel: its task lines, the hint and skip delay drawn as an hourglass, and a
 * widget layout for each mode. Update counts the delay down and reports mouse events over panel
 * objects to global script functions. SetMode moves, fades, shows and hides the widgets and starts
 * or stops the delay. FillTaskList places one line per task in columns, and the text methods later
 * find a line by the task's singular text. The panel watches the background and the object under
 * the mouse, so their deletion clears its pointers.
 */
#include "Screens/Level/Panel.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

#include "Screens/CursorControl.h"
#include "Screens/GameSession.h"
#include "Screens/Level/GameState.h"
#include "Framework/Animation/Animation.h"
#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Animation/AutoRegisterAnimationEffector.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/TextEntity.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/Inventory.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/LevelScripts.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/Task.h"

extern "C"
{
#include <lua.h>
}

using ZelvoFramework::CEntity;

const char* const CPanel::kFontPath = "data/Font/minion_pro_20.fnt";

namespace
{
// Shared by the timed moves and fades below, so widgets that start together also arrive together.
const float kChangeTime = 0.3f;

// Null without an engine. Update then still counts the delay down but skips mouse and keyboard.
HGE* Hge()
{
    return g_engine ? g_engine->GetHge() : nullptr;
}

void PlaySound(const char* name)
{
    if (AudioManager* audio = g_engine ? g_engine->GetAudioManager() : nullptr)
        audio->PlaySound(name, false);
}

// The script global's value: a boolean's truth, a string's text ("" for
// anything else).
bool GlobalIsTrue(const char* name)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    lua_getglobal(L, name);
    // Lua counts every value except nil and false as true, so the type is tested first: a global
    // holding 0 or a string gives false here.
    const bool value = lua_isboolean(L, -1) && lua_toboolean(L, -1);
    lua_pop(L, 1);
    return value;
}

std::string GlobalString(const char* name)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    lua_getglobal(L, name);
    std::string value;
    // The type test keeps a number from being converted to text. The characters are copied before
    // the pop, because Lua may free them once the value has left the stack.
    if (lua_type(L, -1) == LUA_TSTRING)
        value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
}

// The current player's game state, or null without one.
CGameState* CurrentGameState()
{
    CGameSession* session = CGameSession::Get();
    return session ? session->GetCurrentGameState() : nullptr;
}

// One widget's timed change on one track, from its current value.
void TimedChange(CEntity* widget, int track, float from, float to)
{
    CAutoRegisterAnimationEffector* effector = new CAutoRegisterAnimationEffector();
    effector->AttachTo(widget);
    // The first key sets the start value outright. Passing the widget's current value avoids a
    // jump; the comics fades in SetMode pass fixed ends instead.
    effector->SetKey(track, 0.0f, from);
    effector->SetKey(track, kChangeTime, to);
    effector->Play();
}
} // namespace

// The scripts run in the middle of construction, so the initializer list must leave each member
// usable before the body starts. They may already call SetMode, and they still see delays of 90,
// since hard mode is looked up only after them.
CPanel::CPanel(CLevelScreen* level)
    : CGameScreen(""), m_background(nullptr), m_level(level), m_taskTextsVisible(false),
      m_objectUnderMouse(nullptr), m_delayTimer(0.0f), m_hintTimerStopped(true), m_mode(-1),
      m_maxSkipDelay(90.0f), m_maxHintDelay(90.0f), m_textScale(0.9f), m_textListener(this)
{
    CScriptManager::GetInstance()->DoFile("data/lua/screens/panel.lua");
    CallLevelScript("PanelOnSceneLoad", this);
    if (!m_background)
    {
        m_background = GetObject("background");
        Watch(m_background);
    }
    CGameState* state = CurrentGameState();
    if (state && state->HasState("HARD_PLAY_MODE"))
    {
        m_maxSkipDelay = 300.0f;
        m_maxHintDelay = 180.0f;
    }
    else
    {
        m_maxSkipDelay = 90.0f;
        m_maxHintDelay = 90.0f;
    }
    m_textScale = 0.9f;
    CreatePanelText("", -20.0f, 23.0f, HasObject("left") ? GetObject("left") : nullptr);
}

CPanel::~CPanel()
{
    // Objects that outlive this destructor must not report their deletion to a panel that is gone.
    // Those deleted earlier have already left the set, so each pointer here is still valid.
    for (CGameObject* object : m_watched)
        object->RemoveContainer(this);
    m_watched.clear();
    if (m_level)
        m_level->ForgetPart(this);
}

void CPanel::Watch(CGameObject* object)
{
    // Insertion succeeds once per object, so hovering over the same object again adds no second
    // container entry and the destructor's single removal is enough. Null is ignored.
    if (object && m_watched.insert(object).second)
        object->AddContainer(this);
}

void CPanel::OnContainedObjectDeleted(CGameObject* object)
{
    // Without this the destructor would call RemoveContainer on a deleted object.
    m_watched.erase(object);
    if (object == m_objectUnderMouse)
        m_objectUnderMouse = nullptr;
    if (object == m_background)
    {
        // The lines are its children and die with it.
        m_background = nullptr;
        // The pointers are dropped without Destroy, so that a later ForgetTaskTexts doesn't touch
        // deleted lines.
        m_taskTexts.clear();
    }
}

// --- Frame ----------------------------------------------------------------------------

void CPanel::Update(float dt)
{
    CScreenEx::Update(dt);
    // The last step lands exactly on zero: with 0.01 left and a dt of 0.016 it passes 0, which
    // restores the button colours and hides the hourglass filling. After that the test fails and
    // the call isn't repeated.
    if (!m_hintTimerStopped && m_delayTimer > 0.0f)
        SetDelayTimer(dt < m_delayTimer ? m_delayTimer - dt : 0.0f);

    HGE* hge = Hge();
    if (!hge)
        return;
    float x = 0.0f, y = 0.0f;
    hge->Input_GetMousePos(&x, &y);
    CGameObject* previous = m_objectUnderMouse;
    m_objectUnderMouse = FindTopObjectAt(x, y, GetObjectList(), m_ignoredNames);
    if (m_objectUnderMouse != previous)
    {
        // The new object is watched before any script runs. If the leave handler deletes it,
        // OnContainedObjectDeleted sets the member to null, which is why the member is tested
        // again before the enter, down and up calls.
        Watch(m_objectUnderMouse);
        if (previous)
            CallLevelScript("PanelOnObjectMouseLeave", previous);
        if (m_objectUnderMouse)
            CallLevelScript("PanelOnObjectMouseEnter", m_objectUnderMouse);
    }
    if (hge->Input_KeyDown(HGEK_LBUTTON) && m_objectUnderMouse)
        CallLevelScript("PanelOnObjectMouseDown", m_objectUnderMouse);
    if (hge->Input_KeyUp(HGEK_LBUTTON) && m_objectUnderMouse)
        CallLevelScript("PanelOnObjectMouseUp", m_objectUnderMouse);
    if (hge->Input_KeyDown(HGEK_ESCAPE))
        CScriptManager::GetInstance()->CallFunction("StartIngameMenu");
}

void CPanel::OnDeactivate()
{
    if (m_objectUnderMouse)
    {
        // Clearing the member makes the first Update after reactivation send a fresh enter call,
        // even if the mouse never moved, so enter and leave calls stay paired.
        CGameObject* object = m_objectUnderMouse;
        CallLevelScript("PanelOnObjectMouseLeave", object);
        m_objectUnderMouse = nullptr;
    }
}

// --- Buttons and answers --------------------------------------------------------------

void CPanel::ButtonPress(const std::string& buttonName)
{
    PlaySound("OnButtonPress");
    if (buttonName == "Exit")
    {
        Stop();
    }
    else if (buttonName == "Hint")
    {
        if (m_level && m_level->GetPlayField())
            m_level->GetPlayField()->ShowHint();
        // The delay starts even when there was no play field to show a hint.
        SetDelayTimer(m_maxHintDelay);
    }
    else if (buttonName == "Close")
    {
        if (m_level)
            m_level->Close();
    }
    // Reached for the buttons handled above too, so the script hears of a press after its built-in
    // action has been carried out.
    CallLevelScript("PanelOnButtonPress", buttonName);
}

void CPanel::OnButtonMouseEnter(const std::string&)
{
    PlaySound("MouseOver");
}

void CPanel::OnAnswer(std::string question, std::string answer)
{
    if (question == "EXIT_TO_MENU")
    {
        // A missing menu is only logged; the level is left all the same.
        if (!MakeMenuScreen())
            CGameLog::GetInstance().Warning("EXIT_TO_MENU: this build has no menu screen");
        CLevelScreen* level = m_level;
        if (level)
        {
            // Fetched before ScreenDestroy, so the level isn't asked for anything afterwards.
            CPlayField* field = level->GetPlayField();
            level->ScreenDestroy();
            if (field)
                field->Stop();
        }
        if (CCursorControl* cursor = CCursorControl::Get())
            cursor->SetCustomCursor("CursorDefault");
    }
    else if (question == "Resume")
    {
        Go();
    }
}

// --- The delay ------------------------------------------------------------------------

void CPanel::SetDelayTimer(float t)
{
    m_delayTimer = t;
    if (t > 0.0f)
    {
        if (CGameObject* fill = HasObject("sand_glass_fill") ? GetObject("sand_glass_fill") : nullptr)
        {
            fill->Show();
            CAnimation& picture = fill->GetAnimation();
            float x = 0, y = 0, w = 0, h = 0;
            picture.GetTextureRect(&x, &y, &w, &h);
            HGE* hge = Hge();
            // With true, HGE returns the height of the original image and not that of the texture,
            // which may be padded to a power of two. Without a texture the current rectangle's
            // height serves.
            const float imageHeight =
                hge && picture.GetTexture() ? float(hge->Texture_GetHeight(picture.GetTexture(), true)) : h;
            const float maxDelay = GetMaxDelayTimer();
            // Clamped: after a mode change the delay may exceed this mode's full delay.
            const float share = maxDelay > 0.0f ? std::min(1.0f, std::max(0.0f, t / maxDelay)) : 1.0f;
            // The top edge stays and the height follows the remaining share, keeping 8 pixels at
            // either end out of the scale. For an image 100 high, a full delay shows 92, half of
            // it 8 + 84 * 0.5 = 50, and nearly none 8.
            picture.SetTextureRect(x, y, w, 8.0f + (imageHeight - 16.0f) * share);
            picture.SetFrame(picture.GetFrame());
        }
        else
        {
            CGameLog::GetInstance().Warning("Panel widget not found: sand_glass_fill");
        }
        for (const char* name : {"hint", "skip"})
            if (CGameObject* widget = HasObject(name) ? GetObject(name) : nullptr)
                widget->GetAnimation().SetColor(0xFF888888);
        if (CGameObject* flash =
                HasObject("timer_activation_anim") ? GetObject("timer_activation_anim") : nullptr)
        {
            CAnimation& animation = flash->GetAnimation();
            const float fps = animation.GetSpeed();
            // Starts the flash when less than a tenth of its own running time is left: 20 frames
            // at 10 per second last 2 seconds, so it starts below 0.2. This branch runs every
            // frame of the countdown, so the IsPlaying test prevents restarts, and the speed test
            // prevents a division by zero.
            if (!animation.IsPlaying() && fps > 0.0f && t < 0.1f * animation.GetFrames() / fps)
                animation.Play();
        }
    }
    else
    {
        for (const char* name : {"hint", "skip"})
            if (CGameObject* widget = HasObject(name) ? GetObject(name) : nullptr)
                widget->GetAnimation().SetColor(0xFFFFFFFF);
        if (CGameObject* fill = HasObject("sand_glass_fill") ? GetObject("sand_glass_fill") : nullptr)
            fill->Hide();
    }
    CGameState* state = CurrentGameState();
    // Only mode 1 stores the delay, so the skip delay of mode 3 doesn't overwrite the stored hint
    // delay. Each countdown step stores the new value.
    if (m_mode == 1 && state)
    {
        std::string key = "HintTimer";
        // Extra scenes keep their delay under a key of their own, the script's prefix followed by
        // HintTimer. An unset prefix leaves the plain key.
        if (GlobalIsTrue("__EXTRAS_SCENE"))
            key = GlobalString("EXTRAS_MODE_PREFIX") + key;
        std::ostringstream out;
        // The classic locale writes 12.5 with a point whatever the system's language, so the
        // stored text has one form on every machine.
        out.imbue(std::locale::classic());
        out << t;
        if (state->HasState(key))
            state->SetState(key, out.str());
        else
            state->AddState(key, out.str());
    }
}

// --- Task lines -----------------------------------------------------------------------

CTextEntity* CPanel::CreatePanelText(const std::string& text, float x, float y, CEntity* parent)
{
    CTextEntity* entity = new CTextEntity("", &m_textListener);
    entity->SetZ(3.0f);
    entity->SetTextAlignment(10);
    if (parent)
        entity->AttachTo(parent);
    entity->SetFont(kFontPath);
    entity->SetText(text);
    entity->SetXY(x, y);
    entity->OnPositionChanged();
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    return entity;
}

void CPanel::GetTaskText(CTask& task, CTextEntity* text)
{
    text->SetFontScale(m_textScale);
    // Both counts are added, so found objects still held in the second count keep the number up.
    // Counts of 2 and 1 give 3 and the plural text, 1 and 0 the singular without a number, and 0
    // and 0 the singular, dimmed.
    const unsigned n = task.GetNumberOfObjects() + task.GetNumberOfFoundObjects();
    StringManager* strings = StringManager::GetInstance();
    if (n <= 1)
    {
        text->SetText(strings ? strings->GetString(task.GetTextSingular()) : task.GetTextSingular());
        if (n == 0)
            MarkTaskFinished(text);
    }
    else
    {
        text->SetText(std::to_string(n) + " " +
                      (strings ? strings->GetString(task.GetTextPlural()) : task.GetTextPlural()));
    }
    if (text->GetText().empty())
        CGameLog::GetInstance().Warning("Task text is empty for " + CGameLog::Escape(task.GetTextSingular()));
}

void CPanel::MarkTaskFinished(CTextEntity* text)
{
    // Replaces only the alpha byte, so 0xFFFFCC00 becomes 0xAAFFCC00. Marking a line twice changes
    // nothing more.
    text->SetColorValue((text->GetColor() & 0x00FFFFFFu) | 0xAA000000u);
}

CTextEntity* CPanel::GetTaskTextEntity(const std::string& taskKey) const
{
    auto found = m_taskTexts.find(taskKey);
    return found == m_taskTexts.end() ? nullptr : found->second;
}

void CPanel::UpdateTaskText(CTask& task)
{
    CTextEntity* line = GetTaskTextEntity(task.GetTextSingular());
    if (!line)
    {
        CGameLog::GetInstance().Warning("Task has no line: " + CGameLog::Escape(task.GetTextSingular()));
        return;
    }
    GetTaskText(task, line);
}

void CPanel::UpdateTaskTexts(const std::string& key)
{
    if (!m_level)
        return;
    for (CTask& task : m_level->GetTasks())
    {
        // An empty key refreshes all tasks; any other stops at the first match. A missing line is
        // reported only for a named task, because FillTaskList refreshes everything while some
        // lines are still to be made.
        if (!key.empty() && task.GetTextSingular() != key)
            continue;
        if (CTextEntity* line = GetTaskTextEntity(task.GetTextSingular()))
            GetTaskText(task, line);
        else if (!key.empty())
            CGameLog::GetInstance().Warning("Task has no line: " + CGameLog::Escape(key));
        if (!key.empty())
            return;
    }
}

void CPanel::ShowTaskTexts(bool visible)
{
    // Remembered so that lines made later by FillTaskList start out shown or hidden like the
    // present ones.
    m_taskTextsVisible = visible;
    for (auto& entry : m_taskTexts)
    {
        if (visible)
            entry.second->Show();
        else
            entry.second->Hide();
    }
}

hgeVector CPanel::GetTaskTextPos(const std::string& taskKey)
{
    if (CTextEntity* line = GetTaskTextEntity(taskKey))
        return hgeVector(line->GetScrX(), line->GetScrY());
    // A flight still needs somewhere to go, so a task without a line yields the background's
    // position, or the origin if that is gone too.
    CGameLog::GetInstance().Warning("Task has no line: " + CGameLog::Escape(taskKey));
    if (m_background)
        return hgeVector(m_background->GetScrX(), m_background->GetScrY());
    return hgeVector(0.0f, 0.0f);
}

void CPanel::ForgetTaskTexts()
{
    for (auto& entry : m_taskTexts)
        entry.second->Destroy();
    m_taskTexts.clear();
}

void CPanel::FillTaskList()
{
    // Old lines go first, so the list can be filled repeatedly without doubling. With no tasks it
    // simply ends up empty.
    ForgetTaskTexts();
    if (!m_level || m_level->GetTasks().empty())
        return;
    std::list<CTask>& tasks = m_level->GetTasks();
    const int n = static_cast<int>(tasks.size());
    CGameLog& log = CGameLog::GetInstance();
    CGameSession* session = CGameSession::Get();
    const std::string playerName = session ? session->GetCurrentPlayerName() : std::string();
    log.Info("FILLTASKLIST: CURRENT PLAYER = " + CGameLog::Escape(playerName));
    log.Info("FILLTASKLIST: not debug task mode");
    log.Info("FILLTASKLIST: tasks.size() = " + std::to_string(n));

    const int rows = TaskRows(n);
    const float y0 = TaskFirstRowY(rows);
    m_textScale = 0.9f;

    // Order and widths are worked out only while no order is stored. Later fills reuse them, so a
    // line keeps its place although its text gets shorter as objects are found. The stored
    // pointers rely on std::list, whose elements don't move when others are added.
    if (m_taskOrder.empty())
    {
        // Measure every line with the panel font.
        std::vector<float> widths;
        std::vector<CTask*> measured;
        for (CTask& task : tasks)
        {
            // A temporary entity used just for measuring; it is never given to the entity manager
            // and ends with each pass of the loop.
            CTextEntity probe("", &m_textListener);
            probe.SetFont(kFontPath);
            GetTaskText(task, &probe);
            widths.push_back(probe.GetWidth() * m_textScale);
            measured.push_back(&task);
        }
        STaskColumns columns = ComputeTaskColumns(widths, rows);
        // Each index refers to the widths, which were filled in step with the measured tasks, so
        // it leads back to the right task.
        for (int index : columns.order)
            m_taskOrder.push_back(measured[index]);
        m_columnWidths = columns.columnWidths;
    }

    float x = -300.0f;
    float y = y0;
    int row = 0;
    size_t column = 0;
    for (CTask* task : m_taskOrder)
    {
        CTextEntity* line = new CTextEntity(task->GetTextSingular(), &m_textListener);
        if (m_taskTextsVisible)
            line->Show();
        else
            line->Hide();
        line->SetZ(1.0f);
        line->SetFont(kFontPath);
        line->SetTextAlignment(0);
        if (m_background)
            line->AttachTo(m_background);
        if (EntityManager* manager = GetEntityManager())
            manager->AddEntity(line);
        // The line must be in the map before the refresh below, since that is how it gets its
        // text. Earlier lines are merely rewritten.
        m_taskTexts[task->GetTextSingular()] = line;
        UpdateTaskTexts("");
        line->SetXY(x, y);
        line->OnPositionChanged();
        y += 20.0f;
        if (++row == rows)
        {
            row = 0;
            y = y0;
            // Only four column widths are certain to exist, so the fourth column is the last to be
            // reached by a step.
            if (column + 1 < 4)
            {
                const float w = m_columnWidths[column];
                const float next = m_columnWidths[column + 1];
                // Half of what two neighbouring columns leave of 295 becomes the gap. Widths of
                // 100 and 60 give a step of 100 + 135 / 2 = 167.5, from -300 to -132.5.
                x += w + (295.0f - w - next) / 2.0f;
            }
            ++column;
        }
        // Looks at the first count alone, so a line that GetTaskText left bright because of its
        // found objects is dimmed here.
        if (task->GetNumberOfObjects() == 0)
            MarkTaskFinished(line);
    }
}

STaskColumns ComputeTaskColumns(const std::vector<float>& widths, int rows)
{
    // Widths 50, 120, 80 and 200 with two rows sort to 50, 80, 120, 200. The first column takes
    // 200 and 120, the second 50 and 80, so the order is 3, 1, 0, 2 and the column widths are 200
    // and 80. Pairing wide with narrow columns evens out the space.
    std::vector<std::pair<float, int>> measured;
    for (size_t i = 0; i < widths.size(); ++i)
        measured.emplace_back(widths[i], static_cast<int>(i));
    std::stable_sort(measured.begin(), measured.end(),
                     [](const std::pair<float, int>& a, const std::pair<float, int>& b)
                     { return a.first < b.first; });
    // Columns in pairs: the widest remaining (of equal widths the last
    // measured), then the narrowest remaining (the first measured).
    std::deque<std::pair<float, int>> pairs(measured.begin(), measured.end());
    STaskColumns columns;
    bool wide = true;
    while (!pairs.empty())
    {
        float widest = 0.0f;
        // The number of rows must be at least 1; with 0 nothing would be taken and the outer loop
        // would never end.
        for (int r = 0; r < rows && !pairs.empty(); ++r)
        {
            std::pair<float, int> taken;
            if (wide)
            {
                taken = pairs.back();
                pairs.pop_back();
            }
            else
            {
                taken = pairs.front();
                pairs.pop_front();
            }
            columns.order.push_back(taken.second);
            widest = std::max(widest, taken.first);
        }
        columns.columnWidths.push_back(widest);
        wide = !wide;
    }
    // FillTaskList reads the width of the next column up to the fourth, so short lists are filled
    // up with zeros to keep those reads in range.
    while (columns.columnWidths.size() < 4)
        columns.columnWidths.push_back(0.0f);
    return columns;
}

// Repeats the column step of FillTaskList, so the two must change together. Widths 200, 80, 0 and
// 0 give -300, -92.5, 95 and 242.5.
std::vector<float> TaskColumnX(const std::deque<float>& columnWidths)
{
    std::vector<float> xs;
    float x = -300.0f;
    for (size_t column = 0; column < columnWidths.size(); ++column)
    {
        xs.push_back(x);
        if (column + 1 < 4 && column + 1 < columnWidths.size())
            x += columnWidths[column] + (295.0f - columnWidths[column] - columnWidths[column + 1]) / 2.0f;
    }
    return xs;
}

// --- Layouts by mode --------------------------------------------------------------------

CGameObject* CPanel::Widget(const std::string& name)
{
    CGameObject* widget = HasObject(name) ? GetObject(name) : nullptr;
    if (!widget)
        CGameLog::GetInstance().Warning("Panel widget not found: " + CGameLog::Escape(name));
    return widget;
}

void CPanel::Move(const std::string& name, int track, float to)
{
    CGameObject* widget = Widget(name);
    if (!widget)
        return;
    // Reads the start value from the track being changed, so the widget doesn't jump. Any track
    // other than X and Y is taken as opacity; a further track needs a case of its own.
    float from = 0.0f;
    switch (track)
    {
    case ZelvoFramework::ETrackX:
        from = widget->GetX();
        break;
    case ZelvoFramework::ETrackY:
        from = widget->GetY();
        break;
    default:
        from = widget->GetOpacity();
        break;
    }
    TimedChange(widget, track, from, to);
}

void CPanel::MoveBy(const std::string& name, float dx)
{
    // The target is fixed at the moment of the call: from x 10, a dx of -240 ends at -230.
    // Repeating the call therefore shifts the widget further.
    if (CGameObject* widget = Widget(name))
        TimedChange(widget, ZelvoFramework::ETrackX, widget->GetX(), widget->GetX() + dx);
}

void CPanel::MoveBackgroundY(float y)
{
    if (!m_background)
    {
        CGameLog::GetInstance().Warning("Panel widget not found: background");
        return;
    }
    TimedChange(m_background, ZelvoFramework::ETrackY, m_background->GetY(), y);
}

void CPanel::ShowWidget(const std::string& name, bool show)
{
    if (CGameObject* widget = Widget(name))
    {
        if (show)
            widget->Show();
        else
            widget->Hide();
    }
}

void CPanel::SetWidgetVisible(const std::string& name, bool visible)
{
    if (CGameObject* widget = Widget(name))
        widget->SetVisible(visible);
}

void CPanel::SetMode(EPanelMode mode)
{
    // Many moves below are relative, so entering the same mode twice would push the widgets
    // further out.
    if (mode == m_mode)
        return;
    const EPanelMode old = m_mode;
    // "panel.lua" may switch the mode before the constructor looked the
    // background up.
    if (!m_background && HasObject("background"))
    {
        m_background = GetObject("background");
        Watch(m_background);
    }
    CScriptManager* scripts = CScriptManager::GetInstance();

    // 1. Out of the comics view.
    if (old == 2)
    {
        for (const char* name :
             {"left", "button_menu", "button_r_hint", "button_r_skip", "sand_glass_back", "sand_glass_fill"})
            MoveBy(name, 240.0f);
        for (const char* name : {"right", "mechanism", "WheelRight", "note", "note_open"})
            MoveBy(name, -240.0f);
        // Starts from 0.8, the opacity at which the fade into mode 2 ends.
        if (CGameObject* comics = Widget("background_comics"))
            TimedChange(comics, ZelvoFramework::ETrackOpacity, 0.8f, 0.0f);
    }
    // 2. Into the comics view or the side widgets out.
    if (mode == 6)
    {
        ShowWidget("button_r_hint", false);
        ShowWidget("button_r_skip", false);
    }
    if (mode == 2 || mode == 6)
    {
        MoveBy("left", -240.0f);
        MoveBy("button_menu", -240.0f);
        MoveBy("right", 239.0f);
        MoveBy("mechanism", 238.0f);
        for (const char* name : {"button_r_hint", "button_r_skip", "sand_glass_back", "sand_glass_fill"})
            MoveBy(name, -238.0f);
        MoveBy("WheelRight", 237.0f);
        MoveBy("note", 236.0f);
        MoveBy("note_open", 235.0f);
    }
    if (mode == 6)
    {
        for (const char* name : {"background_comics", "background"})
        {
            CGameObject* widget = Widget(name);
            if (!widget)
                continue;
            // As the very first layout the shift of 50 is applied at once; when coming from
            // another mode it is animated.
            if (old == -1)
            {
                widget->SetY(widget->GetY() + 50.0f);
                widget->OnPositionChanged();
            }
            else
            {
                TimedChange(widget, ZelvoFramework::ETrackY, widget->GetY(), widget->GetY() + 50.0f);
            }
        }
    }
    if (mode == 2)
    {
        ShowTaskTexts(false);
        if (CGameObject* comics = Widget("background_comics"))
            TimedChange(comics, ZelvoFramework::ETrackOpacity, 0.0f, 0.8f);
        SetWidgetVisible("background", false);
        SetWidgetVisible("background_comics", true);
    }
    // 3. The monologue background.
    if (old == 4)
        Move("back_comics_monolog", ZelvoFramework::ETrackY, 830.0f);
    if (mode == 4)
        Move("back_comics_monolog", ZelvoFramework::ETrackY, 712.0f);
    // 4.
    m_mode = mode;
    // 5. The bare view.
    if (mode == 5)
    {
        ShowTaskTexts(false);
        MoveBackgroundY(797.0f);
        SetWidgetVisible("background", false);
        ShowWidget("button_r_hint", false);
        ShowWidget("button_r_skip", false);
    }
    // 6. The inventory and the note book.
    if (mode != 0)
    {
        scripts->CallFunction("HideInventory");
        // Mode 4 leaves the note widgets and the note book as they were.
        if (mode != 4)
        {
            ShowWidget("note", false);
            ShowWidget("note_open", false);
            scripts->CallFunction("CloseNoteBook");
        }
    }
    else
    {
        ShowTaskTexts(false);
        MoveBackgroundY(797.0f);
        SetWidgetVisible("background", false);
        ShowWidget("button_r_hint", false);
        ShowWidget("button_r_skip", false);
        ShowWidget("button_menu", true);
        scripts->CallFunction("ShowInventory");
        ShowWidget("note", true);
        StopHintTimer();
    }
    // 7. The task view.
    if (mode == 1)
    {
        ShowTaskTexts(true);
        MoveBackgroundY(720.0f);
        SetWidgetVisible("background", true);
        ShowWidget("button_r_hint", true);
        ShowWidget("button_r_skip", false);
        PlayHintTimer();
    }
    // 8. The skip view.
    if (mode == 3)
    {
        ShowTaskTexts(false);
        MoveBackgroundY(797.0f);
        SetWidgetVisible("background", false);
        SetWidgetVisible("background_comics", false);
        ShowWidget("button_r_hint", false);
        ShowWidget("button_r_skip", true);
        // A delay still running carries over: with 12 left it goes on from 12, and only a finished
        // one starts again at 90, or 300 in hard mode.
        if (GetDelayTimer() <= 0.0f)
            SetDelayTimer(m_maxSkipDelay);
        PlayHintTimer();
    }
    // 9. The hourglass shows with either button.
    CGameObject* skip = HasObject("button_r_skip") ? GetObject("button_r_skip") : nullptr;
    CGameObject* hint = HasObject("button_r_hint") ? GetObject("button_r_hint") : nullptr;
    // Asks the widgets and not the mode, since modes 2 and 4 leave both buttons' visibility as an
    // earlier mode set it. The filling isn't shown here, because SetDelayTimer shows it while a
    // delay remains.
    if ((skip && skip->IsVisible()) || (hint && hint->IsVisible()))
    {
        ShowWidget("sand_glass_back", true);
    }
    else
    {
        ShowWidget("sand_glass_back", false);
        ShowWidget("sand_glass_fill", false);
    }
    // 10.
    CallLevelScript("PanelOnChangeMode", static_cast<int>(mode));
}

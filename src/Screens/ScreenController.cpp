#include "Screens/ScreenController.h"

#include <algorithm>

#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/DelayedCalls.h"
#include "Framework/Script/ScriptArgument.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/ScriptValue.h"
#include "Screens/ScreenEx.h"

namespace
{
CScreenController* s_active = nullptr;

void PushScreen(lua_State* L, const void* argument)
{
    PushScriptArgument(L, *static_cast<CScreenEx* const*>(argument));
}
} // namespace

CScreenController::CScreenController() : m_currentScreen(nullptr), m_firstAttached(0)
{
    if (!s_active)
        SetActive(this);
}

CScreenController::~CScreenController()
{
    // Otherwise a screen deleted later would report to freed memory.
    DetachAllScreens();
    if (s_active == this)
        SetActive(nullptr);
}

void CScreenController::ScreenDidFinish(CScreenEx* screen)
{
    // Inside the screen's destructor the script sees a plain "CScreenEx".
    CScriptManager::GetInstance()->InvokeCallback("ScreenDidFinish", CScriptValue(), &PushScreen, &screen);
}

void CScreenController::ScreenWillBeDestroyed(CScreenEx* screen)
{
    size_t kept = 0;
    size_t firstAttached = m_firstAttached;
    for (size_t i = 0; i < m_screens.size(); ++i)
    {
        if (m_screens[i] != screen)
            m_screens[kept++] = m_screens[i];
        else if (i < m_firstAttached)
            --firstAttached;
    }
    m_screens.resize(kept);
    m_firstAttached = firstAttached;
    if (screen != m_currentScreen)
        return;
    // A detached entry may be gone already: only an attached one takes over.
    if (m_screens.size() > m_firstAttached)
        SetCurrentScreen(m_screens.back());
    else
        m_currentScreen = nullptr; // the manager drops the dead screen from its modal stack
}

void CScreenController::DetachAllScreens()
{
    for (size_t i = m_firstAttached; i < m_screens.size(); ++i)
        m_screens[i]->SetController(nullptr);
    m_firstAttached = m_screens.size();
    // It may be deleted unannounced from now on, like every detached screen.
    m_currentScreen = nullptr;
}

void CScreenController::SetCurrentScreen(CScreenEx* screen)
{
    if (screen == m_currentScreen)
        return;
    EntityManager* manager = GetEntityManager();
    if (m_currentScreen && manager)
        manager->RemoveModal(m_currentScreen);
    m_currentScreen = screen;
    if (!screen)
        return;
    if (m_screens.empty() || m_screens.back() != screen)
        m_screens.push_back(screen);
    else if (m_firstAttached == m_screens.size())
        --m_firstAttached; // a detached last entry: it is this live screen
    screen->SetController(this);
    if (manager)
        manager->PushModal(screen);
}

CScreenController* CScreenController::GetActive()
{
    return s_active;
}

void CScreenController::SetActive(CScreenController* controller)
{
    s_active = controller;
    // Every time: other code may have replaced the lookup meanwhile.
    SetCurrentScreenTimerProvider(controller ? TimerProvider(&CScreenController::GetCurrentScreenTimer)
                                             : TimerProvider());
}

Timer* CScreenController::GetCurrentScreenTimer()
{
    CScreenEx* screen = s_active ? s_active->GetCurrentScreen() : nullptr;
    return screen ? &screen->GetTimer() : nullptr;
}

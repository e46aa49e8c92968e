/*
 * Drives the loading phase by counting frames, not seconds. Update first waits for a running
 * preload thread, then either advances the counter or, at the end count, swaps the text and polls
 * for a key. The key leads to Finish and Destroy. The text is created and registered in the
 * constructor but becomes a child only in OnShow, while the bar arrives later through
 * SetProgressBar, which also removes it in OnFinish and in the destructor.
 */
#include "Screens/LoadScreen.h"

#include <algorithm>

#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/TextEntity.h"
#include "Framework/GUI/ProgressBar.h"
#include "Framework/Script/ScriptFunctionThread.h"
#include "Screens/ScreenKeys.h"

namespace
{
const char* const kFont = "data/Font/Parisian_45.fnt";
}

CLoadScreen::CLoadScreen(const std::string& name)
    : CScreenEx(name), m_text(nullptr), m_pressAnyKeyShown(false), m_counter(0), m_pulse(nullptr),
      m_progressBar(nullptr), m_thread(nullptr)
{
    SetOpacity(1.0f);
    ScreenShow();
    m_text = new CTextEntity("Press any key");
    m_text->SetText(StringManager::GetInstance()->GetString("LOADING"));
    m_text->SetFont(kFont);
    m_text->SetFontScale(0.6f);
    m_text->SetXY(512.0f, 718.0f);
    m_text->OnPositionChanged();
    m_text->SetZ(102.0f);
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(m_text);
}

CLoadScreen::~CLoadScreen()
{
    // Deleted in the same pass as its children, the bar may be gone already
    // (a deleted entity leaves its parent's list).
    const std::vector<ZelvoFramework::CEntity*>& children = GetChildren();
    // The stored pointer is only compared, not followed, so this test works even when the bar is
    // already deleted. Without it SetProgressBar(nullptr) would call Detach and Destroy on a dead
    // object.
    if (std::find(children.begin(), children.end(), m_progressBar) == children.end())
        m_progressBar = nullptr;
    SetProgressBar(nullptr);
    // The thread's destructor cancels the script and joins; this thread holds
    // no script lock here.
    delete m_thread;
    m_thread = nullptr;
}

void CLoadScreen::OnShow()
{
    if (m_text)
        m_text->AttachTo(this);
}

void CLoadScreen::Update(float dt)
{
    CScreenEntity::Update(dt);
    // From here on a screen with this flag set neither counts, starts a preload nor reads keys.
    if (m_destroyOnHide)
        return;
    if (m_thread)
    {
        // Returning here is what holds the counter still. Once the script has ended, the thread
        // object is deleted and the same frame goes on counting.
        if (m_thread->IsRunning())
            return;
        delete m_thread;
        m_thread = nullptr;
    }
    if (m_counter >= kEndCount)
    {
        // The flag lets this block run once; otherwise every waiting frame would add another
        // effector to the text.
        if (!m_pressAnyKeyShown)
        {
            m_pressAnyKeyShown = true;
            if (m_text)
            {
                m_text->SetText(StringManager::GetInstance()->GetString("PRESS_ANY_KEY"));
                m_text->SetFont(kFont);
                m_text->SetFontScale(0.6f);
                m_pulse = new ZelvoFramework::CAnimationEffector();
                m_pulse->AttachTo(m_text);
                m_pulse->SetMode(4);
                // The five keys rise from 0.95 to 1.0 at the middle and fall back, flat over the
                // first and last quarter, so the end value equals the start value.
                m_pulse->SetKey(5, 0.0f, 0.95f);
                m_pulse->SetKey(5, 0.25f, 0.95f);
                m_pulse->SetKey(5, 0.5f, 1.0f);
                m_pulse->SetKey(5, 0.75f, 0.95f);
                m_pulse->SetKey(5, 1.0f, 0.95f);
                m_pulse->Play();
                if (EntityManager* manager = GetEntityManager())
                    manager->AddEntity(m_pulse);
            }
        }
        if (GetPressedKey() != 0)
        {
            Finish();
            Destroy();
        }
        return;
    }
    // Equality works because the counter starts at 0 and moves by 5, so it meets 450 and 600
    // exactly. A step of 20 would jump from 440 to 460 and never start the first preload.
    if (m_counter == 450)
        StartThread("PreloadIntroResources");
    if (m_counter == 600)
        StartThread("PreloadPanelResources");
    // Also runs in the frame that started a thread: the count is already 455 when the thread ends,
    // so the same preload is not started twice.
    m_counter += 5;
    // The float divisor keeps the fraction: 435 gives 0.5, and the last step, 870, gives 1.0.
    if (m_progressBar)
        m_progressBar->SetProgress(m_counter / 870.0f);
}

void CLoadScreen::StartThread(const char* functionName)
{
    // Overwrites the pointer without deleting the old thread; Update has already emptied m_thread
    // whenever it gets this far.
    m_thread = new CScriptFunctionThread(functionName);
    m_thread->Start();
}

void CLoadScreen::OnFinish()
{
    SetProgressBar(nullptr);
    if (m_text)
    {
        m_text->Destroy();
        m_text = nullptr;
        m_pulse = nullptr; // a child of the text, destroyed with it
    }
}

void CLoadScreen::SetProgressBar(CProgressBar* bar)
{
    // Setting the current bar again must stop here, or the code below would destroy the bar it is
    // about to keep.
    if (bar == m_progressBar)
        return;
    // Tested before the old bar is touched, so a refused bar leaves the present one in place.
    if (bar && bar->IsRegistered())
    {
        // Another owner's bar: taking it would destroy it under its owner.
        CGameLog::GetInstance().Warning(
            "Load screen \"" + CGameLog::Escape(GetName()) +
            "\": the progress bar already belongs to the entity manager; refused.");
        return;
    }
    if (m_progressBar)
    {
        m_progressBar->Detach();
        m_progressBar->Destroy();
    }
    m_progressBar = bar;
    if (bar)
    {
        if (EntityManager* manager = GetEntityManager())
            manager->AddEntity(bar);
        bar->AttachTo(this);
    }
}

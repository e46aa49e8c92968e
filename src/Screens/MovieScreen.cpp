/*
 * Counts a duration down each frame and finishes the screen when it runs out or a key is pressed.
 * Activation lets the engine suspend and notes the screen in a static pointer shared by all movie
 * screens; deactivation, or deletion while still noted, turns suspending off again.
 */
#include "Screens/MovieScreen.h"

#include "Framework/Core/Engine.h"
#include "Platform/Hge/ResourceManager.h"
#include "Screens/ScreenKeys.h"

CMovieScreen* CMovieScreen::s_suspendOwner = nullptr;

// The duration starts at 0, so a screen that gets no SetDuration finishes in its first Update.
CMovieScreen::CMovieScreen(const std::string& name)
    : CScreenEx(name), m_movieFlags(MovieEndsOnAnyKey), m_duration(0.0f)
{
    SetZ(-1.0f);
    SetOpacity(0.0f);
    SetLayer(1.0f);
    ScreenShow();
}

CMovieScreen::~CMovieScreen()
{
    // The entity manager drops a dead top without OnDeactivate: a current
    // movie screen deleted with no screen after it must not leave the game
    // suspending at every later focus loss.
    if (s_suspendOwner == this)
    {
        s_suspendOwner = nullptr;
        SetEngineDontSuspend(true);
    }
}

void CMovieScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    if (TerminatesOnAnyKey() && GetPressedKey() != 0)
        Finish();
    // With 0.05 seconds left and frames of 0.02 the rest goes 0.03, 0.01, -0.01, so the third
    // frame ends it.
    m_duration -= dt;
    if (m_duration <= 0.0f)
        Finish();
}

void CMovieScreen::OnActivate()
{
    CScreenEx::OnActivate();
    SetEngineDontSuspend(false);
    s_suspendOwner = this;
}

void CMovieScreen::OnDeactivate()
{
    CScreenEx::OnDeactivate();
    SetEngineDontSuspend(true);
    if (s_suspendOwner == this)
        s_suspendOwner = nullptr;
}

void CMovieScreen::OnShow()
{
    if (g_engine)
        g_engine->m_drawCursorSprite = false;
}

void CMovieScreen::OnFinish()
{
    Destroy();
    m_visible = false;
    UpdateVisibility();
}

void CMovieScreen::SetTerminatesOnAnyKey(bool on)
{
    if (on)
        m_movieFlags |= MovieEndsOnAnyKey;
    else
        m_movieFlags &= ~uint32_t(MovieEndsOnAnyKey);
}

void CMovieScreen::Precache(int group)
{
    // Does nothing while there is no engine or it has no resource manager.
    if (hgeResourceManager* resources = g_engine ? g_engine->GetResources() : nullptr)
        resources->Precache(group);
}

void CMovieScreen::Purge(int group)
{
    if (hgeResourceManager* resources = g_engine ? g_engine->GetResources() : nullptr)
        resources->Purge(group);
}

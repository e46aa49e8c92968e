/*
 * Drives the game on top of the engine base class. Init brings up the engine and then the window
 * rules, Run hands control to the run loop, and the loop calls back with input events and frame
 * updates. Mouse moves choose m_hoveredElement, which is where button and wheel events then start
 * their way up the responder chain. The flags in m_flags link focus, desktop size and full screen
 * mode: ForceFullscreenCheck sets them, and the mode switches rely on them. The free functions at
 * the end let HGE callbacks reach the one application through g_engine.
 */
#include "Framework/Core/Application.h"

#include "Framework/Core/InputEvent.h"
#include "Framework/Core/MousePosition.h"
#include "Framework/Core/RenderContext.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Script/Console.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Os/Cursors.h"
#include "Platform/Os/Desktop.h"
#include "Platform/Os/MessageBox.h"

namespace
{
// The cast is unchecked, so the engine behind g_engine must be a CApplication. The CEngine
// constructor sets that pointer.
CApplication* App()
{
    return static_cast<CApplication*>(g_engine);
}

std::string Text(const char* key)
{
    return StringManager::GetInstance()->GetString(key);
}
} // namespace

CApplication::CApplication()
    : m_flags(AppActive), m_desktopWidth(0), m_desktopHeight(0), m_cursorMode(CursorSystem)
{
    m_runLoop = new CRunLoop(this);
    m_iniFileName = "app.ini";
}

// This body runs before the CEngine destructor, so elements and the cursor let go of their
// resources while HGE, the entity manager and the resource manager still exist.
CApplication::~CApplication()
{
    delete g_renderContext;
    g_renderContext = nullptr;
    m_hoveredElement.Reset();
    m_cursor.Reset();
    m_runLoop.Reset();
    ReleaseChildren();
}

bool CApplication::Init()
{
    // Takes a counted HGE reference for this method alone; both ways out release it. The desktop
    // size is read early because ForceFullscreenCheck compares against it.
    HGE* hge = hgeCreate(HGE_VERSION);
    platform::os::GetDesktopSize(m_desktopWidth, m_desktopHeight);

    // The test device is not kept.
    if (!platform::audio::AdrOpenDevice("", "global=false"))
        ShowMessageBox(Text("WARNING"), Text("NO_SOUND_CARD"));

    if (!ZelvoFramework::CEngine::Init())
    {
        hge->Release();
        return false;
    }
    g_renderContext = new CRenderContext();
    // Runs before the two window callbacks below are installed, so a switch forced here does not
    // go through them.
    ForceFullscreenCheck();
    // Replaces the rate that CEngine::Init set from m_fps.
    hge->System_SetState(HGE_FPS, 0);
    hge->System_SetState(HGE_FULLSCREENCHANGEDFUNC, FullScreenChangedFunc);
    hge->System_SetState(HGE_CANSWITCHFUNC, CanSwitchToWindowedFunc);
    hge->Release();
    return true;
}

void CApplication::Run()
{
    m_hge->Random_Seed(0);
    m_runLoop->Run();
}

// DoFrame calls this after the entity and audio managers have been updated. It ignores the result;
// m_quit is what ends the loop.
bool CApplication::Update(float dt)
{
    // A console made or shown from a worker thread since the last frame.
    CConsole::ApplyPendingRequests();
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        // The held reference keeps the element alive if its own update removes it from the list.
        // The size is read again on each pass, so an element appended meanwhile is updated in the
        // same frame.
        CPointer<CElement> element = m_children[i];
        // Only root elements are tested here. CElement::Update passes the call to nested children
        // whether they are inactive or not.
        if (!element->IsInactive())
            element->Update(dt);
    }
    if (m_cursor && m_cursor->m_animation && m_cursor->m_animation->IsPlaying())
        m_cursor->m_animation->Update(dt);
    return false;
}

bool CApplication::Render()
{
    int frameId = 0;
    if (g_renderContext)
    {
        // Moving to the next id makes UpdateTransform look at clean elements again. With no
        // context the id stays 0.
        g_renderContext->NextFrame();
        frameId = g_renderContext->GetFrameId();
    }
    SortChildren();
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        CPointer<CElement> element = m_children[i];
        if (element->IsVisible())
            element->Render(frameId);
    }
    // Drawn after the elements so that it lies on top, and left out while the window has no focus.
    if (m_cursor && IsActive())
        DrawCursor(m_cursorMode, m_cursor.Get(), m_mouseX, m_mouseY);
    return false;
}

bool CApplication::FocusLost()
{
    m_flags &= ~AppActive;
    return false;
}

bool CApplication::FocusGain()
{
    m_flags |= AppActive;
    // The configured desktop mode, which follows a resolution change made meanwhile.
    platform::os::GetDesktopSize(m_desktopWidth, m_desktopHeight);
    ForceFullscreenCheck();
    return false;
}

void CApplication::ExtraHook() {}

void CApplication::DisplayMessage(std::string caption, std::string text)
{
    ShowMessageBox(caption, text);
}

void CApplication::OnFullScreenChange() {}

// The loop's own time step is unused because DoFrame reads the HGE timer. A quit requested during
// a frame stops the loop once that frame's update has finished.
void CApplication::RunLoopUpdate(CRunLoop* loop, float)
{
    DoFrame();
    if (m_quit)
        loop->Stop();
}

void CApplication::HandleEvent(CRunLoop*, CInputEvent* event)
{
    switch (event->m_kind)
    {
    case InputLeftDown:
        SendToResponderChain(*event, &CResponder::LeftMouseDown);
        break;
    case InputLeftUp:
        SendToResponderChain(*event, &CResponder::LeftMouseUp);
        break;
    case InputRightDown:
        SendToResponderChain(*event, &CResponder::RightMouseDown);
        break;
    case InputRightUp:
        SendToResponderChain(*event, &CResponder::RightMouseUp);
        break;
    case InputWheel:
        SendToResponderChain(*event, &CResponder::MouseWheel);
        break;
    case InputMouseMove:
    {
        // The position is read afresh, not taken from the event, so the hover follows where the
        // pointer is now.
        const Point mouse = GetMousePosition();
        CPointer<CElement> found = FindElementAt(this, mouse.x, mouse.y);
        // Moving within the same element sends neither leave nor enter.
        if (found.Get() != m_hoveredElement.Get())
        {
            // The local pointer keeps the old element alive through the change. MouseLeave runs
            // while m_hoveredElement is still the old element, MouseEnter when it is already the
            // new one.
            CPointer<CElement> old = m_hoveredElement;
            if (old)
                old->MouseLeave(*event);
            m_hoveredElement = found;
            if (found)
                found->MouseEnter(*event);
        }
        break;
    }
    default:
        break;
    }
}

void CApplication::SendToResponderChain(const CInputEvent& event, ResponderHandler handler)
{
    // A handler may change the hover or drop the element, and the next responder is read from it
    // afterwards, so it must stay alive until the walk ends.
    CPointer<CElement> hold = m_hoveredElement;
    // With nothing under the pointer the application itself is the first responder.
    CResponder* responder = hold ? static_cast<CResponder*>(hold.Get()) : static_cast<CResponder*>(this);
    while (responder)
    {
        // The first handler that returns true consumes the event; the responders after it don't
        // see it.
        if ((responder->*handler)(event))
            return;
        responder = responder->GetNextResponder();
    }
}

bool CApplication::IsFullScreen()
{
    return !m_hge->System_GetState(HGE_WINDOWED);
}

void CApplication::SetFullScreen(bool fullScreen)
{
    if (fullScreen == IsFullScreen())
        return;
    // Going to full screen is not restricted. Going to a window depends on the flag from the last
    // ForceFullscreenCheck; if it is set, the user gets a message and the mode stays.
    if (fullScreen || !IsWindowTooLarge())
        m_hge->System_SetState(HGE_WINDOWED, !fullScreen);
    else
        DisplayMessage(Text("WARNING"), Text("CANNOT_SWITCH_WINDOWED"));
}

void CApplication::ForceFullscreenCheck()
{
    // The message box below can take the focus and give it back, which leads here again through
    // FocusGain. The flag stops a second box.
    if (m_flags & AppForcingFullscreen)
        return;
    // One side is enough, and equal counts as too large: a 1024x768 game on a 1280x768 desktop
    // fails on height, since 768 >= 768.
    const bool tooLarge = m_screenWidth >= static_cast<float>(m_desktopWidth) ||
                          m_screenHeight >= static_cast<float>(m_desktopHeight);
    if (tooLarge)
        m_flags |= AppWindowTooLarge;
    else
        m_flags &= ~AppWindowTooLarge;
    // The flag above is refreshed even when already in full screen, because CanSwitchToWindowed
    // needs it there.
    if (!tooLarge || IsFullScreen())
        return;
    m_flags |= AppForcingFullscreen;
    ShowMessageBox(Text("WARNING"), Text("FORCING_FULLSCREEN"));
    SetFullScreen(true);
    m_flags &= ~AppForcingFullscreen;
}

// HGE asks this before a mode switch. It refuses only the way out of full screen, so a windowed
// game can still go to full screen.
bool CApplication::CanSwitchToWindowed()
{
    if (IsFullScreen() && IsWindowTooLarge())
    {
        DisplayMessage(Text("WARNING"), Text("CANNOT_SWITCH_WINDOWED"));
        return false;
    }
    return true;
}

void CApplication::Minimize()
{
    HGE* hge = hgeCreate(HGE_VERSION);
    platform::os::MinimizeWindow(hge->System_GetState(HGE_HWND));
    hge->Release();
}

// The cursor's own handle is used in CursorCustomSystem mode only. Other modes, no current cursor
// or a null handle give the arrow.
HCURSOR CApplication::WindowCursorFor(ECursorDisplayMode mode) const
{
    if (mode == CursorCustomSystem && m_cursor && m_cursor->m_systemCursor)
        return m_cursor->m_systemCursor;
    return platform::os::LoadSystemCursor(platform::os::IDC_ARROW);
}

void CApplication::SetCurrentCursor(CCursor* cursor)
{
    // The same object is ignored even if its system cursor was changed meanwhile; such a change
    // shows at the next change of cursor or mode.
    if (cursor == m_cursor.Get())
        return;
    m_cursor = cursor;
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->SetWindowCursor(WindowCursorFor(m_cursorMode));
    hge->Release();
    ResetMousePosition();
}

void CApplication::SetCursorMode(ECursorDisplayMode mode)
{
    if (mode == m_cursorMode)
        return;
    m_cursorMode = mode;
    HGE* hge = hgeCreate(HGE_VERSION);
    switch (mode)
    {
    case CursorHidden:
        hge->System_SetState(HGE_HIDEMOUSE, true);
        hge->SetWindowCursor(nullptr);
        break;
    // The system pointer is hidden because Render draws the animated image in its place.
    case CursorImage:
        hge->System_SetState(HGE_HIDEMOUSE, true);
        break;
    case CursorSystem:
    case CursorSystemWithImage:
    case CursorCustomSystem:
        hge->System_SetState(HGE_HIDEMOUSE, false);
        hge->SetWindowCursor(WindowCursorFor(mode));
        break;
    default:
        break;
    }
    hge->Release();
    ResetMousePosition();
}

void CApplication::ResetMousePosition()
{
    // Setting the pointer to where it is makes the window show the new cursor at once.
    const Point mouse = GetMousePosition();
    SetMousePosition(mouse.x, mouse.y);
}

// A free function, since HGE takes a plain function pointer with no object.
bool CanSwitchToWindowedFunc()
{
    return App()->CanSwitchToWindowed();
}

bool FullScreenChangedFunc()
{
    App()->OnFullScreenChange();
    return false;
}

void ShowMessageBox(const std::string& caption, const std::string& text)
{
    // Takes its own reference because Init can show a box before CEngine::Init has set m_hge.
    HGE* hge = hgeCreate(HGE_VERSION);
    platform::os::ShowMessageBox(hge->System_GetState(HGE_HWND), caption, text,
                                 platform::os::MB_ICON_WARNING);
    hge->Release();
}

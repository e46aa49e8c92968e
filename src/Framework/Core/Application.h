#pragma once
// The running application: starts the engine, owns the run loop and the root
// list of the element tree, routes input, follows focus, keeps the cursor and
// decides when the window must be full screen.
#include <string>

#include "Framework/Core/Cursor.h"
#include "Framework/Core/Element.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Core/Responder.h"
#include "Framework/Core/RunLoop.h"
#include "Framework/Core/RunLoopDelegate.h"
#include "Framework/Core/TreeRoot.h"

class CApplication : public ZelvoFramework::CEngine,
                     public CRunLoopDelegate,
                     public CResponder,
                     public CTreeRoot<CElement>,
                     public virtual CRefCounter
{
  public:
    enum EAppFlags
    {
        AppWindowTooLarge = 1 << 0,
        AppForcingFullscreen = 1 << 1,
        AppActive = 1 << 2,
    };

    CApplication();
    ~CApplication() override;

    // Slots 0-4 overridden; 6-9 added.
    bool Update(float dt) override;
    bool Render() override;
    bool FocusLost() override;
    bool FocusGain() override;
    virtual bool Init();
    virtual void ExtraHook();
    virtual void DisplayMessage(std::string caption, std::string text);
    virtual void OnFullScreenChange();

    // Run-loop delegate.
    void HandleEvent(CRunLoop* loop, CInputEvent* event) override;
    void RunLoopUpdate(CRunLoop* loop, float dt) override;

    void Run();
    bool IsFullScreen();
    void SetFullScreen(bool fullScreen);
    void ForceFullscreenCheck();
    bool CanSwitchToWindowed();
    void Minimize();
    bool IsWindowTooLarge() const { return (m_flags & AppWindowTooLarge) != 0; }
    bool IsActive() const { return (m_flags & AppActive) != 0; }

    CCursor* GetCurrentCursor() const { return m_cursor.Get(); }
    void SetCurrentCursor(CCursor* cursor);
    ECursorDisplayMode GetCursorMode() const { return m_cursorMode; }
    void SetCursorMode(ECursorDisplayMode mode);

    CRunLoop* GetRunLoop() const { return m_runLoop.Get(); }
    CElement* GetHoveredElement() const { return m_hoveredElement.Get(); }

    unsigned m_flags;
    int m_desktopWidth, m_desktopHeight;
    CPointer<CRunLoop> m_runLoop;
    CPointer<CCursor> m_cursor;
    ECursorDisplayMode m_cursorMode;
    CPointer<CElement> m_hoveredElement;

  protected:
    typedef bool (CResponder::*ResponderHandler)(const CInputEvent&);
    void SendToResponderChain(const CInputEvent& event, ResponderHandler handler);

  private:
    void ResetMousePosition();
    HCURSOR WindowCursorFor(ECursorDisplayMode mode) const;
};

bool CanSwitchToWindowedFunc();
bool FullScreenChangedFunc();
// A message box owned by the game window, with the warning icon and OK.
void ShowMessageBox(const std::string& caption, const std::string& text);

#pragma once
// A receiver of input events. A handler returns true when it consumed the event;
// otherwise the dispatcher passes the event on to the next responder.
class CInputEvent;

class CResponder
{
  public:
    CResponder();
    virtual ~CResponder();

    virtual bool HandleInput(const CInputEvent& event);
    virtual bool LeftMouseDown(const CInputEvent& event);
    virtual bool LeftMouseUp(const CInputEvent& event);
    virtual bool RightMouseDown(const CInputEvent& event);
    virtual bool RightMouseUp(const CInputEvent& event);
    virtual bool MouseMove(const CInputEvent& event);
    virtual bool MouseEnter(const CInputEvent& event);
    virtual bool MouseLeave(const CInputEvent& event);
    virtual bool MouseWheel(const CInputEvent& event);
    virtual bool KeyDown(const CInputEvent& event);
    virtual bool KeyUp(const CInputEvent& event);
    virtual bool AcceptsFocus();
    virtual bool ResignsFocus();

    // Not owned.
    CResponder* GetNextResponder() const { return m_nextResponder; }
    void SetNextResponder(CResponder* next) { m_nextResponder = next; }

  protected:
    CResponder* m_nextResponder;
};

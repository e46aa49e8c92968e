#pragma once

class CRunLoop;
class CInputEvent;

// Serves a run loop: one update per frame and every input event of the frame.
class CRunLoopDelegate
{
  public:
    virtual ~CRunLoopDelegate() {}
    virtual void HandleEvent(CRunLoop* loop, CInputEvent* event) {}
    virtual void RunLoopWillStart(CRunLoop* loop) {}
    virtual void RunLoopDidStop(CRunLoop* loop) {}
    virtual void RunLoopUpdate(CRunLoop* loop, float dt) {}
};

#pragma once
// Drives the engine's frame loop for a delegate. Loops nest: the frame
// function always serves the loop on top of g_runLoopStack.
#include <deque>

#include "Framework/Core/RefCounter.h"

class CRunLoopDelegate;

class CRunLoop : public CRefCounter
{
  public:
    enum
    {
        RUNNING = 1 << 0,
        STOP_REQUESTED = 1 << 1,
    };

    explicit CRunLoop(CRunLoopDelegate* delegate = nullptr) : m_flags(0), m_delegate(delegate) {}

    void Run();
    void Stop() { m_flags |= STOP_REQUESTED; }
    bool IsRunning() const { return (m_flags & RUNNING) != 0; }
    bool IsStopRequested() const { return (m_flags & STOP_REQUESTED) != 0; }
    CRunLoopDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(CRunLoopDelegate* delegate) { m_delegate = delegate; }

    unsigned m_flags;
    CRunLoopDelegate* m_delegate;
};

extern std::deque<CRunLoop*> g_runLoopStack;

bool RunLoopFrameFunc();
bool RunLoopFrame(CRunLoop* loop);

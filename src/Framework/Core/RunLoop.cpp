/*
 * Runs nested frame loops on one engine callback. Run pushes the loop on g_runLoopStack and starts
 * the engine, which calls RunLoopFrameFunc once per frame. That serves the top loop: its delegate
 * gets an update, then the queued input converted to CInputEvent. A true return from the frame
 * function ends the engine's loop.
 */
#include "Framework/Core/RunLoop.h"

#include <new>

#include "Framework/Core/Engine.h"
#include "Framework/Core/InputEvent.h"
#include "Framework/Core/RunLoopDelegate.h"
#include "Platform/Engine/HGE.h"

std::deque<CRunLoop*> g_runLoopStack;

CInputEvent::CInputEvent(const hgeInputEvent& event)
    : m_x(event.x), m_y(event.y), m_kind(KindOf(event)), m_wheel(event.wheel)
{
}

// A button other than left or right gives InputNone, and such an event still reaches the delegate.
EInputEventKind CInputEvent::KindOf(const hgeInputEvent& event)
{
    switch (event.type)
    {
    case INPUT_KEYDOWN:
        return InputKeyDown;
    case INPUT_KEYUP:
        return InputKeyUp;
    case INPUT_MBUTTONDOWN:
        return event.key == HGEK_LBUTTON   ? InputLeftDown
               : event.key == HGEK_RBUTTON ? InputRightDown
                                           : InputNone;
    case INPUT_MBUTTONUP:
        return event.key == HGEK_LBUTTON ? InputLeftUp : event.key == HGEK_RBUTTON ? InputRightUp : InputNone;
    case INPUT_MOUSEMOVE:
        return InputMouseMove;
    case INPUT_MOUSEWHEEL:
        return InputWheel;
    default:
        return InputNone;
    }
}

void CRunLoop::Run()
{
    if (m_delegate)
        m_delegate->RunLoopWillStart(this);
    ++m_refCount; // the stack's reference, given back without deleting
    g_runLoopStack.push_back(this);
    m_flags |= RUNNING;
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_FRAMEFUNC, RunLoopFrameFunc);
    hge->System_Start();
    hge->Release();
    --m_refCount;
}

bool RunLoopFrameFunc()
{
    // With no loop left to serve, true tells the engine to stop.
    if (g_runLoopStack.empty())
        return true;
    try
    {
        return RunLoopFrame(g_runLoopStack.back());
    }
    catch (const std::bad_alloc&)
    {
        LogFrameOutOfMemory();
        throw; // the engine's frame loop drops the frame
    }
}

bool RunLoopFrame(CRunLoop* loop)
{
    // Stop just sets a flag, so a stop requested during an update still lets that frame's input
    // through; the loop ends here on the next frame.
    if (loop->m_flags & CRunLoop::STOP_REQUESTED)
    {
        if (!g_runLoopStack.empty())
            g_runLoopStack.pop_back();
        // Cleared before the delegate hears of the stop, so IsRunning is already false inside
        // RunLoopDidStop.
        loop->m_flags &= ~(CRunLoop::RUNNING | CRunLoop::STOP_REQUESTED);
        if (loop->m_delegate)
            loop->m_delegate->RunLoopDidStop(loop);
        return true;
    }
    HGE* hge = hgeCreate(HGE_VERSION);
    const float dt = hge->Timer_GetDelta();
    if (loop->m_delegate)
        loop->m_delegate->RunLoopUpdate(loop, dt);
    hgeInputEvent engineEvent;
    while (hge->Input_GetEvent(&engineEvent))
    {
        // Tested per event because a handler may change the delegate; without one the queue is
        // still drained.
        if (loop->m_delegate)
        {
            CInputEvent event(engineEvent);
            loop->m_delegate->HandleEvent(loop, &event);
        }
    }
    hge->Release();
    return false;
}

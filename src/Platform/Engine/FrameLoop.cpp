#include "Platform/Engine/FrameLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <new>

namespace platform
{
namespace engine
{
namespace
{
const double kSuspendedWait = 0.1; // seconds between wake-ups while suspended
} // namespace

bool CFrameLoop::Start()
{
    if (++m_depth == 1)
        m_host.OnOutermostBegin();
    const bool result = RunTurns();
    if (--m_depth <= 0)
    {
        m_depth = 0;
        m_exitAll = false;
        m_host.OnOutermostEnd();
    }
    return result;
}

bool CFrameLoop::RunTurns()
{
    for (;;)
    {
        if (m_exitAll || !m_host.LoopMayRun())
            return true;
        if (m_driver)
            m_driver->OnTurn();
        m_clock->OnLoopTurn();
        m_host.PumpLoopEvents();
        if (m_exitAll || !m_host.LoopMayRun())
            return true;

        if (!m_host.RunsFrames())
        {
            // Suspended: no frames, no renders; the time spent here is not a frame's.
            WaitForEvents(kSuspendedWait);
            m_lastFrameTime = Now();
            continue;
        }

        const double frameStart = Now();
        m_dt = m_lastFrameTime < 0 ? 0.0f : float(std::max(0.0, frameStart - m_lastFrameTime));
        m_lastFrameTime = frameStart;
        CountFps(frameStart);

        hgeCallback frame = m_host.FrameFunc(); // read afresh: the game swaps it
        if (!frame)
            return false;
        ++m_framesRun;
        bool ended = false;
        bool dropped = false;
        try
        {
            ended = frame();
        }
        catch (const std::bad_alloc&)
        {
            dropped = true;
            FrameOutOfMemory();
        }
        if (ended)
        {
            m_host.EndInputFrame();
            return true;
        }
        if (!m_host.LoopMayRun())
            return true;
        if (hgeCallback render = m_host.RenderFunc())
        {
            try
            {
                render();
                if (!dropped)
                    m_framesOutOfMemory = 0;
            }
            catch (const std::bad_alloc&)
            {
                FrameOutOfMemory();
            }
        }
        m_host.EndInputFrame();
        if (m_driver && m_driver->EndsAfterFrame(m_framesRun))
        {
            m_exitAll = true;
            return true;
        }
        m_host.CheckDeadline();
        Pace(frameStart);
    }
}

void CFrameLoop::Pace(double frameStart)
{
    const int fps = m_host.TargetFps();
    if (fps <= 0)
        return;
    const double target = frameStart + 1.0 / fps;
    for (;;)
    {
        m_host.CheckDeadline();
        const double now = Now();
        if (now >= target)
            return;
        m_clock->Sleep(std::min(target - now, 0.001));
    }
}

void CFrameLoop::WaitForEvents(double seconds)
{
    if (m_clock->IsReal())
        SDL_WaitEventTimeout(nullptr, int(seconds * 1000));
    // A manual clock only moves when the test moves it.
}

void CFrameLoop::CountFps(double now)
{
    ++m_fpsFrames;
    if (now - m_fpsWindowStart >= 1.0)
    {
        m_fpsValue = int(m_fpsFrames / (now - m_fpsWindowStart) + 0.5);
        m_fpsFrames = 0;
        m_fpsWindowStart = now;
    }
}

void CFrameLoop::RequestExit()
{
    hgeCallback exitFunc = m_host.ExitFunc();
    if (!exitFunc || exitFunc())
        m_exitAll = true;
}

void CFrameLoop::FrameOutOfMemory()
{
    // The frame is dropped and the game goes on; memory that stays exhausted
    // closes it the normal way, which saves what the game saves on exit.
    ++m_framesOutOfMemory;
    try
    {
        m_host.LogLine("Out of memory: the frame was dropped");
        if (m_framesOutOfMemory == kMaxFramesOutOfMemory)
        {
            m_host.LogLine("Out of memory in every frame: closing");
            // The exit function saves; the game cannot stop by itself when
            // every frame fails, so every loop ends here.
            if (hgeCallback exitFunc = m_host.ExitFunc())
                exitFunc();
            m_exitAll = true;
        }
    }
    catch (const std::bad_alloc&)
    {
    }
}

void CFrameLoop::RestartTimer()
{
    m_timeBase = Now();
    m_lastFrameTime = -1;
    m_dt = 0;
    m_fpsWindowStart = m_timeBase;
    m_fpsFrames = m_fpsValue = 0;
}

void CFrameLoop::Reset()
{
    m_depth = 0;
    m_exitAll = false;
    RestartTimer();
}
} // namespace engine
} // namespace platform

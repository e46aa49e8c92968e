#pragma once
// The engine's frame loop: the nested System_Start levels, one turn after the
// other (events, then a frame and a render, or a wait while suspended), the frame
// time and the frames-per-second count, the pacing to the fps setting, the exit
// requests that end every level, and the clock all of it reads.
#include "Platform/Engine/Clock.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Engine/LoopDriver.h"
#include "Platform/Engine/SteadyClock.h"

namespace platform
{
namespace engine
{
class CFrameLoop
{
  public:
    // What the loop asks of the engine around it.
    class CHost
    {
      public:
        virtual bool LoopMayRun() = 0;     // alive and started
        virtual void PumpLoopEvents() = 0; // the window's and the signals' events
        virtual bool RunsFrames() = 0;     // false: suspended
        virtual hgeCallback FrameFunc() = 0;
        virtual hgeCallback RenderFunc() = 0;
        virtual hgeCallback ExitFunc() = 0;
        virtual int TargetFps() = 0; // <= 0: unpaced
        virtual void EndInputFrame() = 0;
        virtual void CheckDeadline() = 0; // the delayed window-mode return
        virtual void LogLine(const char* line) = 0;
        virtual void OnOutermostBegin() = 0;
        virtual void OnOutermostEnd() = 0;

      protected:
        ~CHost() = default;
    };

    explicit CFrameLoop(CHost& host) : m_host(host), m_clock(&m_steadyClock) {}

    // One System_Start level: turns until the frame function ends it or an exit.
    bool Start();
    // No exit function, or one that agrees: every level returns.
    void RequestExit();
    // The game closes the normal way after too many frames in a row ran out of memory.
    void FrameOutOfMemory();

    // The timer restarts: no frame yet, no fps.
    void RestartTimer();
    // A fresh engine: no level running, no exit pending, the timer restarted.
    void Reset();

    double Now() { return m_clock->Now(); }
    float Time() { return float(Now() - m_timeBase); }
    float Delta() const { return m_dt; }
    int Fps() const { return m_fpsValue; }
    int Depth() const { return m_depth; }

    // The seams (null: the steady clock, no driver).
    void SetClock(CClock* clock) { m_clock = clock ? clock : &m_steadyClock; }
    CClock& Clock() { return *m_clock; }
    void SetDriver(CLoopDriver* driver) { m_driver = driver; }
    long FramesRun() const { return m_framesRun; }

  private:
    bool RunTurns();
    void Pace(double frameStart);
    void WaitForEvents(double seconds);
    void CountFps(double now);

    static const int kMaxFramesOutOfMemory = 100; // in a row, then the game closes

    CHost& m_host;
    CSteadyClock m_steadyClock;
    CClock* m_clock;
    double m_timeBase = 0;
    double m_lastFrameTime = -1; // <0: no frame yet
    float m_dt = 0;
    double m_fpsWindowStart = 0;
    int m_fpsFrames = 0, m_fpsValue = 0;
    int m_depth = 0;
    bool m_exitAll = false;
    int m_framesOutOfMemory = 0;
    long m_framesRun = 0;
    CLoopDriver* m_driver = nullptr;
};
} // namespace engine
} // namespace platform

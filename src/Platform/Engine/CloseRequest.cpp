/*
 * Collects close requests from signals and from the window into two atomic flags that
 * IsCloseRequested reports. The signal flag stays up until TakeSignalClose swaps it out; the
 * window flag is dropped by CloseHandled or RemoveCloseWatch. InstallCloseWatch must run first, as
 * it names the thread that may look into SDL's event queue.
 */
#include "Platform/Engine/CloseRequest.h"

#include <SDL2/SDL.h>
#include <signal.h>

#include <atomic>
#include <chrono>

namespace platform
{
namespace engine
{
namespace
{
const int kSignals[] = {SIGTERM, SIGINT};
const auto kWindowLookInterval = std::chrono::milliseconds(50);

std::atomic<bool> s_signalClose{false}; // lock-free: written by the handler
std::atomic<bool> s_windowClose{false};
std::atomic<bool> s_watching{false};
std::atomic<std::thread::id> s_engineThread{std::thread::id()};
struct sigaction s_previous[2];
bool s_installed = false;
std::chrono::steady_clock::time_point s_lastLook;

void OnCloseSignal(int)
{
    s_signalClose.store(true);
}

// A close event waiting in the queue, read without taking anything out.
bool CloseEventWaiting()
{
    // Peeking does not gather new events from the system, so they are pumped into the queue first.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0)
        return true;
    SDL_Event events[64];
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE)
            return true;
    return false;
}
} // namespace

void InstallCloseWatch(std::thread::id engineThread)
{
    s_engineThread = engineThread;
    // Installing twice would save our own handler as the previous one, and RemoveCloseWatch could
    // then not restore the earlier handlers.
    if (!s_installed)
    {
        struct sigaction action = {};
        action.sa_handler = &OnCloseSignal;
        action.sa_flags = SA_RESTART; // reads and waits elsewhere go on
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i)
            sigaction(kSignals[i], &action, &s_previous[i]);
        s_installed = true;
    }
    s_lastLook = std::chrono::steady_clock::time_point();
    s_watching = true;
}

void RemoveCloseWatch()
{
    s_watching = false;
    if (s_installed)
    {
        for (int i = 0; i < 2; ++i)
            sigaction(kSignals[i], &s_previous[i], nullptr);
        s_installed = false;
    }
    s_windowClose = false;
}

bool TakeSignalClose()
{
    return s_signalClose.exchange(false);
}

void CloseHandled()
{
    s_windowClose = false;
}

bool IsCloseRequested()
{
    if (s_signalClose.load() || s_windowClose.load())
        return true;
    // Pumping SDL events belongs to the window's thread; other threads get just the flags. This
    // also keeps s_lastLook, which is not atomic, out of their reach.
    if (!s_watching.load() || std::this_thread::get_id() != s_engineThread.load())
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - s_lastLook < kWindowLookInterval)
        return false;
    s_lastLook = now;
    if (CloseEventWaiting())
        s_windowClose = true;
    return s_windowClose.load();
}
} // namespace engine
} // namespace platform

#pragma once
// Requests to close the game that must reach a script running on the engine's
// thread: SIGTERM and SIGINT, and the window's close button. Between two frames
// the frame loop handles them; while a script runs, the script manager's hook
// asks IsCloseRequested and stops the script.
#include <thread>

namespace platform
{
namespace engine
{
// SIGTERM and SIGINT become a close request (the handler only raises a flag).
// The thread given is the one that runs the engine and owns the window.
void InstallCloseWatch(std::thread::id engineThread);
// Back to the handlers that were there before; no more looks at the window.
void RemoveCloseWatch();

// A close by signal not yet taken; true once per request.
bool TakeSignalClose();
// The frame loop handled a close (a signal taken, the window's close event read).
void CloseHandled();

// Whether a close is waiting that the frame loop has not handled yet. On the
// engine's thread it also looks, at most every 50 ms, for a close waiting in
// the window's event queue (the queue itself is left as it is). Any thread.
bool IsCloseRequested();
} // namespace engine
} // namespace platform

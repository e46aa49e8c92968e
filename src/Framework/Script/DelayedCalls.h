#pragma once
// Script calls made later: a global function called by name, or a chunk of
// script text run, as a one-shot action on a timer. The name or text is
// looked up only when the action fires, and its errors are reported then.
#include <functional>
#include <string>

class Timer;

// Where the timers that a nil timer argument means come from: the current
// screen's and the game manager's. Unset (or returning null) means none.
// Each setter returns the provider it replaced.
typedef std::function<Timer*()> TimerProvider;
TimerProvider SetCurrentScreenTimerProvider(TimerProvider provider);
TimerProvider SetGameTimerProvider(TimerProvider provider);

// Script "Timer"(name, delay, timer or nil): CallFunction(name) after delay.
// A null timer means the current screen's; with no current screen this
// throws std::runtime_error (a script error) and schedules nothing.
void DelayScriptFunctionCall(const std::string& name, float delay, Timer* timer);
// Script "TimerDoString"(text, delay, timer or nil): DoString(text) after delay.
void DelayScriptDoString(const std::string& text, float delay, Timer* timer);
// Script "GTimerDoString"(text, delay): DoString(text) on the game manager's
// timer; throws std::runtime_error when there is none.
void DelayGlobalScriptDoString(const std::string& text, float delay);

// Declares "Timer", "TimerDoString" and "GTimerDoString" (the global "Timer"
// then is this function, not the class). Part of the game manager's global
// script API, not a start-up registration.
bool RegisterDelayedCallsBinding();

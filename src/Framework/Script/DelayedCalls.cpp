/*
 * Puts script calls on a timer to run once after a delay. Two replaceable providers supply the
 * timers: one for the current screen, used when the caller gives no timer, and one for the whole
 * game. The provider is asked when the call is scheduled, so a later change of screen does not
 * move a waiting call. If no timer can be found, a runtime_error is thrown and nothing is
 * scheduled.
 */
#include "Framework/Script/DelayedCalls.h"

#include <stdexcept>

#include "Base/Timer/Timer.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// Made on first use, so a provider can be set even while other static objects are still being
// built.
TimerProvider& CurrentScreenTimerProvider()
{
    static TimerProvider provider;
    return provider;
}

TimerProvider& GameTimerProvider()
{
    static TimerProvider provider;
    return provider;
}

Timer* ScreenTimerOr(Timer* timer, const char* function)
{
    if (timer)
        return timer;
    TimerProvider& provider = CurrentScreenTimerProvider();
    Timer* screenTimer = provider ? provider() : nullptr;
    if (!screenTimer)
        throw std::runtime_error(std::string(function) + ": no timer given and no current screen");
    return screenTimer;
}

// One run, not repeating, interval 0.
void AddOneShot(Timer* timer, const IAction::Callback& callback, float delay, const std::string& label)
{
    timer->Add(callback, delay, label, false, 0.0f, -1.0f);
}
} // namespace

TimerProvider SetCurrentScreenTimerProvider(TimerProvider provider)
{
    // The previous provider goes back to the caller, who can set it again later.
    TimerProvider old = std::move(CurrentScreenTimerProvider());
    CurrentScreenTimerProvider() = std::move(provider);
    return old;
}

TimerProvider SetGameTimerProvider(TimerProvider provider)
{
    TimerProvider old = std::move(GameTimerProvider());
    GameTimerProvider() = std::move(provider);
    return old;
}

void DelayScriptFunctionCall(const std::string& name, float delay, Timer* timer)
{
    Timer* target = ScreenTimerOr(timer, "Timer");
    CScriptManager* manager = CScriptManager::GetInstance();
    // The name is captured by value, since the caller's string may be gone when the timer fires.
    AddOneShot(
        target, [manager, name] { manager->CallFunction(name); }, delay, TIMER_LABEL);
}

void DelayScriptDoString(const std::string& text, float delay, Timer* timer)
{
    Timer* target = ScreenTimerOr(timer, "TimerDoString");
    CScriptManager* manager = CScriptManager::GetInstance();
    AddOneShot(
        target, [manager, text] { manager->DoString(text); }, delay, TIMER_LABEL);
}

void DelayGlobalScriptDoString(const std::string& text, float delay)
{
    TimerProvider& provider = GameTimerProvider();
    Timer* target = provider ? provider() : nullptr;
    if (!target)
        throw std::runtime_error("GTimerDoString: there is no game timer");
    CScriptManager* manager = CScriptManager::GetInstance();
    AddOneShot(
        target, [manager, text] { manager->DoString(text); }, delay, TIMER_LABEL);
}

#pragma once
// Holds timed actions and updates them once per frame. Owners keep a Timer as
// a value member and call Update with the frame time; Update itself ignores
// m_hold, owners that honour it skip the call while it is set.
#include <cstddef>
#include <list>
#include <mutex>
#include <string>

#include "Base/Timer/Action.h"
#include "Base/Timer/RefCounted.h"

class Timer
{
  public:
    Timer();
    // Not copyable: every action's on-finished callback refers to its timer.
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    // Appends a new Action; a duration of exactly -1 asks for a single run.
    // The timer keeps the action until it finishes or the timer is cleared.
    IAction* Add(const IAction::Callback& callback, float delay, const std::string& label, bool repeat,
                 float interval, float duration);
    // One pass over the actions present when it starts, oldest first.
    void Update(float dt);
    // Drops every action without running its callback.
    void Clear();

    void SetHold(bool hold) { m_hold = hold; }
    bool IsHeld() const { return m_hold; }
    std::size_t GetActionCount() const;
    bool IsEmpty() const;

  private:
    void Erase(const IAction* action);

    // Holders, so that a pass in progress keeps a finished action alive.
    std::list<RefCountedHolder> m_actions;
    bool m_hold;
    // A preload on the worker thread adds actions while the main thread
    // updates: the list is guarded, never while an action runs or is freed.
    mutable std::mutex m_mutex;
};

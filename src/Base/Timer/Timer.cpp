#include "Base/Timer/Timer.h"

#include <utility>

#include <boost/container/small_vector.hpp>

Timer::Timer() : m_hold(false) {}

Timer::~Timer()
{
    Clear();
}

IAction* Timer::Add(const IAction::Callback& callback, float delay, const std::string& label, bool repeat,
                    float interval, float duration)
{
    if (duration == -1.0f)
        duration = 0.0f;
    Action* action = new Action(callback, delay, label, repeat, interval, duration);
    RefCountedHolder holder(action); // frees the action should the append throw
    action->SetOnFinished([this, action]() { Erase(action); });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_actions.push_back(std::move(holder));
    return action;
}

void Timer::Update(float dt)
{
    boost::container::small_vector<RefCountedHolder, 16> pass;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_actions.empty())
            return;
        pass.assign(m_actions.begin(), m_actions.end());
    }
    // The pass works on its own references: callbacks may add, finish, clear
    // or even destroy this timer, so nothing of *this is used below.
    for (const RefCountedHolder& holder : pass)
        holder.GetAs<IAction>()->Update(dt);
}

void Timer::Clear()
{
    for (;;)
    {
        RefCountedHolder first;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_actions.empty())
                return;
            first = m_actions.front();
        }
        first.GetAs<IAction>()->Finish();
        // An action whose on-finished callback was taken elsewhere would
        // otherwise stay first for ever.
        std::list<RefCountedHolder> gone; // freed after the lock is let go
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_actions.empty() && m_actions.front() == first)
            gone.splice(gone.end(), m_actions, m_actions.begin());
    }
}

void Timer::Erase(const IAction* action)
{
    // Freed outside the lock: an action's callback may let go of script values.
    std::list<RefCountedHolder> gone;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it)
    {
        if (it->Get() == action)
        {
            gone.splice(gone.end(), m_actions, it);
            return;
        }
    }
}

std::size_t Timer::GetActionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_actions.size();
}

bool Timer::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_actions.empty();
}

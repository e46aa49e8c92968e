#include "Base/Timer/Timer.h"

#include <utility>

#include <boost/container/small_vector.hpp>

Timer::Timer() : m_hold(false) {}

Timer::~Timer()
{
    Clear();
}

IAction* Timer::Add(const IAction::Callback& callback, float delay, const std::string& label,
                    bool repeat, float interval, float duration)
{
    if (duration == -1.0f)
        duration = 0.0f;
    Action* action = new Action(callback, delay, label, repeat, interval, duration);
    RefCountedHolder holder(action); // frees the action should the append throw
    m_actions.push_back(std::move(holder));
    action->SetOnFinished([this, action]() { Erase(action); });
    return action;
}

void Timer::Update(float dt)
{
    if (m_actions.empty())
        return;
    // The pass works on its own references: callbacks may add, finish, clear
    // or even destroy this timer, so nothing of *this is used below.
    boost::container::small_vector<RefCountedHolder, 16> pass(m_actions.begin(), m_actions.end());
    for (const RefCountedHolder& holder : pass)
        holder.GetAs<IAction>()->Update(dt);
}

void Timer::Clear()
{
    while (!m_actions.empty())
    {
        RefCountedHolder first = m_actions.front();
        first.GetAs<IAction>()->Finish();
        // An action whose on-finished callback was taken elsewhere would
        // otherwise stay first for ever.
        if (!m_actions.empty() && m_actions.front() == first)
            m_actions.pop_front();
    }
}

void Timer::Erase(const IAction* action)
{
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it)
    {
        if (it->Get() == action)
        {
            m_actions.erase(it);
            return;
        }
    }
}

#include "Base/Timer/Action.h"

#include <cmath>

std::string MakeActionLabel(const char* file, int line, const char* function)
{
    std::string label(file ? file : "");
    label += '(';
    label += std::to_string(line);
    label += ") ";
    label += function ? function : "";
    label += ": ";
    return label;
}

IAction::IAction(float delay, const std::string& label, bool repeat, float interval, float duration)
    : m_delay(delay), m_repeat(repeat), m_interval(interval, interval), m_duration(duration), m_label(label)
{
}

IAction::~IAction() {}

void IAction::Update(float dt)
{
    if (m_delay > 0.0f)
    {
        m_delay -= dt;
        return;
    }
    if (Step(dt))
        return;
    if (!m_repeat)
    {
        Finish();
        return;
    }
    if (m_interval.first > 0.0f)
    {
        m_interval.first -= dt;
    }
    else if (m_interval.first == 0.0f)
    {
        Reset();
    }
    else
    {
        // The overshoot becomes a (non-positive) delay and the duration
        // starts again from 0, so the next update steps once.
        m_delay = m_interval.first;
        m_interval.first = 0.0f;
        if (m_duration < 0.0f)
            m_duration = 0.0f;
        Reset();
    }
}

bool IAction::Step(float dt)
{
    if (m_duration == kForever)
        return true;
    if (m_duration < 0.0f)
        return false;
    // A step at a remaining duration of 0 is the last one, also in a frame
    // of 0 s (the engine's first), which would otherwise leave it at 0.
    const bool last = m_duration == 0.0f;
    m_duration -= dt;
    if (last && !(m_duration < 0.0f))
        m_duration = std::nextafter(0.0f, -1.0f);
    return true;
}

void IAction::Reset()
{
    m_interval.first = m_interval.second;
}

void IAction::Finish()
{
    // The callback usually erases this action from its timer, which may free
    // it: run a local copy and leave the members alone afterwards.
    Callback onFinished(std::move(m_onFinished));
    m_onFinished.clear();
    if (onFinished)
        onFinished();
}

Action::Action(const Callback& callback, float delay, const std::string& label, bool repeat, float interval,
               float duration)
    : IAction(delay, label, repeat, interval, duration), m_callback(callback)
{
}

bool Action::Step(float dt)
{
    if (!IAction::Step(dt))
        return false;
    if (m_callback)
        m_callback();
    return true;
}

#pragma once
// Timed actions held by a Timer: wait out a delay, step for a duration, then
// finish or, when repeating, wait an interval and step again.
#include <string>
#include <utility>

#include <boost/function.hpp>

#include "Base/Timer/RefCounted.h"

// Describes the code that creates a timed action: "file(line) signature: ".
// __FILE__ is relative to the source tree when the build maps the prefix.
std::string MakeActionLabel(const char* file, int line, const char* function);
#define TIMER_LABEL MakeActionLabel(__FILE__, __LINE__, __PRETTY_FUNCTION__)

class IAction : public RefCounted
{
  public:
    typedef boost::function<void()> Callback;

    // A duration that never runs out.
    static constexpr float kForever = -8.0f;

    IAction(float delay, const std::string& label, bool repeat, float interval, float duration);
    IAction(const IAction&) = delete;
    IAction& operator=(const IAction&) = delete;
    ~IAction() override;

    // Called once per timer pass: delay, then step, then finish or repeat.
    virtual void Update(float dt);
    // True while the duration has not run out; uses up dt of it.
    virtual bool Step(float dt);
    // Restarts the interval countdown.
    virtual void Reset();

    // Runs and forgets the on-finished callback. That callback may free this
    // action, so nothing of it is touched afterwards.
    void Finish();

    void SetOnFinished(const Callback& onFinished) { m_onFinished = onFinished; }
    bool HasOnFinished() const { return !m_onFinished.empty(); }
    float GetDelay() const { return m_delay; }
    bool IsRepeating() const { return m_repeat; }
    float GetInterval() const { return m_interval.first; }
    float GetInitialInterval() const { return m_interval.second; }
    float GetDuration() const { return m_duration; }
    const std::string& GetLabel() const { return m_label; }

  protected:
    Callback m_onFinished;
    float m_delay;
    bool m_repeat;
    std::pair<float, float> m_interval; // current, initial
    float m_duration;
    std::string m_label; // for diagnostics only
};

// A timed action that runs a callback on every successful step.
class Action : public IAction
{
  public:
    Action(const Callback& callback, float delay, const std::string& label, bool repeat, float interval,
           float duration);

    bool Step(float dt) override;

  protected:
    Callback m_callback;
};

#pragma once
// The keyframe effector with a start delay (PlayAt: the time stands still for
// that many seconds) and a life window (the target is shown only while the
// effector's time lies inside [start, end], hidden outside it). It does not
// register itself: its owner, or the entity manager once someone registers
// it, drives it. Main thread only.
#include "Framework/Animation/AnimationEffector.h"

// Set by composition elements and sequences around calls into their own
// effector: the life window then shows and hides the target through its
// ILifeWindowTarget::SetVisible instead of the entity's visible flag.
extern bool g_effectorTargetIsCompositionElement;

// Sets the flag for its lifetime, also when the effector call throws. On
// leaving, the flag is cleared, or with restorePrevious put back to what it was.
class CCompositionEffectorScope
{
  public:
    explicit CCompositionEffectorScope(bool restorePrevious)
        : m_after(restorePrevious && g_effectorTargetIsCompositionElement)
    {
        g_effectorTargetIsCompositionElement = true;
    }
    ~CCompositionEffectorScope() { g_effectorTargetIsCompositionElement = m_after; }
    CCompositionEffectorScope(const CCompositionEffectorScope&) = delete;
    CCompositionEffectorScope& operator=(const CCompositionEffectorScope&) = delete;

  private:
    const bool m_after;
};

// Implemented by targets (composition elements and sequences) whose own
// visibility rule the life window must use while the flag above is set.
class ILifeWindowTarget
{
  public:
    virtual void SetVisible(bool visible) = 0;

  protected:
    ~ILifeWindowTarget() = default;
};

class CAnimationEffectorEx : public ZelvoFramework::CAnimationEffector
{
  public:
    enum EFlags
    {
        EFlagDelay = 1,   // a start delay is counting down
        EFlagLifeTime = 2 // the life window is in force
    };

    CAnimationEffectorEx();
    ~CAnimationEffectorEx() override;

    // Counts the delay down first: while it lasts the time stands still and
    // the life window is not applied. The frame in which it runs out
    // advances by its whole dt. Then the keyframe update and the window.
    void Update(float dt) override;

    // The window in force from the next ApplyLifeTime on; an end beyond the
    // duration raises the duration.
    void SetLifeTime(float start, float end);
    // Play with the time held for delay seconds (the start or end values are
    // written at once).
    void PlayAt(float delay);
    // The keyframe jumps, then the life window. The inherited Play and end
    // handling call the keyframe ones, which leave the window alone.
    void SetToStart();
    void SetToFinish();
    // Shows or hides the target by the window; nothing without a window or
    // a target.
    void ApplyLifeTime();

    unsigned GetFlags() const { return m_flags; }
    float GetDelay() const { return m_delay; }
    float GetLifeStart() const { return m_lifeStart; }
    float GetLifeEnd() const { return m_lifeEnd; }

  protected:
    unsigned m_flags;  // EFlags bits
    float m_delay;     // seconds left before the time advances
    float m_lifeStart; // first time of the life window
    float m_lifeEnd;   // last time of the life window
};

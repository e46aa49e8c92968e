#include "Framework/Animation/AnimationEffectorEx.h"

bool g_effectorTargetIsCompositionElement = false;

CAnimationEffectorEx::CAnimationEffectorEx() : m_flags(0), m_delay(0.0f), m_lifeStart(0.0f), m_lifeEnd(0.0f)
{
}

CAnimationEffectorEx::~CAnimationEffectorEx() {}

void CAnimationEffectorEx::Update(float dt)
{
    if (m_flags & EFlagDelay)
    {
        m_delay = m_delay - dt;
        if (m_delay > 0.0f)
            return;
        m_flags &= ~unsigned(EFlagDelay);
    }
    CAnimationEffector::Update(dt);
    ApplyLifeTime();
}

void CAnimationEffectorEx::SetLifeTime(float start, float end)
{
    m_flags |= EFlagLifeTime;
    m_lifeStart = start;
    m_lifeEnd = end;
    if (end > m_duration)
        m_duration = end;
}

void CAnimationEffectorEx::PlayAt(float delay)
{
    m_flags |= EFlagDelay;
    m_delay = delay;
    Play();
}

void CAnimationEffectorEx::SetToStart()
{
    CAnimationEffector::SetToStart();
    ApplyLifeTime();
}

void CAnimationEffectorEx::SetToFinish()
{
    CAnimationEffector::SetToFinish();
    ApplyLifeTime();
}

void CAnimationEffectorEx::ApplyLifeTime()
{
    CEntity* target = m_parent;
    if (!(m_flags & EFlagLifeTime) || !target)
        return;
    const bool inside = m_lifeStart <= m_time && m_time <= m_lifeEnd;
    if (g_effectorTargetIsCompositionElement)
    {
        // The flag is a global that a caller may leave set: a target without
        // its own rule falls back to the entity's.
        if (ILifeWindowTarget* element = dynamic_cast<ILifeWindowTarget*>(target))
        {
            element->SetVisible(inside);
            return;
        }
    }
    // An entity hidden by itself or an ancestor is left alone on leaving,
    // so its visible flag survives.
    if (inside != target->IsVisible())
        target->SetVisible(inside);
}

#include "Framework/Animation/FramesEffector.h"

#include <cmath>
#include <iterator>

#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"
#include "Platform/Hge/Animation.h"

using ZelvoFramework::CEntity;
using ZelvoFramework::EModeBackward;

namespace
{
// A backstop for the pass loop: keys that are all reached but lie a vanishing
// interval apart (an endless round trip over a few microseconds) would
// otherwise keep one update going for ever. The rest of the gathered time is
// dropped.
const int kMaxPassesPerUpdate = 1 << 14;

int Sign(int value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}
} // namespace

CFramesEffector::CFramesEffector()
    : m_currentKey(m_keys.end()), m_mode(0), m_accumulator(-1.0f), m_restartPending(false),
      m_stepInterval(0.0f), m_direction(1), m_frameStep(0), m_playing(false), m_target(nullptr),
      m_targetOwner(nullptr)
{
}

CFramesEffector::~CFramesEffector() {}

hgeAnimation* CFramesEffector::GetTarget() const
{
    return (m_targetOwner && m_parent == m_targetOwner) ? m_target : nullptr;
}

void CFramesEffector::ShowStartFrame(hgeAnimation* animation) const
{
    animation->SetFrame((m_mode & EModeBackward) ? animation->GetFrames() - 1 : 0);
}

void CFramesEffector::AttachToTarget(CEntity* object, hgeAnimation* animation)
{
    if (!object)
        return;
    AttachTo(object);
    if (m_parent != object)
        return; // refused (and logged) by AttachTo: the old target stays
    m_targetOwner = object;
    m_target = animation;
    if (!animation)
        return;
    animation->Stop();
    ShowStartFrame(animation);
}

void CFramesEffector::SetMode(int mode)
{
    m_mode = mode;
    m_direction = (mode & EModeBackward) ? -1 : 1;
    if (hgeAnimation* target = GetTarget())
        ShowStartFrame(target);
}

void CFramesEffector::SetKey(float time, int frame)
{
    if (!std::isfinite(time))
        return;
    // Assignment in place: the current key's position stays valid.
    m_keys[time] = frame;
}

bool CFramesEffector::Play()
{
    if (m_playing)
        return true;
    hgeAnimation* target = GetTarget();
    if (m_keys.empty() || !m_parent || !target)
        return false;

    if (m_mode & EModeBackward)
    {
        m_direction = -1;
        m_currentKey = std::prev(m_keys.end());
        target->SetFrame(target->GetFrames() - 1);
    }
    else
    {
        m_direction = 1;
        m_currentKey = m_keys.begin();
        target->SetFrame(0);
    }

    // The animation starts at time 0 and reaches the key's frame at its time.
    const int d = m_currentKey->second - target->GetFrame();
    if (d != 0)
    {
        m_stepInterval = std::fabs(m_currentKey->first / float(d));
        m_frameStep = Sign(d);
    }
    else
    {
        m_frameStep = 0;
        if (m_direction < 0 && m_keys.size() >= 2)
            m_stepInterval = m_currentKey->first - std::prev(m_currentKey)->first;
        else
            m_stepInterval = m_currentKey->first;
    }

    m_accumulator = -1.0f;
    m_playing = true;
    Go();
    return true;
}

void CFramesEffector::SetSegment(Keys::const_iterator from, Keys::const_iterator to)
{
    const int df = to->second - from->second;
    const float dt = to->first - from->first;
    if (df != 0)
    {
        m_stepInterval = std::fabs(dt / float(df));
        m_frameStep = Sign(df);
    }
    else
    {
        m_stepInterval = std::fabs(dt);
        m_frameStep = 0;
    }
}

bool CFramesEffector::OnKeyReached()
{
    const bool atLast = m_direction > 0 && std::next(m_currentKey) == m_keys.end();
    const bool atFirst = m_direction < 0 && m_currentKey == m_keys.begin();
    if (atLast)
    {
        if (m_mode == 4)
        {
            m_restartPending = true;
            return true;
        }
        if (m_mode == 8 || m_mode == 12 || m_mode == 13)
            m_direction = -m_direction;
        else
        {
            Stop();
            return true;
        }
    }
    else if (atFirst)
    {
        if (m_mode == 5)
        {
            m_restartPending = true;
            return true;
        }
        if (m_mode == 9 || m_mode == 12 || m_mode == 13)
            m_direction = -m_direction;
        else
        {
            Stop();
            return true;
        }
    }
    if (m_keys.size() < 2)
    {
        Stop();
        return true;
    }
    const Keys::const_iterator from = m_currentKey;
    m_currentKey = m_direction > 0 ? std::next(from) : std::prev(from);
    SetSegment(from, m_currentKey);
    return false;
}

void CFramesEffector::Update(float dt)
{
    if (!m_playing)
        return;
    if (m_restartPending)
    {
        m_restartPending = false;
        m_playing = false;
        if (!Play())
            return; // the target went away: nothing left to step
    }
    hgeAnimation* target = GetTarget();
    if (!target)
        return;

    if (m_accumulator == -1.0f)
        m_accumulator = 0.0f; // the update right after Play does not count
    else if (std::isfinite(dt))
        m_accumulator = m_accumulator + dt;
    if (m_accumulator < m_stepInterval)
        return;

    // The loop ends with the play (stopped or restart pending): the rest of
    // the time must not step the frame past the last key. A key the animation
    // cannot show (outside 0 .. frame count - 1) is never reached; once the
    // frames have gone all the way round without meeting it, the rest of the
    // time is dropped.
    const int frames = target->GetFrames();
    const int roundTrip = frames > 0 && frames < kMaxPassesPerUpdate ? frames + 1 : kMaxPassesPerUpdate;
    int passes = 0;
    int passesSinceKey = 0;
    do
    {
        m_accumulator = m_accumulator - m_stepInterval;
        target->SetFrame(target->GetFrame() + m_frameStep);
        ++passes;
        if (target->GetFrame() == m_currentKey->second)
        {
            passesSinceKey = 0;
            if (OnKeyReached())
                break;
        }
        else if (++passesSinceKey >= roundTrip)
        {
            m_accumulator = 0.0f;
            break;
        }
        if (passes >= kMaxPassesPerUpdate)
        {
            m_accumulator = 0.0f;
            break;
        }
    } while (m_stepInterval <= m_accumulator);
}

CFramesEffector* CreateFramesEffector()
{
    EntityManager* manager = GetEntityManager();
    if (!manager)
    {
        CGameLog::GetInstance().Error("CreateFramesEffector: there is no entity manager.");
        return nullptr;
    }
    CFramesEffector* effector = new CFramesEffector();
    manager->AddEntity(effector);
    return effector;
}

/*
 * Drives properties of a parent entity from sorted time/value keys. Play puts the time line at one
 * end and starts it; each Update then moves the time and lets UpdateForward or UpdateBackward
 * write the new values through Apply. A key index per track remembers the last key reached, so a
 * frame looks at one segment per track instead of searching. Running past an end is handled before
 * any track is interpolated: the effector stops, starts over or turns round.
 */
#include "Framework/Animation/AnimationEffector.h"

#include <algorithm>
#include <cmath>

namespace ZelvoFramework
{

CEffector::CEffector()
{
    m_updatable = true;
    m_visible = false;
    UpdateVisibility();
}

CEffector::~CEffector() {}

CAnimationEffector::CAnimationEffector() : m_duration(0.0f), m_time(0.0f), m_mode(EModeForward)
{
    // No key reached yet; UpdateForward moves the index to 0 once the first key's time has come.
    for (int& index : m_keyIndex)
        index = -1;
    m_paused = true;
}

// The tracks own their keys.
CAnimationEffector::~CAnimationEffector() {}

void CAnimationEffector::SetKey(int track, float time, float value)
{
    // An infinite time would also raise the duration to infinity, and a NaN key could never be
    // found again by its time.
    if (!IsTrack(track) || !std::isfinite(time))
        return;
    Track& keys = m_tracks[track - 1];
    const auto same = std::find_if(keys.begin(), keys.end(),
                                   [time](const std::unique_ptr<SKeyFrame>& k) { return k->m_time == time; });
    // Erasing the old key first keeps the times in a track unique, which is what guarantees
    // Interpolate a divisor other than 0.
    if (same != keys.end())
        keys.erase(same);
    keys.emplace_back(new SKeyFrame{time, value});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::unique_ptr<SKeyFrame>& a, const std::unique_ptr<SKeyFrame>& b)
                     { return a->m_time < b->m_time; });
    // Only ever raised here: keys at 2 and 5 give 5, and removing the key at 5 leaves it at 5.
    if (time > m_duration)
        m_duration = time;
}

void CAnimationEffector::RemoveKey(int track, float time)
{
    if (!IsTrack(track))
        return;
    Track& keys = m_tracks[track - 1];
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [time](const std::unique_ptr<SKeyFrame>& k) { return k->m_time == time; });
    if (it != keys.end())
        keys.erase(it);
}

void CAnimationEffector::EraseAllKeys()
{
    for (Track& keys : m_tracks)
        keys.clear();
}

int CAnimationEffector::GetKeyCount(int track) const
{
    return IsTrack(track) ? int(m_tracks[track - 1].size()) : 0;
}

// The track keeps ownership. Sorting moves only the unique_ptr, so the pointer survives it, but it
// dangles once the key is replaced, removed or cleared.
const SKeyFrame* CAnimationEffector::GetKey(int track, int index) const
{
    if (!IsTrack(track) || index < 0 || index >= GetKeyCount(track))
        return nullptr;
    return m_tracks[track - 1][index].get();
}

int CAnimationEffector::GetKeyIndex(int track) const
{
    return IsTrack(track) ? m_keyIndex[track - 1] : 0;
}

void CAnimationEffector::Apply(int track, float value)
{
    // Read again for every write, in case a notification from an earlier write has detached the
    // effector.
    CEntity* target = m_parent;
    if (!target)
        return;
    switch (track)
    {
    case ETrackX:
        target->SetX(value);
        break;
    case ETrackY:
        target->SetY(value);
        break;
    case ETrackAngle:
        target->SetAngle(value);
        break;
    case ETrackOpacity:
        target->SetOpacity(value);
        break;
    case ETrackScale:
        target->SetScale(value);
        break;
    case ETrackScaleX:
        target->SetScaleX(value);
        break;
    case ETrackScaleY:
        target->SetScaleY(value);
        break;
    default:
        break;
    }
}

// The key values are read before each write: a target's notification may
// change the tracks, so nothing read earlier is trusted afterwards.
void CAnimationEffector::SetToStart()
{
    m_time = 0.0f;
    for (int& index : m_keyIndex)
        index = -1;
    for (int t = 1; t <= kTrackCount; ++t)
        if (!m_tracks[t - 1].empty())
            Apply(t, m_tracks[t - 1].front()->m_value);
    // Leaves the effector paused, so Play and the loop and ping-pong branches must call Go
    // afterwards.
    Stop();
}

void CAnimationEffector::SetToFinish()
{
    // One past the last key, the mirror image of -1: with 3 keys the index is 3 until
    // UpdateBackward reaches key 2.
    for (int t = 1; t <= kTrackCount; ++t)
        m_keyIndex[t - 1] = int(m_tracks[t - 1].size());
    m_time = m_duration;
    for (int t = 1; t <= kTrackCount; ++t)
        if (!m_tracks[t - 1].empty())
            Apply(t, m_tracks[t - 1].back()->m_value);
    Stop();
}

void CAnimationEffector::Play()
{
    if (!m_parent)
        return;
    for (Track& keys : m_tracks)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const std::unique_ptr<SKeyFrame>& a, const std::unique_ptr<SKeyFrame>& b)
                         { return a->m_time < b->m_time; });
    // Only the backward bit picks the end: mode 8 starts forward, mode 9 starts from the finish.
    if (m_mode & EModeBackward)
        SetToFinish();
    else
        SetToStart();
    Go();
}

void CAnimationEffector::Update(float dt)
{
    if (!m_parent)
        return;
    if (m_mode & EModeBackward)
    {
        m_time = m_time - dt;
        UpdateBackward();
    }
    else
    {
        m_time = m_time + dt;
        UpdateForward();
    }
}

namespace
{
// The straight line through (t0, v0) and (t1, v1) at time, in double with
// every intermediate in double; the caller guarantees t0 != t1.
float Interpolate(float time, float t0, float v0, float t1, float v1)
{
    const double value =
        double(v0) + ((double(time) - double(t0)) * (double(v1) - double(v0))) / (double(t1) - double(t0));
    return float(value);
}
} // namespace

void CAnimationEffector::UpdateForward()
{
    // Strictly greater, so a frame landing exactly on the duration still goes through the tracks
    // and the end is handled in a later frame.
    if (m_time > m_duration)
    {
        // The overshoot is dropped in every case.
        if (m_mode & EModePingPong)
        {
            // The whole word is replaced, so other bits are lost: mode 14 becomes 9 at this turn
            // and 8 at the next, and GetMode shows it.
            m_mode = EModePingPong | EModeBackward;
            SetToFinish();
            Go();
        }
        else if (m_mode & EModeLoop)
        {
            SetToStart();
            Go();
        }
        else
        {
            for (int t = 1; t <= kTrackCount; ++t)
                if (!m_tracks[t - 1].empty())
                    Apply(t, m_tracks[t - 1].back()->m_value);
            m_time = m_duration;
            Stop();
        }
        return;
    }

    for (int t = 1; t <= kTrackCount; ++t)
    {
        const Track& keys = m_tracks[t - 1];
        const int n = int(keys.size());
        int& index = m_keyIndex[t - 1];
        if (index == -1 && n > 0 && keys[0]->m_time <= m_time)
            index = 0;
        const int i = index;
        // A track with no key after key i is left alone.
        if (i < 0 || i >= n - 1)
            continue;
        // Copies, because Apply may run a notification that erases these keys, and the second one
        // is still needed after the call.
        const SKeyFrame from = *keys[i];
        const SKeyFrame to = *keys[i + 1];
        // Keys (1, 10) and (3, 20) at time 2.5 give 10 + 1.5 * 10 / 2 = 17.5.
        Apply(t, Interpolate(m_time, from.m_time, from.m_value, to.m_time, to.m_value));
        // Past the key the line overshoots: time 3.2 in that example writes 21, then this branch
        // writes the exact 20. A track passes at most one segment per update, so after a long
        // frame it catches up over the following ones.
        if (to.m_time <= m_time)
        {
            m_keyIndex[t - 1] = i + 1;
            Apply(t, to.m_value);
        }
    }
}

void CAnimationEffector::UpdateBackward()
{
    if (m_time < 0.0f)
    {
        if (m_mode & EModePingPong)
        {
            // Clears the backward bit, so the next Update runs forward again.
            m_mode = EModePingPong;
            SetToStart();
            Go();
        }
        else if (m_mode & EModeLoop)
        {
            SetToFinish();
            Go();
        }
        else
        {
            for (int t = 1; t <= kTrackCount; ++t)
                if (!m_tracks[t - 1].empty())
                    Apply(t, m_tracks[t - 1].front()->m_value);
            m_time = 0.0f;
            Stop();
        }
        return;
    }

    for (int t = 1; t <= kTrackCount; ++t)
    {
        const Track& keys = m_tracks[t - 1];
        const int n = int(keys.size());
        int& index = m_keyIndex[t - 1];
        // The last key may lie before the duration; until the time has come down to it, the index
        // stays at n and the track is left alone.
        if (index == n && n >= 1 && keys[n - 1]->m_time >= m_time)
            index = n - 1;
        const int i = index;
        if (i < 1 || i >= n)
            continue;
        // Going back, the later key is the starting point: keys (1, 10) and (3, 20) at time 1.5
        // give 20 + (-1.5 * -10) / -2 = 12.5.
        const SKeyFrame from = *keys[i];
        const SKeyFrame to = *keys[i - 1];
        Apply(t, Interpolate(m_time, from.m_time, from.m_value, to.m_time, to.m_value));
        if (to.m_time >= m_time)
        {
            m_keyIndex[t - 1] = i - 1;
            Apply(t, to.m_value);
        }
    }
}

} // namespace ZelvoFramework

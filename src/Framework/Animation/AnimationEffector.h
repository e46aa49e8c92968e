#pragma once
// Effectors: entities that change their parent (the target) over time. They
// are never drawn, pause with the target and die with it. The keyframe
// effector plays seven tracks of time/value keys (x, y, angle, opacity, both
// scales, scale x, scale y) forward or backward, once, looped or back and
// forth, interpolating linearly between keys. Main thread only.
#include <memory>
#include <vector>

#include "Framework/Entities/Entity.h"

namespace ZelvoFramework
{

enum EEffectorTrack
{
    ETrackX = 1,
    ETrackY = 2,
    ETrackAngle = 3,
    ETrackOpacity = 4,
    ETrackScale = 5,
    ETrackScaleX = 6,
    ETrackScaleY = 7
};

// Only bits 1, 4 and 8 are tested; the word itself is stored as given.
enum EEffectorMode
{
    EModeBackward = 1,
    EModeForward = 2,
    EModeLoop = 4,
    EModePingPong = 8 // takes precedence over EModeLoop
};

struct SKeyFrame
{
    float m_time; // seconds from the start of the time line
    float m_value;
};

class CEffector : public CEntity
{
  public:
    // Updatable, and out of the render list for good.
    CEffector();
    ~CEffector() override;
};

class CAnimationEffector : public CEffector
{
  public:
    static const int kTrackCount = 7;

    // No keys, time 0, mode EModeForward, paused until Play (or Go).
    CAnimationEffector();
    ~CAnimationEffector() override;

    // One frame of dt seconds; nothing without a target.
    void Update(float dt) override;

    // Track ids 1..7 only; any other id changes nothing. A key with exactly
    // the same time is replaced; the duration rises to the latest key time.
    // A time that is not finite is ignored (it would break the ordering).
    void SetKey(int track, float time, float value);
    // The first key with exactly that time; the duration stays.
    void RemoveKey(int track, float time);
    // Every key of every track; duration, time, key indices and mode stay.
    void EraseAllKeys();
    // Takes effect at the next Play or Update.
    void SetMode(int mode) { m_mode = mode; }
    // Also below the latest key time: the tracks beyond it are never played.
    void SetAnimationTime(float duration) { m_duration = duration; }

    // From the start (forward) or the end (backward), then running. Without
    // a target nothing at all happens.
    void Play();
    // Time 0, the first key values written, paused. Deliberately not virtual.
    void SetToStart();
    // Time = duration, the last key values written, paused.
    void SetToFinish();

    int GetMode() const { return m_mode; }
    float GetAnimationTime() const { return m_duration; }
    float GetTime() const { return m_time; }
    // Track inspection; null or 0 for ids outside 1..7 and keys out of range.
    int GetKeyCount(int track) const;
    const SKeyFrame* GetKey(int track, int index) const;
    // -1 before the first key, the key count after the last; 0 for a bad id.
    int GetKeyIndex(int track) const;

  protected:
    typedef std::vector<std::unique_ptr<SKeyFrame>> Track;

    // Writes v to the target through the track's setter, so notifications
    // and the opacity clamp run on every write.
    void Apply(int track, float value);
    void UpdateForward();
    void UpdateBackward();
    static bool IsTrack(int track) { return track >= 1 && track <= kTrackCount; }

    Track m_tracks[kTrackCount]; // track t is element t - 1, ascending, unique times
    int m_keyIndex[kTrackCount]; // per track, see GetKeyIndex
    float m_duration;            // end of the time line, seconds
    float m_time;                // current position, seconds
    int m_mode;                  // EEffectorMode word
};

} // namespace ZelvoFramework

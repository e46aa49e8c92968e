// The keyframe effector: interpolation and key catch-up per frame, the end
// handling of every mode, key bookkeeping, the setters each track writes
// through, and its life under the entity manager.
#include "Framework/Animation/AnimationEffector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Framework/Entities/EntityFixture.h"

using namespace ZelvoFramework;

namespace
{
// A target that records the x of every position write and the x scale of
// every scale write.
class CTarget : public CEntity
{
  public:
    // Adds one entry per notification, so a write that changes y alone also records the current x;
    // the track test counts on this. Writing an unchanged value is recorded too.
    void OnPositionChanged() override
    {
        m_xs.push_back(m_x);
        CEntity::OnPositionChanged();
    }
    void OnScaleChanged() override
    {
        // Stores the x scale even when the y scale was the one written: writing 3 to x and then 4
        // to y leaves {3, 3}.
        m_scales.push_back(m_scaleX);
        CEntity::OnScaleChanged();
    }
    std::vector<float> m_xs;
    std::vector<float> m_scales;
};

typedef std::vector<float> Values;

class AnimationEffectorTest : public EntityFixture
{
  protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        m_target = new CTarget();
        m_effector = new CAnimationEffector();
        // Attaching has to come before Play, because Play without a target leaves the effector
        // paused.
        m_effector->AttachTo(m_target);
    }

    // A test that destroys either object itself, or lets the manager do so, must set the member to
    // null; otherwise this would call IsRegistered through a dangling pointer.
    void TearDown() override
    {
        // Unregistered here: the test owns both.
        if (m_effector && !m_effector->IsRegistered())
            delete m_effector;
        if (m_target && !m_target->IsRegistered())
            delete m_target;
        EntityFixture::TearDown();
    }

    // Keys on x; then Play.
    void PlayX(std::initializer_list<std::pair<float, float>> keys, int mode = EModeForward)
    {
        // Keys of earlier calls stay in the track, so PlayX({}) replays what is already there, and
        // a repeated time replaces that key's value.
        for (const auto& k : keys)
            m_effector->SetKey(ETrackX, k.first, k.second);
        // The mode must be set before Play, since Play uses it to pick the starting end: time 0
        // for forward, the full duration for backward.
        m_effector->SetMode(mode);
        m_effector->Play();
    }

    // The x values written during one update.
    Values Step(float dt)
    {
        // Drops what Play and earlier frames wrote, so the result holds the writes of this one
        // update in the order they happened.
        m_target->m_xs.clear();
        m_effector->Update(dt);
        return m_target->m_xs;
    }

    CTarget* m_target = nullptr;
    CAnimationEffector* m_effector = nullptr;
};
} // namespace

TEST_F(AnimationEffectorTest, ANewEffectorIsPausedHiddenAndUpdatable)
{
    EXPECT_TRUE(m_effector->IsPaused());
    EXPECT_TRUE(m_effector->IsUpdatable());
    EXPECT_FALSE(m_effector->IsVisible());
    EXPECT_EQ(EModeForward, m_effector->GetMode());
    EXPECT_EQ(0.0f, m_effector->GetAnimationTime());
    EXPECT_EQ(0.0f, m_effector->GetTime());
    // 1 to 7 are the valid track numbers; 0, 8 and -1 are refused in the SetKey test. Index -1
    // means that the track has no current key yet.
    for (int t = 1; t <= 7; ++t)
        EXPECT_EQ(-1, m_effector->GetKeyIndex(t));
}

TEST_F(AnimationEffectorTest, ForwardOncePlaysToTheEndAndPausesAfterPassingIt)
{
    PlayX({{0, 0}, {1, 100}});
    // Play itself writes the first key, before any update has run.
    EXPECT_EQ(0.0f, m_target->GetX());
    EXPECT_FALSE(m_effector->IsPaused());
    m_effector->Update(0.25f);
    EXPECT_FLOAT_EQ(25.0f, m_target->GetX());
    m_effector->Update(0.5f);
    EXPECT_FLOAT_EQ(75.0f, m_target->GetX());
    // 0.75 + 0.5 = 1.25 passes the duration of 1, so the last key's exact value is written, the
    // time is set back to 1 and play pauses.
    m_effector->Update(0.5f);
    EXPECT_EQ(100.0f, m_target->GetX());
    EXPECT_EQ(1.0f, m_effector->GetTime()) << "the overshoot is dropped";
    EXPECT_TRUE(m_effector->IsPaused());

    // Landing exactly on the duration is not yet the end.
    PlayX({});
    EXPECT_EQ(0.0f, m_target->GetX());
    m_effector->Update(0.5f);
    // The time is now exactly 1. The end test is strict, so this is still an ordinary frame: the
    // interpolated 100, then the key at 1, which makes two equal writes.
    EXPECT_EQ(Values({100.0f, 100.0f}), Step(0.5f)) << "line value, then the key reached";
    EXPECT_FALSE(m_effector->IsPaused());
    m_effector->Update(0.001f);
    EXPECT_TRUE(m_effector->IsPaused());
}

TEST_F(AnimationEffectorTest, BackwardOncePlaysFromTheEndAndPausesAfterPassingZero)
{
    PlayX({{0, 0}, {1, 100}}, EModeBackward);
    EXPECT_EQ(100.0f, m_target->GetX());
    EXPECT_EQ(1.0f, m_effector->GetTime());
    // Steps of 0.25 are exact in binary, so the fourth one lands on time 0 itself and not slightly
    // beside it, which the checks after the loop depend on.
    const float expected[] = {75, 50, 25, 0};
    for (float x : expected)
    {
        m_effector->Update(0.25f);
        EXPECT_FLOAT_EQ(x, m_target->GetX());
    }
    EXPECT_EQ(0.0f, m_effector->GetTime());
    EXPECT_FALSE(m_effector->IsPaused()) << "time 0 is not yet past the start";
    // 0 - 0.25 lies past the start, so the end handling runs: a single write of the first key,
    // with the time held at 0.
    EXPECT_EQ(Values({0.0f}), Step(0.25f));
    EXPECT_EQ(0.0f, m_effector->GetTime());
    EXPECT_TRUE(m_effector->IsPaused());
}

TEST_F(AnimationEffectorTest, AFramePassingKeysWritesTheLineThenTheKeyAndCatchesUpOneKeyPerFrame)
{
    PlayX({{0, 0}, {0.25f, 10}, {0.5f, 20}, {1, 100}});
    // The frame still interpolates on the segment it began in. 0 to 0.25 rises by 40 per second,
    // so time 0.75 gives 30, beyond the segment's own values; then the key at 0.25 writes 10.
    EXPECT_EQ(Values({30.0f, 10.0f}), Step(0.75f));
    EXPECT_EQ(1, m_effector->GetKeyIndex(ETrackX));
    // Time 0.875 on the segment 0.25 to 0.5: 10 + 0.625 * 40 = 35, then that segment's end key,
    // 20. The index moves by one although the time had passed both keys a frame earlier.
    EXPECT_EQ(Values({35.0f, 20.0f}), Step(0.125f));
    EXPECT_EQ(2, m_effector->GetKeyIndex(ETrackX));
    // Time 0.9375 on the segment 0.5 to 1: 20 + 0.4375 * 160 = 90. The key at 1 is not reached, so
    // there is no second write.
    const Values last = Step(0.0625f);
    ASSERT_EQ(1u, last.size());
    EXPECT_FLOAT_EQ(90.0f, last[0]);
}

TEST_F(AnimationEffectorTest, BackwardCatchUpMirrorsForward)
{
    // The two upper segments both have a slope of 160 per second, which is why their lines meet at
    // the same -20 when extended down to time 0.25.
    PlayX({{0, 0}, {0.5f, 20}, {0.75f, 60}, {1, 100}}, EModeBackward);
    // 1 -> 0.25: the last segment's line at 0.25 (-20), then key 0.75 (60).
    EXPECT_EQ(Values({-20.0f, 60.0f}), Step(0.75f));
    EXPECT_EQ(2, m_effector->GetKeyIndex(ETrackX));
    // Next frame, same time: the segment 0.75 -> 0.5 extended to 0.25, then key 0.5.
    EXPECT_EQ(Values({-20.0f, 20.0f}), Step(0.0f));
    EXPECT_EQ(1, m_effector->GetKeyIndex(ETrackX));
}

TEST_F(AnimationEffectorTest, SetKeyReplacesExactTimesOnlyAndIgnoresBadInput)
{
    m_effector->SetKey(ETrackX, 0.5f, 10);
    m_effector->SetKey(ETrackX, 0.5f, 20);
    ASSERT_EQ(1, m_effector->GetKeyCount(ETrackX));
    EXPECT_EQ(20.0f, m_effector->GetKey(ETrackX, 0)->m_value);
    // The closest float above 0.5. It becomes a second key, which shows that key times are
    // compared exactly and without a tolerance.
    const float next = std::nextafter(0.5f, 1.0f);
    m_effector->SetKey(ETrackX, next, 30);
    EXPECT_EQ(2, m_effector->GetKeyCount(ETrackX));
    EXPECT_EQ(next, m_effector->GetAnimationTime());

    // Inserted out of order: kept sorted.
    m_effector->SetKey(ETrackX, 0.1f, 5);
    EXPECT_EQ(0.1f, m_effector->GetKey(ETrackX, 0)->m_time);
    EXPECT_EQ(next, m_effector->GetKey(ETrackX, 2)->m_time);

    const float duration = m_effector->GetAnimationTime();
    // Time 5 lies far beyond the present duration, so an accepted key would show up as a longer
    // animation in the check below.
    for (int track : {0, 8, -1})
        m_effector->SetKey(track, 5.0f, 1.0f);
    // A NaN time cannot be ordered among the keys, and an infinite one would stretch the duration
    // without end; both are refused before they touch the track or the duration.
    m_effector->SetKey(ETrackY, std::numeric_limits<float>::quiet_NaN(), 1.0f);
    m_effector->SetKey(ETrackY, std::numeric_limits<float>::infinity(), 1.0f);
    EXPECT_EQ(duration, m_effector->GetAnimationTime());
    EXPECT_EQ(0, m_effector->GetKeyCount(ETrackY));
    EXPECT_EQ(0, m_effector->GetKeyCount(0));
    EXPECT_EQ(nullptr, m_effector->GetKey(8, 0));

    // RemoveKey never lowers the duration; EraseAllKeys keeps the rest.
    m_effector->RemoveKey(ETrackX, next);
    m_effector->RemoveKey(ETrackX, 0.7f); // no such key
    m_effector->RemoveKey(9, 0.1f);
    EXPECT_EQ(2, m_effector->GetKeyCount(ETrackX));
    EXPECT_EQ(duration, m_effector->GetAnimationTime());
    m_effector->SetMode(EModeLoop);
    m_effector->Play();
    // Time 0.2 lies between the keys at 0.1 and 0.5, so the index is still 0 when the keys are
    // erased.
    m_effector->Update(0.2f);
    m_effector->EraseAllKeys();
    EXPECT_EQ(0, m_effector->GetKeyCount(ETrackX));
    EXPECT_EQ(duration, m_effector->GetAnimationTime());
    EXPECT_FLOAT_EQ(0.2f, m_effector->GetTime());
    EXPECT_EQ(EModeLoop, m_effector->GetMode());
    // The index survives although the track is now empty, so an update must check it against the
    // key count before reading a key.
    EXPECT_EQ(0, m_effector->GetKeyIndex(ETrackX));
}

TEST_F(AnimationEffectorTest, EveryTrackWritesThroughItsSetter)
{
    // With all keys at time 0 the duration stays 0, and Play alone writes them; no update is
    // needed.
    m_effector->SetKey(ETrackY, 0, 7);
    m_effector->SetKey(ETrackAngle, 0, 1.5f);
    m_effector->SetKey(ETrackOpacity, 0, 2); // stored as given, clamped when written
    m_effector->SetKey(ETrackScaleX, 0, 3);
    m_effector->SetKey(ETrackScaleY, 0, 4);
    m_effector->Play();
    EXPECT_EQ(7.0f, m_target->GetY());
    EXPECT_EQ(1.5f, m_target->GetAngle());
    EXPECT_EQ(2.0f, m_effector->GetKey(ETrackOpacity, 0)->m_value);
    EXPECT_EQ(1.0f, m_target->GetOpacity());
    EXPECT_EQ(3.0f, m_target->GetScaleX());
    EXPECT_EQ(4.0f, m_target->GetScaleY());
    EXPECT_EQ(1u, m_target->m_xs.size()) << "y notifies the position";
    EXPECT_EQ(Values({3.0f, 3.0f}), m_target->m_scales) << "x then y scale, in track order";

    // Without this the separate x and y scale keys would still be in their tracks and add their
    // own writes to the record checked below.
    m_effector->EraseAllKeys();
    m_target->m_scales.clear();
    // The combined track sets both scales with one notification, hence the single entry expected
    // in m_scales.
    m_effector->SetKey(ETrackScale, 0, 0.5f);
    m_effector->SetKey(ETrackOpacity, 0, -1);
    m_effector->Play();
    EXPECT_EQ(0.5f, m_target->GetScaleX());
    EXPECT_EQ(0.5f, m_target->GetScaleY());
    EXPECT_EQ(0.0f, m_target->GetOpacity());
    EXPECT_EQ(Values({0.5f}), m_target->m_scales);
}

TEST_F(AnimationEffectorTest, ASingleKeyTrackIsWrittenOnlyAtTheStartAndTheEnd)
{
    m_effector->SetKey(ETrackX, 0, 0);
    m_effector->SetKey(ETrackX, 1, 100);
    m_effector->SetKey(ETrackY, 0.5f, 7);
    m_effector->Play();
    EXPECT_EQ(7.0f, m_target->GetY());
    // A marker value: if an update wrote the y track, the 3 would be gone.
    m_target->SetY(3);
    // Time 0.6 passes the key at 0.5, yet nothing is written: one key forms no segment to
    // interpolate and has no following key to reach.
    m_effector->Update(0.6f);
    EXPECT_EQ(3.0f, m_target->GetY());
    // 1.2 is past the duration, and the end handling writes the last key of the y track as well,
    // which restores 7.
    m_effector->Update(0.6f);
    EXPECT_EQ(7.0f, m_target->GetY());
    EXPECT_TRUE(m_effector->IsPaused());
}

TEST_F(AnimationEffectorTest, PingPongSwitchesTheModeWordAtEachEnd)
{
    for (int mode : {int(EModePingPong), EModePingPong | EModeLoop})
    {
        SCOPED_TRACE(mode);
        m_effector->EraseAllKeys();
        PlayX({{0, 0}, {1, 100}}, mode);
        m_effector->Update(0.6f);
        EXPECT_FLOAT_EQ(60.0f, m_target->GetX());
        m_effector->Update(0.6f);
        // Both starting modes end up with the same word here, so a loop bit given at the start is
        // gone after the first turn.
        EXPECT_EQ(9, m_effector->GetMode()) << "every other bit is dropped";
        EXPECT_EQ(100.0f, m_target->GetX());
        EXPECT_EQ(1.0f, m_effector->GetTime());
        EXPECT_FALSE(m_effector->IsPaused());
        // Counted from time 1 and not from the overshoot of 1.2: 1 - 0.25 = 0.75, which gives 75.
        m_effector->Update(0.25f);
        EXPECT_FLOAT_EQ(75.0f, m_target->GetX());
        m_effector->Update(0.5f);
        // The frame before ended at 0.25, so this one passes the start by 0.25 and turns the
        // direction again.
        m_effector->Update(0.5f);
        EXPECT_EQ(8, m_effector->GetMode());
        EXPECT_EQ(0.0f, m_target->GetX());
        EXPECT_EQ(0.0f, m_effector->GetTime());
        EXPECT_FALSE(m_effector->IsPaused());
        m_effector->Update(0.5f);
        EXPECT_FLOAT_EQ(50.0f, m_target->GetX());
    }
}

TEST_F(AnimationEffectorTest, LoopRestartsAtTheSameEndWithoutTheOvershoot)
{
    PlayX({{0, 0}, {1, 100}}, EModeLoop);
    m_effector->Update(0.6f);
    // 1.2 passes the end, and the restart writes just the first key; the last key's 100 is not
    // shown in that frame.
    EXPECT_EQ(Values({0.0f}), Step(0.6f));
    EXPECT_EQ(0.0f, m_effector->GetTime());
    EXPECT_FALSE(m_effector->IsPaused());
    m_effector->Update(0.25f);
    EXPECT_FLOAT_EQ(25.0f, m_target->GetX());

    m_effector->SetMode(EModeLoop | EModeBackward);
    m_effector->Play();
    m_effector->Update(0.6f);
    // From 0.4 down to -0.2: the backward loop jumps to the far end, again with one write.
    EXPECT_EQ(Values({100.0f}), Step(0.6f));
    EXPECT_EQ(1.0f, m_effector->GetTime());
    EXPECT_FALSE(m_effector->IsPaused());
    EXPECT_EQ(EModeLoop | EModeBackward, m_effector->GetMode());
}

TEST_F(AnimationEffectorTest, AShortenedDurationEndsEarlyOnTheLastKeys)
{
    m_effector->SetKey(ETrackX, 0, 0);
    m_effector->SetKey(ETrackX, 1, 100);
    // The duration may be set below the last key's time; the keys themselves stay.
    m_effector->SetAnimationTime(0.5f);
    m_effector->Play();
    m_effector->Update(0.4f);
    // Interpolation goes by the key times and not by the duration, so 0.4 gives 40 and not 80.
    EXPECT_FLOAT_EQ(40.0f, m_target->GetX());
    m_effector->Update(0.2f);
    // 0.6 is past the shortened end, and x jumps from 40 straight to the last key's value,
    // although that key lies at time 1.
    EXPECT_EQ(100.0f, m_target->GetX());
    EXPECT_EQ(0.5f, m_effector->GetTime());
    EXPECT_TRUE(m_effector->IsPaused());
    // Replacing the value of an existing key also raises the duration to that key's time again.
    m_effector->SetKey(ETrackX, 1, 90);
    EXPECT_EQ(1.0f, m_effector->GetAnimationTime());
}

TEST_F(AnimationEffectorTest, EmptiedOrOutrunTracksAreNeverReadPastTheirEnd)
{
    // Keys removed during play, the index left beyond the track.
    PlayX({{0, 0}, {0.25f, 10}, {0.5f, 20}, {1, 100}});
    m_effector->Update(0.3f);
    m_effector->Update(0.3f);
    EXPECT_EQ(2, m_effector->GetKeyIndex(ETrackX));
    // Two keys remain, at 0 and 0.25, while the index is still 2.
    m_effector->RemoveKey(ETrackX, 1);
    m_effector->RemoveKey(ETrackX, 0.5f);
    EXPECT_TRUE(Step(0.1f).empty());
    m_effector->EraseAllKeys();
    EXPECT_TRUE(Step(0.1f).empty());

    // SetToFinish then forward play: every index is past its track.
    PlayX({{0, 0}, {1, 100}});
    m_effector->SetToFinish();
    // Moves the end away from the current time 1, so the next frame goes through the ordinary key
    // code and not the end handling.
    m_effector->SetAnimationTime(5);
    // Go resumes from the present position, whereas Play would go back to the start and reset the
    // indices this case needs.
    m_effector->Go();
    m_effector->SetMode(EModeForward);
    EXPECT_TRUE(Step(0.1f).empty());

    // Backward from before the first key.
    m_effector->SetToStart();
    m_effector->SetMode(EModeBackward);
    m_effector->SetAnimationTime(1);
    m_effector->Go();
    m_effector->Update(-0.5f); // a negative dt moves backward play forward
    // The time is now 0.5, inside the duration, so the ordinary backward code ran with no earlier
    // key to head for. -1 must not be used as a subscript.
    EXPECT_EQ(-1, m_effector->GetKeyIndex(ETrackX));
}

TEST_F(AnimationEffectorTest, WithoutATargetNothingPlays)
{
    CAnimationEffector lone;
    lone.SetKey(ETrackX, 0, 5);
    lone.SetKey(ETrackX, 1, 9);
    EXPECT_EQ(2, lone.GetKeyCount(ETrackX));
    lone.Play();
    EXPECT_TRUE(lone.IsPaused());
    // Go does not get round the missing target: the update leaves the time at 0.
    lone.Go();
    lone.Update(0.5f);
    EXPECT_EQ(0.0f, lone.GetTime());
    lone.SetToFinish(); // writes nowhere
    EXPECT_EQ(1.0f, lone.GetTime());

    // Deleting the target detaches it: the effector stops working safely.
    PlayX({{0, 0}, {1, 100}});
    delete m_target;
    // Keeps TearDown from deleting the target a second time.
    m_target = nullptr;
    EXPECT_EQ(nullptr, m_effector->GetParent());
    // These two calls have no expectation of their own; they must simply not touch the deleted
    // target.
    m_effector->Update(0.5f);
    m_effector->Play();
}

TEST_F(AnimationEffectorTest, UnderTheManagerItPausesAndDiesWithItsTarget)
{
    // Once registered, both objects belong to the manager, and TearDown leaves them alone.
    m_manager->AddEntity(m_target);
    m_manager->AddEntity(m_effector);
    PlayX({{0, 0}, {1, 100}});
    Frame(); // joins the entity list at the end of this update
    EXPECT_EQ(0.0f, m_target->GetX());
    Frame();
    EXPECT_GT(m_target->GetX(), 0.0f);
    const std::vector<CEntity*>& renders = m_manager->GetRenderList();
    EXPECT_EQ(renders.end(), std::find(renders.begin(), renders.end(), m_effector)) << "never drawn";

    // Only the target is stopped, and the attached effector has to stand still with it.
    m_target->Stop();
    const float frozen = m_target->GetX();
    m_manager->Update(0.25f);
    EXPECT_EQ(frozen, m_target->GetX());
    m_target->Go();
    m_manager->Update(0.25f);
    EXPECT_GT(m_target->GetX(), frozen);

    m_target->Destroy();
    EXPECT_FALSE(m_effector->IsAlive());
    // Read after Destroy and before the update: Destroy just marks the pair as dead, and the next
    // update frees both, which lowers the count by 2.
    const int before = ZelvoFramework::CCountBase::s_instanceCount;
    m_manager->Update(0.25f);
    EXPECT_EQ(before - 2, ZelvoFramework::CCountBase::s_instanceCount);
    // Both objects are freed by now, so TearDown must not look at them.
    m_target = nullptr;
    m_effector = nullptr;
}

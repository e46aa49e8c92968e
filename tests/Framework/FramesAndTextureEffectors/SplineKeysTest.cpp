// Position keys along a cubic curve: the times and points of the x and y
// keys, the counts at the edges, and the effector's duration.
#include "Framework/Animation/SplineKeys.h"

#include <cmath>
#include <vector>

#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Entities/EntityFixture.h"

using ZelvoFramework::CAnimationEffector;
using ZelvoFramework::SKeyFrame;

namespace
{
// Copies the keys of one track in index order. In these tests track 1 holds x and track 2 holds y.
std::vector<SKeyFrame> Track(const CAnimationEffector& effector, int track)
{
    std::vector<SKeyFrame> keys;
    for (int i = 0; i < effector.GetKeyCount(track); ++i)
        keys.push_back(*effector.GetKey(track, i));
    return keys;
}

// The four points stand in the order in which the function takes them: the end point comes third,
// before the second control point. The curve rises from the start, bends over and comes down at
// the end, symmetric about x = 50.
const hgeVector kStart(0.0f, 0.0f);
const hgeVector kControl1(0.0f, 100.0f);
const hgeVector kEnd(100.0f, 0.0f);
const hgeVector kControl2(100.0f, 100.0f);

class SplineKeysTest : public EntityFixture
{
};
} // namespace

TEST_F(SplineKeysTest, SamplesTheCurveEvenlyInItsParameter)
{
    CAnimationEffector effector;
    // A count of 4 means four steps and therefore five keys, both ends included.
    MakePositionKeysBySpline(&effector, kStart, kControl1, kEnd, kControl2, 4, 1.0f, 0.0f);
    const std::vector<SKeyFrame> x = Track(effector, 1);
    const std::vector<SKeyFrame> y = Track(effector, 2);
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The steps are even in the parameter t, not in distance. At t = 0.25, x is 3 * 0.75 * 0.0625
    // * 100 + 0.015625 * 100 = 14.0625 + 1.5625 = 15.625, while a straight line would give 25. For
    // y both control points count: 42.1875 + 14.0625 = 56.25.
    const float xs[] = {0.0f, 15.625f, 50.0f, 84.375f, 100.0f};
    const float ys[] = {0.0f, 56.25f, 75.0f, 56.25f, 0.0f};
    ASSERT_EQ(5u, x.size());
    ASSERT_EQ(5u, y.size());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(times[i], x[i].m_time);
        EXPECT_FLOAT_EQ(times[i], y[i].m_time);
        EXPECT_NEAR(xs[i], x[i].m_value, 1e-4f) << i;
        EXPECT_NEAR(ys[i], y[i].m_value, 1e-4f) << i;
    }
    // Only the position tracks get keys; the others stay empty, so the effector can carry further
    // keys of its own there.
    for (int track = 3; track <= 7; ++track)
        EXPECT_EQ(0, effector.GetKeyCount(track));
    EXPECT_TRUE(effector.IsPaused()) << "not played";
}

TEST_F(SplineKeysTest, CountsOfOneAndZeroGiveTheEndsOrTheStartAlone)
{
    CAnimationEffector one;
    // One step leaves just t = 0 and t = 1, where the control points have no weight: the keys are
    // the start at 0.5 and the end at 0.5 + 2 = 2.5.
    MakePositionKeysBySpline(&one, hgeVector(5, 6), kControl1, hgeVector(50, 60), kControl2, 1, 2.0f, 0.5f);
    ASSERT_EQ(2, one.GetKeyCount(1));
    EXPECT_FLOAT_EQ(0.5f, one.GetKey(1, 0)->m_time);
    EXPECT_FLOAT_EQ(5.0f, one.GetKey(1, 0)->m_value);
    EXPECT_FLOAT_EQ(6.0f, one.GetKey(2, 0)->m_value);
    EXPECT_FLOAT_EQ(2.5f, one.GetKey(2, 1)->m_time);
    EXPECT_FLOAT_EQ(50.0f, one.GetKey(1, 1)->m_value);
    EXPECT_FLOAT_EQ(60.0f, one.GetKey(2, 1)->m_value);

    CAnimationEffector zero;
    // With no steps there is only the start key, at the start time; neither the end point nor the
    // duration shows up in the keys.
    MakePositionKeysBySpline(&zero, hgeVector(5, 6), kControl1, hgeVector(50, 60), kControl2, 0, 2.0f, 0.5f);
    ASSERT_EQ(1, zero.GetKeyCount(1));
    ASSERT_EQ(1, zero.GetKeyCount(2));
    EXPECT_FLOAT_EQ(0.5f, zero.GetKey(1, 0)->m_time);
    EXPECT_FLOAT_EQ(5.0f, zero.GetKey(1, 0)->m_value);
    EXPECT_FLOAT_EQ(6.0f, zero.GetKey(2, 0)->m_value);

    // A null effector is accepted, and the check is simply that the call returns.
    MakePositionKeysBySpline(nullptr, kStart, kControl1, kEnd, kControl2, 4, 1.0f, 0.0f); // nothing
}

TEST_F(SplineKeysTest, TheFlightWindowRaisesTheDurationOnlyWhenItIsLonger)
{
    CAnimationEffector effector;
    // The window runs from 1.1 to 1.1 + 0.75 = 1.85, and its end becomes the animation time.
    MakePositionKeysBySpline(&effector, kStart, kControl1, kEnd, kControl2, 8, 0.75f, 1.1f);
    const std::vector<SKeyFrame> x = Track(effector, 1);
    ASSERT_EQ(9u, x.size());
    EXPECT_FLOAT_EQ(1.1f, x.front().m_time);
    EXPECT_NEAR(1.85f, x.back().m_time, 1e-5f);
    // Only the upper bound has a tolerance, since the later times are rounded sums while the first
    // one is the start time itself.
    for (const SKeyFrame& key : x)
        EXPECT_TRUE(key.m_time >= 1.1f && key.m_time <= 1.85f + 1e-5f) << key.m_time;
    EXPECT_NEAR(1.85f, effector.GetAnimationTime(), 1e-5f);

    CAnimationEffector longer;
    // 3 s already covers the window's end at 1.85, so the time must not be shortened to it.
    longer.SetAnimationTime(3.0f);
    MakePositionKeysBySpline(&longer, kStart, kControl1, kEnd, kControl2, 8, 0.75f, 1.1f);
    EXPECT_EQ(3.0f, longer.GetAnimationTime());
}

TEST_F(SplineKeysTest, ACountAbove1000OrATimeThatIsNotFiniteAddsNoKeys)
{
    const float nan = std::nanf("");
    const struct
    {
        // 1001 is the first count over the limit. 0xFFFFFFFF is the largest 32-bit value, for
        // which count + 1 keys would wrap round to 0.
        unsigned int count;
        float duration;
        float startTime;
    } refused[] = {
        {1001u, 1.0f, 0.0f}, {0xFFFFFFFFu, 1.0f, 0.0f}, {4u, nan, 0.0f},
        {4u, 1.0f, nan},     {4u, INFINITY, 0.0f},      {4u, 1.0f, -INFINITY},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.duration << " " << c.startTime);
        CAnimationEffector effector;
        MakePositionKeysBySpline(&effector, kStart, kControl1, kEnd, kControl2, c.count, c.duration,
                                 c.startTime);
        // A refusal is complete: neither track may be left with part of the keys.
        EXPECT_EQ(0, effector.GetKeyCount(1));
        EXPECT_EQ(0, effector.GetKeyCount(2));
    }
    CAnimationEffector most;
    // The limit itself is allowed and gives 1000 + 1 keys.
    MakePositionKeysBySpline(&most, kStart, kControl1, kEnd, kControl2, 1000u, 1.0f, 0.0f);
    EXPECT_EQ(1001, most.GetKeyCount(1));
    EXPECT_NEAR(100.0f, most.GetKey(1, most.GetKeyCount(1) - 1)->m_value, 1e-2f) << "still ends at the end";
}

TEST(SplineKeyArguments, AcceptWholeCountsFrom0To1000AndFiniteTimes)
{
    const struct
    {
        // The count is a double here, so it can hold what an unsigned count cannot: -1, 2.5 and
        // NaN have to be refused before any conversion.
        double count;
        float duration;
        float startTime;
        bool accepted;
    } cases[] = {
        {0.0, 1.0f, 0.0f, true},           {1000.0, 1.0f, 0.0f, true},
        {7.0, -2.0f, -5.0f, true},         {-1.0, 1.0f, 0.0f, false},
        {2.5, 1.0f, 0.0f, false},          {1001.0, 1.0f, 0.0f, false},
        {4294967295.0, 1.0f, 0.0f, false}, {std::nan(""), 1.0f, 0.0f, false},
        {4.0, std::nanf(""), 0.0f, false}, {4.0, 1.0f, INFINITY, false},
    };
    // An empty result means that the arguments are accepted.
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, CheckSplineKeyArguments(c.count, c.duration, c.startTime).empty())
            << c.count << " " << c.duration << " " << c.startTime;
}

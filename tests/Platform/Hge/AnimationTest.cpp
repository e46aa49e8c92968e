/*
 * Drives hgeAnimation by frame number and by elapsed time, and checks which frame and texture
 * region result. Shown reads the region through the sprite base, while GetFrame and IsPlaying
 * report the playback state. Time is handed straight to Update, so no clock takes part, and at a
 * speed of 1 an Update(1.0f) is exactly one frame step. Play or Resume has to come before Update
 * for time to count. Tests that don't look at the region pass texture 0.
 */
#include <vector>

#include "FakeEngine.h"
#include "Platform/Hge/Animation.h"

namespace
{
class AnimationTest : public HgeTest
{
};

// The region shown now, as the sprite part sees it.
std::pair<float, float> Shown(const hgeAnimation& anim)
{
    float x, y, w, h;
    // The cast makes the call use hgeSprite's GetTextureRect. The animation's own rectangle
    // describes frame 0, which differs from the shown region once another frame is selected.
    static_cast<const hgeSprite&>(anim).GetTextureRect(&x, &y, &w, &h);
    return {x, y};
}
} // namespace

TEST_F(AnimationTest, FramesPastRightEdgeContinueOneRowLower)
{
    // 100 px wide: frames at 0, 32, 64 fit, the fourth starts the next row.
    hgeAnimation anim(engine().Texture_Create(100, 64), 5, 10, 0, 0, 32, 32);
    const std::vector<std::pair<float, float>> expected = {{0, 0}, {32, 0}, {64, 0}, {0, 32}, {32, 32}};
    for (int n = 0; n < 5; ++n)
    {
        anim.SetFrame(n);
        EXPECT_EQ(Shown(anim), expected[n]) << "frame " << n;
    }
    // Frame 0 starting mid-row: the next row still starts at x = 0.
    hgeAnimation offset(engine().Texture_Create(128, 64), 3, 10, 64, 16, 32, 16);
    offset.SetFrame(2);
    // Frames 0 and 1 sit at x = 64 and 96, the second ending at the edge 128. Frame 2 goes to x =
    // 0, one frame height below the start: 16 + 16 = 32.
    EXPECT_EQ(Shown(offset), std::make_pair(0.0f, 32.0f));
    // 32 / 64: the quad's texture coordinates have to follow the stored rectangle.
    EXPECT_FLOAT_EQ(offset.GetQuad().v[0].ty, 0.5f);
}

TEST_F(AnimationTest, SetFrameWrapsBothWays)
{
    hgeAnimation anim(0, 5, 10, 0, 0, 8, 8);
    // -6 catches a plain remainder: in C++ -6 % 5 is -1, and adding 5 gives 4. -10 leaves
    // remainder 0, which must stay 0 and not become 5.
    const int cases[][2] = {{0, 0}, {4, 4}, {5, 0}, {7, 2}, {-1, 4}, {-6, 4}, {-10, 0}};
    for (const auto& c : cases)
    {
        anim.SetFrame(c[0]);
        EXPECT_EQ(anim.GetFrame(), c[1]) << "SetFrame(" << c[0] << ")";
    }
}

TEST_F(AnimationTest, ModesPlayTheirSequence)
{
    struct Case
    {
        int mode;
        std::vector<int> frames; // after Play, then after each one-frame Update
        int stopsAfter;          // updates until IsPlaying is false; -1 never
    };
    // Without looping, one update past the last frame is what stops playback: forward reaches 2 on
    // the second update and stops on the third, still showing 2. Ping-pong shows the turning frame
    // once, so its single run is 0, 1, 2, 1, 0 and ends on the fifth update.
    const Case cases[] = {
        {HGEANIM_FWD | HGEANIM_NOLOOP, {0, 1, 2, 2}, 3},
        {HGEANIM_REV | HGEANIM_NOLOOP, {2, 1, 0, 0}, 3},
        {HGEANIM_FWD | HGEANIM_LOOP, {0, 1, 2, 0, 1}, -1},
        {HGEANIM_REV | HGEANIM_LOOP, {2, 1, 0, 2, 1}, -1},
        {HGEANIM_PINGPONG | HGEANIM_LOOP, {0, 1, 2, 1, 0, 1, 2}, -1},
        {HGEANIM_PINGPONG | HGEANIM_NOLOOP, {0, 1, 2, 1, 0, 0}, 5},
        {HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_NOLOOP, {2, 1, 0, 1, 2, 2}, 5},
    };
    for (const Case& c : cases)
    {
        hgeAnimation anim(0, 3, 1, 0, 0, 8, 8);
        anim.SetMode(c.mode);
        anim.Play();
        int stopped = -1;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            // Index 0 is the state right after Play, before any time passes, so reverse modes must
            // already stand on frame 2.
            if (i > 0)
                anim.Update(1.0f);
            EXPECT_EQ(anim.GetFrame(), c.frames[i]) << "mode " << c.mode << " step " << i;
            // Keeps the first step at which playback had ended; the later ones can't overwrite it.
            if (!anim.IsPlaying() && stopped < 0)
                stopped = static_cast<int>(i);
        }
        EXPECT_EQ(stopped, c.stopsAfter) << "mode " << c.mode;
    }
}

TEST_F(AnimationTest, UpdateAdvancesOnlyWhilePlayingWithSpeed)
{
    hgeAnimation anim(0, 4, 4, 0, 0, 8, 8);
    anim.Update(1.0f);
    EXPECT_EQ(anim.GetFrame(), 0) << "not playing";
    anim.Play();
    // At 4 frames per second a frame lasts 0.25 s. These 0.2 s change nothing visible but must be
    // remembered for the next call.
    anim.Update(0.2f);
    EXPECT_EQ(anim.GetFrame(), 0);
    anim.Update(0.05f); // 0.25 s in all: one frame
    EXPECT_EQ(anim.GetFrame(), 1);
    anim.Stop();
    anim.Update(1.0f);
    EXPECT_EQ(anim.GetFrame(), 1);
    // Resume goes on from frame 1; 0.5 s is two frames, so it ends on 3.
    anim.Resume();
    anim.Update(0.5f);
    EXPECT_EQ(anim.GetFrame(), 3);

    EXPECT_FLOAT_EQ(anim.GetSpeed(), 4.0f);
    // Speed 0 has no finite frame time. It must still read back as 0, freeze the frame however
    // long the update, and allow a new speed later.
    anim.SetSpeed(0);
    EXPECT_EQ(anim.GetSpeed(), 0.0f);
    anim.Update(100.0f);
    EXPECT_EQ(anim.GetFrame(), 3);
    anim.SetSpeed(12);
    EXPECT_EQ(anim.GetSpeed(), 12.0f);
}

TEST_F(AnimationTest, LongPauseLandsOnTheRightFrame)
{
    hgeAnimation loop(0, 4, 1, 0, 0, 8, 8);
    loop.Play();
    loop.Update(1e9f); // 1e9 steps, a whole number of loops
    EXPECT_EQ(loop.GetFrame(), 0);
    // Three more steps reach frame 3, which shows that the huge update left no stray remainder
    // behind.
    loop.Update(3.0f);
    EXPECT_EQ(loop.GetFrame(), 3);

    hgeAnimation once(0, 4, 1, 0, 0, 8, 8);
    once.SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    once.Play();
    once.Update(1e9f);
    EXPECT_EQ(once.GetFrame(), 3);
    EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AnimationTest, TextureRectReplacesFrameZero)
{
    hgeAnimation anim(engine().Texture_Create(256, 256), 4, 10, 0, 0, 32, 32);
    anim.SetFrame(2);
    anim.SetTextureRect(0, 64, 16, 16);
    float x, y, w, h;
    anim.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(y, 64.0f);
    EXPECT_EQ(w, 16.0f);
    // The shown region becomes the new rectangle itself although frame 2 is current. Frame 2's own
    // place, 0 + 2 * 16 = 32, is taken up by the next SetFrame.
    EXPECT_EQ(Shown(anim), std::make_pair(0.0f, 64.0f));
    anim.SetFrame(anim.GetFrame());
    EXPECT_EQ(Shown(anim), std::make_pair(32.0f, 64.0f));
    EXPECT_FLOAT_EQ(anim.GetWidth(), 16.0f);
}

TEST_F(AnimationTest, SetFramesKeepsAtLeastOneAndCopiesAreDeep)
{
    hgeAnimation anim(0, 4, 10, 0, 0, 8, 8);
    anim.SetFrame(3);
    // Frame 3 doesn't exist among two frames, so the current frame has to move into the new range.
    anim.SetFrames(2);
    EXPECT_EQ(anim.GetFrames(), 2);
    EXPECT_EQ(anim.GetFrame(), 1);
    anim.SetFrames(0);
    EXPECT_EQ(anim.GetFrames(), 1);

    hgeAnimation copy(anim);
    anim.SetFrames(6);
    anim.SetFrame(5);
    anim.Play();
    EXPECT_EQ(copy.GetFrames(), 1);
    EXPECT_EQ(copy.GetFrame(), 0);
    EXPECT_FALSE(copy.IsPlaying());
}

// One long update lands where as many single-frame updates land, in every mode,
// and stays a few steps of work whatever the counts.
TEST_F(AnimationTest, OneLongUpdateEqualsManyShortOnes)
{
    const int modes[] = {HGEANIM_FWD | HGEANIM_LOOP,
                         HGEANIM_REV | HGEANIM_LOOP,
                         HGEANIM_FWD | HGEANIM_NOLOOP,
                         HGEANIM_REV | HGEANIM_NOLOOP,
                         HGEANIM_PINGPONG | HGEANIM_LOOP,
                         HGEANIM_PINGPONG | HGEANIM_NOLOOP,
                         HGEANIM_PINGPONG | HGEANIM_REV | HGEANIM_LOOP};
    // One frame is the edge case: the ping-pong period 2 * (frames - 1) is then 0 and can't be
    // divided by. With five frames the period is 8, so 23 steps cover more than two full cycles.
    for (int mode : modes)
        for (int frames : {1, 2, 5})
            for (int steps = 1; steps <= 23; ++steps)
            {
                hgeAnimation slow(0, frames, 1, 0, 0, 8, 8), fast(0, frames, 1, 0, 0, 8, 8);
                for (hgeAnimation* a : {&slow, &fast})
                {
                    a->SetMode(mode);
                    a->Play();
                }
                for (int i = 0; i < steps; ++i)
                    slow.Update(1.0f);
                fast.Update(float(steps));
                EXPECT_EQ(slow.GetFrame(), fast.GetFrame()) << mode << " " << frames << " " << steps;
                EXPECT_EQ(slow.IsPlaying(), fast.IsPlaying()) << mode << " " << frames << " " << steps;
            }
}

TEST_F(AnimationTest, HugeFrameCountsAndRatesCostBoundedWork)
{
    for (int mode : {HGEANIM_FWD | HGEANIM_LOOP, HGEANIM_PINGPONG | HGEANIM_LOOP,
                     HGEANIM_FWD | HGEANIM_NOLOOP, HGEANIM_PINGPONG | HGEANIM_NOLOOP})
    {
        // Half a second at 3e38 frames per second is 1.5e38 steps, far beyond int. The ping-pong
        // period for this count, 4294967292, doesn't fit a 32-bit int either.
        hgeAnimation anim(0, 2147483647, 3e38f, 0, 0, 1e-30f, 8);
        anim.SetMode(mode);
        anim.Play();
        for (int i = 0; i < 10; ++i)
            anim.Update(0.5f); // each would be billions of single steps
        // The exact frame is not pinned down here, just that it is a valid index.
        EXPECT_GE(anim.GetFrame(), 0);
        EXPECT_LT(anim.GetFrame(), 2147483647);
    }
}

/*
 * Checks how music fades, cross-fades, stops and follows the master volume, one simulated frame at
 * a time. Calls such as PlayMusic and StopMusic set what a track should do, and the manager's
 * Update then moves the stream levels by 0.02 per frame, or in one jump without fade. After each
 * update a block is pulled from the memory device, so both the stream volume and the mixed sample
 * can be compared with the expected level. Two constant signals of different value show which
 * piece is heard.
 */
#include "MediaFixture.h"

#include <cmath>

using ZelvoFramework::CMusicTrack;

namespace
{

// Holds two pieces of volume 0.5 which, under the default master of 0.8, both aim at a level of
// 0.4. The files are 4410 frames long and a frame pulls 256, so a piece wraps around after about
// 17 frames and has to repeat to last through the longer tests.
class MusicTest : public MediaFixture
{
  protected:
    static constexpr float kDt = 0.1f;
    static constexpr float kStep = 0.02f; // 0.2 per second at dt 0.1

    void SetUp() override
    {
        MediaFixture::SetUp();
        // Constant signals, so every mixed sample shows the levels: 0.25 x A + 0.5 x B.
        ASSERT_TRUE(m_audio->CreateMusic("A", WriteConstantWav("a.wav", 0.25f, 4410).c_str(), 0.5f));
        ASSERT_TRUE(m_audio->CreateMusic("B", WriteConstantWav("b.wav", 0.5f, 4410).c_str(), 0.5f));
        m_a = m_audio->GetMusic("A");
        m_b = m_audio->GetMusic("B");
        ASSERT_NE(m_a, nullptr);
        ASSERT_NE(m_b, nullptr);
    }

    // Level a playing track sounds at; 0 when it is stopped.
    static float Heard(CMusicTrack* track) { return IsPlaying(track) ? StreamVolume(track) : 0.0f; }

    // One frame: the manager's update, then a block of mixed audio.
    float Frame()
    {
        // Update comes first, so the returned sample already carries the levels set in this frame.
        m_audio->Update(kDt);
        return PullFirstSample(256);
    }

    // Brings A to its full level (master 0.8 x 0.5).
    void StartA()
    {
        // The fade takes 20 frames; 40 leave room to spare and also move the position away from
        // the start.
        m_audio->PlayMusic("A", true);
        for (int i = 0; i < 40; ++i)
            Frame();
        ASSERT_FLOAT_EQ(StreamVolume(m_a), 0.4f);
    }

    // Borrowed from the manager, which frees both tracks when TearDown destroys it.
    CMusicTrack* m_a = nullptr;
    CMusicTrack* m_b = nullptr;
};

TEST_F(MusicTest, FadeInRisesAtTheFadeRateToItsTarget)
{
    m_audio->PlayMusic("A", true);
    EXPECT_EQ(m_audio->GetCurrentMusic(), m_a);
    EXPECT_TRUE(m_a->IsActive());
    EXPECT_TRUE(IsPlaying(m_a));
    EXPECT_TRUE(m_a->GetStream()->getRepeat());
    // A fade starts at the track floor of 0.001, not at 0.
    EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.001f);

    float previous = 0.001f;
    int frames = 0;
    while (StreamVolume(m_a) < 0.4f && frames < 100)
    {
        const float sample = Frame();
        const float level = StreamVolume(m_a);
        // The last step is shorter than the rest. After 19 steps the level is 0.001 + 0.38 =
        // 0.381, and the remaining 0.019 must not overshoot 0.4.
        EXPECT_NEAR(level - previous, std::min(kStep, 0.4f - previous), 1e-5f) << "frame " << frames;
        EXPECT_LE(level, 0.4f);
        EXPECT_NEAR(sample, 0.25f * level, 1e-5f);
        previous = level;
        ++frames;
    }
    EXPECT_EQ(frames, 20); // (0.4 - 0.001) / 0.02, rounded up
    // Held there.
    Frame();
    EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.4f);
}

TEST_F(MusicTest, PlayingAnotherPieceCrossFades)
{
    StartA();
    m_audio->PlayMusic("B", true);
    EXPECT_EQ(m_audio->GetCurrentMusic(), m_b);
    EXPECT_TRUE(m_a->IsStopping());
    EXPECT_FALSE(m_a->IsActive());
    EXPECT_TRUE(m_b->IsActive());

    float previousA = 0.4f;
    float previousB = 0.001f;
    int frames = 0;
    int stoppedAt = -1;
    for (; frames < 60; ++frames)
    {
        const float sample = Frame();
        const float a = StreamVolume(m_a);
        const float b = StreamVolume(m_b);
        // A stopped track keeps 0.001 as its stream volume but adds nothing to the mix, so Heard
        // counts it as 0.
        EXPECT_NEAR(sample, 0.25f * Heard(m_a) + 0.5f * Heard(m_b), 1e-5f) << "frame " << frames;
        if (stoppedAt < 0)
        {
            // A falls by 0.02 per update down to the floor; its twentieth step is 0.02 - 0.001 =
            // 0.019. Once it has stopped, its level is no longer checked.
            EXPECT_NEAR(previousA - a, std::min(kStep, previousA - 0.001f), 1e-5f) << "frame " << frames;
            EXPECT_GE(a, 0.001f);
            if (!IsPlaying(m_a))
            {
                // Stops in the very update that reaches the floor.
                EXPECT_FLOAT_EQ(a, 0.001f);
                EXPECT_FALSE(m_a->IsStopping());
                stoppedAt = frames;
            }
        }
        EXPECT_NEAR(b - previousB, std::min(kStep, 0.4f - previousB), 1e-5f) << "frame " << frames;
        previousA = a;
        previousB = b;
    }
    // The fall ends (a float floor compared with a double would never be reached).
    EXPECT_EQ(stoppedAt, 19);
    EXPECT_FLOAT_EQ(StreamVolume(m_b), 0.4f);
    EXPECT_FALSE(IsPlaying(m_a));
    EXPECT_NEAR(PullFirstSample(), 0.5f * 0.4f, 1e-5f);
}

TEST_F(MusicTest, ReplayingTheCurrentPieceNeverBreaks)
{
    StartA();
    // Nothing is pulled between here and the comparison below, so the position can change only if
    // PlayMusic itself moves it.
    const int position = Position(m_a);
    m_audio->PlayMusic("A", true);
    EXPECT_EQ(m_audio->GetCurrentMusic(), m_a);
    EXPECT_TRUE(m_a->IsActive());
    EXPECT_FALSE(m_a->IsStopping());
    EXPECT_TRUE(IsPlaying(m_a));
    EXPECT_EQ(Position(m_a), position);
    EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.4f);
    // A stop left pending by the replay would lower the level within these 30 frames, since a full
    // fade out takes 20.
    for (int i = 0; i < 30; ++i)
    {
        EXPECT_NEAR(Frame(), 0.25f * 0.4f, 1e-5f) << "frame " << i;
        EXPECT_TRUE(IsPlaying(m_a));
    }
}

TEST_F(MusicTest, WithoutFadeLevelsJumpOnTheNextUpdate)
{
    m_audio->PlayMusic("A", false);
    // Even without fade the call leaves the stream at the floor; the next update makes the jump.
    EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.001f);
    Frame();
    EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.4f);

    m_audio->PlayMusic("B", false);
    EXPECT_TRUE(IsPlaying(m_a)); // silenced by the update, not by the call
    const float sample = Frame();
    EXPECT_FALSE(IsPlaying(m_a));
    EXPECT_FALSE(m_a->IsStopping());
    EXPECT_FLOAT_EQ(StreamVolume(m_b), 0.4f);
    EXPECT_NEAR(sample, 0.5f * 0.4f, 1e-5f);
}

TEST_F(MusicTest, MasterMusicVolumeRampsOrJumps)
{
    struct Case
    {
        bool fade;
        int framesToReach;
    };
    // The way from 0.4 to 0.2 takes 0.2 / 0.02 = 10 updates with fade and one without.
    for (const Case c : {Case{true, 10}, Case{false, 1}})
    {
        SCOPED_TRACE(c.fade ? "fade" : "no fade");
        // The first pass leaves the master at 0.4, so each pass first goes back to 0.8 without
        // fade and needs just one frame to reach 0.4 again.
        m_audio->SetMusicVolume(0.8f, false);
        m_audio->PlayMusic("A", false);
        Frame();
        ASSERT_FLOAT_EQ(StreamVolume(m_a), 0.4f);

        // 0.4 -> 0.2 (0.4 x the track's 0.5).
        m_audio->SetMusicVolume(0.4f, c.fade);
        // The fade choice given with the master volume is handed on to the track.
        EXPECT_EQ(m_a->GetFade(), c.fade);
        int frames = 0;
        float previous = 0.4f;
        while (StreamVolume(m_a) > 0.2f && frames < 50)
        {
            Frame();
            if (c.fade)
            {
                EXPECT_NEAR(previous - StreamVolume(m_a), kStep, 1e-5f);
            }
            EXPECT_GE(StreamVolume(m_a), 0.2f);
            previous = StreamVolume(m_a);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToReach);
        EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.2f);
        EXPECT_NEAR(PullFirstSample(), 0.25f * 0.2f, 1e-5f);
    }
}

TEST_F(MusicTest, StopMusicKeepsThePositionForTheNextPlay)
{
    StartA();
    m_audio->StopMusic("A", true);
    EXPECT_EQ(m_audio->GetCurrentMusic(), nullptr);
    EXPECT_TRUE(m_a->IsStopping());
    int frames = 0;
    while (IsPlaying(m_a) && frames < 50)
    {
        Frame();
        ++frames;
    }
    // The fall from 0.4 to 0.001 takes the same 20 updates as the rise.
    EXPECT_EQ(frames, 20);
    const int position = Position(m_a);
    EXPECT_GT(position, 0);

    m_audio->PlayMusic("A", false);
    EXPECT_EQ(Position(m_a), position);
    EXPECT_TRUE(IsPlaying(m_a));
}

TEST_F(MusicTest, StopMusicClearsCurrentOnlyForAnExistingName)
{
    m_audio->PlayMusic("A", true);
    m_audio->StopMusic("nothing", true);
    EXPECT_EQ(m_audio->GetCurrentMusic(), m_a);

    // B is not current, but the name exists.
    m_audio->StopMusic("B", true);
    EXPECT_EQ(m_audio->GetCurrentMusic(), nullptr);
    EXPECT_TRUE(m_a->IsActive());
    EXPECT_TRUE(m_b->IsStopping());
}

TEST_F(MusicTest, TerminateStopsAndRewindsAtOnceAndKeepsCurrent)
{
    StartA();
    ASSERT_GT(Position(m_a), 0);
    // Works without an Update: the stream is stopped, rewound and silent as soon as the call
    // returns. The current music still points at A, so a null check on it does not tell whether
    // anything is heard.
    m_audio->TerminateMusic("A");
    EXPECT_FALSE(IsPlaying(m_a));
    EXPECT_EQ(Position(m_a), 0);
    EXPECT_FALSE(m_a->GetFade());
    EXPECT_FALSE(m_a->IsActive());
    EXPECT_EQ(m_audio->GetCurrentMusic(), m_a);
    EXPECT_NEAR(PullFirstSample(), 0.0f, 1e-6f);

    m_audio->TerminateMusic("nothing"); // no track: nothing happens
    Frame();
    EXPECT_FALSE(m_a->IsStopping());
}

TEST_F(MusicTest, TrackStopRewindsOnlyWithoutFade)
{
    StartA();
    // With fade: the update fades it out, the position stays.
    m_a->SetFade(true);
    m_a->Stop();
    EXPECT_TRUE(IsPlaying(m_a));
    EXPECT_TRUE(m_a->IsStopping());
    EXPECT_GT(Position(m_a), 0);

    // Play during a fade out takes the stop back, which makes the track active again for the
    // second half.
    m_a->Play();
    EXPECT_TRUE(m_a->IsActive());
    m_a->SetFade(false);
    m_a->Stop();
    EXPECT_FALSE(IsPlaying(m_a));
    EXPECT_EQ(Position(m_a), 0);
}

TEST_F(MusicTest, TrackVolumeAppliesAtOnceWithTheMaster)
{
    m_audio->SetMusicVolume(0.5f, true);
    // A was not started here, so the level comes from SetVolume alone: 0.6 x 0.5 = 0.3. The 4.0
    // below is first clamped to 0.999, giving 0.4995.
    m_a->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.3f);
    m_a->SetVolume(4.0f);
    EXPECT_FLOAT_EQ(m_a->GetVolume(), 0.999f);
    EXPECT_FLOAT_EQ(StreamVolume(m_a), 0.4995f);
}

} // namespace

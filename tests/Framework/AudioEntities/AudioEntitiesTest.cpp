// Sound and music entities on the memory audio device: looping by the entity,
// pause and resume through slots 6 and 7, volumes with the master sound
// volume, and silence when an entity is deleted.
#include <cmath>
#include <limits>

#include "AudioWorld.h"
#include "Framework/Media/MusicEntity.h"
#include "Framework/Media/SoundEntity.h"

using ZelvoFramework::CMusicTrack;
using ZelvoFramework::CSoundTrack;

namespace
{
class AudioEntitiesTest : public ::testing::Test
{
  protected:
    void SetUp() override { m_world.SetUp(); }
    void TearDown() override { m_world.TearDown(); }

    // A registered sound entity of a fresh short sound.
    CSoundEntity* MakeSound(const char* name, int frames, CSoundTrack** track)
    {
        *track = m_world.AddSound(name, frames);
        CSoundEntity* entity = new CSoundEntity(name);
        m_world.Entities().AddEntity(entity);
        m_world.Frame(); // joins the entity list
        return entity;
    }

    CAudioWorld m_world;
};

constexpr int kShort = 256;
} // namespace

TEST_F(AudioEntitiesTest, EntitiesOfUnknownNamesDoNothing)
{
    CSoundTrack* other = m_world.AddSound("other", kShort);
    CMusicTrack* music = m_world.AddMusic("piece", kShort);
    for (const char* name : {"missing", "", "Other", "piece"})
    {
        SCOPED_TRACE(name);
        CSoundEntity sound(name);
        EXPECT_EQ(nullptr, sound.GetTrack());
        EXPECT_EQ(CSoundEntity::SOUND_STOPPED, sound.GetSoundFlags());
        sound.Play(true);
        sound.Update(0.1f);
        sound.Stop();
        sound.Go();
        sound.SetVolume(0.3f);
        sound.StopSound();
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(CSoundEntity::SOUND_STOPPED, sound.GetSoundFlags());
        EXPECT_FLOAT_EQ(0.3f, sound.GetVolume());

        CMusicEntity musicEntity(std::string(name) == "piece" ? "other" : name);
        EXPECT_EQ(nullptr, musicEntity.GetTrack());
        musicEntity.Play(false);
        musicEntity.SetVolume(0.2f);
        musicEntity.Stop(false);
    }
    EXPECT_FALSE(CAudioWorld::IsPlaying(other));
    EXPECT_FALSE(CAudioWorld::IsPlaying(music));
    EXPECT_FALSE(music->IsActive());
    EXPECT_FLOAT_EQ(0.999f, music->GetVolume());
}

TEST_F(AudioEntitiesTest, SoundEntityTakesTheFirstTrackOfItsName)
{
    CSoundTrack* first = m_world.AddSound("dup", kShort);
    m_world.AddSound("dup", kShort);
    CSoundEntity sound("dup");
    EXPECT_EQ(first, sound.GetTrack());
    EXPECT_FLOAT_EQ(1.0f, sound.GetVolume());
    EXPECT_EQ(CSoundEntity::SOUND_STOPPED, sound.GetSoundFlags());
}

TEST_F(AudioEntitiesTest, PlayLoopsThroughTheEntityNotTheTrack)
{
    CSoundTrack* track = nullptr;
    CSoundEntity* sound = MakeSound("click", kShort, &track);

    sound->Play(true);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_FALSE(track->IsLooping());
    EXPECT_EQ(CSoundEntity::SOUND_LOOP, sound->GetSoundFlags());
    m_world.Pull(kShort + 64);
    EXPECT_FALSE(sound->IsPlaying()); // ended; the next frame starts it again
    m_world.Frame();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(0, CAudioWorld::Position(track));

    sound->Play(false);
    EXPECT_EQ(0u, sound->GetSoundFlags());
    m_world.Pull(kShort + 64);
    m_world.Frame();
    EXPECT_FALSE(sound->IsPlaying());

    sound->Play(true);
    m_world.Pull(64);
    sound->StopSound();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(0, CAudioWorld::Position(track));
    EXPECT_EQ(CSoundEntity::SOUND_LOOP | CSoundEntity::SOUND_STOPPED, sound->GetSoundFlags());
    m_world.Frame();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(AudioEntitiesTest, StopPausesAndGoResumesWhereTheSoundWas)
{
    CSoundTrack* track = nullptr;
    CSoundEntity* sound = MakeSound("loop", 4096, &track);
    sound->Play(true);
    m_world.Pull(1000);
    const int position = CAudioWorld::Position(track);
    ASSERT_GT(position, 0);

    sound->Stop();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(position, CAudioWorld::Position(track));
    EXPECT_TRUE(sound->GetSoundFlags() & CSoundEntity::SOUND_PAUSED);
    EXPECT_FALSE(sound->IsPaused()); // the entity keeps being updated
    m_world.Frame();
    m_world.Frame();
    EXPECT_FALSE(sound->IsPlaying());

    sound->Go();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(position, CAudioWorld::Position(track));
    EXPECT_TRUE(track->IsLooping()); // Go hands the loop bit to the track
    EXPECT_EQ(CSoundEntity::SOUND_LOOP, sound->GetSoundFlags());

    // Paused again after Go: the audio manager must not restart the track
    // while its screen is paused.
    m_world.Pull(500);
    sound->Stop();
    m_world.Frame();
    EXPECT_FALSE(sound->IsPlaying());
    sound->Go();
    EXPECT_TRUE(sound->IsPlaying());

    // StopSound clears the track's loop flag too: nothing starts it again.
    ASSERT_TRUE(track->IsLooping());
    sound->StopSound();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(track->IsLooping());
    EXPECT_EQ(0, CAudioWorld::Position(track));
    m_world.Frame();
    m_world.Frame();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(AudioEntitiesTest, ALoopingSoundBetweenItsEndAndItsReplayIsPausedToo)
{
    CSoundTrack* track = nullptr;
    CSoundEntity* sound = MakeSound("between", kShort, &track);
    sound->Play(true);
    m_world.Pull(kShort + 64);
    ASSERT_FALSE(sound->IsPlaying()); // ended; its replay is due in the next update

    sound->Stop(); // its screen stops
    EXPECT_EQ(CSoundEntity::SOUND_LOOP | CSoundEntity::SOUND_PAUSED, sound->GetSoundFlags());
    m_world.Frame();
    m_world.Frame();
    EXPECT_FALSE(sound->IsPlaying()) << "no replay under a stopped screen";

    sound->Go(); // and goes on: the sound starts from its beginning
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(0, CAudioWorld::Position(track));
    EXPECT_EQ(CSoundEntity::SOUND_LOOP, sound->GetSoundFlags());

    // A sound played once that has ended, or one stopped by StopSound, is
    // not paused by its screen.
    sound->Play(false);
    m_world.Pull(kShort + 64);
    sound->Stop();
    EXPECT_EQ(0u, sound->GetSoundFlags());
    sound->Play(true);
    sound->StopSound();
    sound->Stop();
    EXPECT_EQ(CSoundEntity::SOUND_LOOP | CSoundEntity::SOUND_STOPPED, sound->GetSoundFlags());
}

TEST_F(AudioEntitiesTest, PauseAndResumeGuards)
{
    CSoundTrack* track = nullptr;
    CSoundEntity* sound = MakeSound("guard", 4096, &track);

    // Not playing: Stop sets nothing, so Go does nothing.
    sound->Stop();
    EXPECT_EQ(CSoundEntity::SOUND_STOPPED, sound->GetSoundFlags());
    sound->Go();
    EXPECT_FALSE(sound->IsPlaying());

    // Paused, then stopped: Go does not resume.
    sound->Play(false);
    sound->Stop();
    sound->StopSound();
    sound->Go();
    EXPECT_FALSE(sound->IsPlaying());

    // Play keeps the paused bit: the entity neither loops nor sets volumes
    // until Go.
    sound->Play(true);
    EXPECT_EQ(CSoundEntity::SOUND_LOOP | CSoundEntity::SOUND_PAUSED, sound->GetSoundFlags());
    m_world.Pull(5000);
    m_world.Frame();
    EXPECT_FALSE(sound->IsPlaying());
    sound->Go();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(CSoundEntity::SOUND_LOOP, sound->GetSoundFlags());
}

TEST_F(AudioEntitiesTest, VolumeFollowsTheMasterSoundVolumeWithinAFrame)
{
    CSoundTrack* track = nullptr;
    CSoundEntity* sound = MakeSound("vol", 8192, &track);
    m_world.Audio().SetSoundVolume(0.8f);
    sound->Play(true);
    sound->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(0.4f, CAudioWorld::StreamVolume(track));
    m_world.Audio().SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(0.4f, CAudioWorld::StreamVolume(track));
    m_world.Frame();
    EXPECT_FLOAT_EQ(0.25f, CAudioWorld::StreamVolume(track));

    // The same value again changes nothing, not even a track set elsewhere.
    track->SetVolume(0.9f);
    sound->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(0.9f, track->GetVolume());

    // Stopped: the entity no longer sets the level.
    sound->StopSound();
    m_world.Frame();
    EXPECT_FLOAT_EQ(0.9f, track->GetVolume());
}

TEST_F(AudioEntitiesTest, VolumeIsClampedAndNaNIsRefused)
{
    CSoundTrack* track = m_world.AddSound("clamp", kShort);
    CSoundEntity sound("clamp");
    struct Case
    {
        float in;
        float entity;
        float track;
    };
    const Case cases[] = {
        {1.5f, 1.0f, 0.999f},
        {-1.0f, 0.0f, 0.001f},
        {0.25f, 0.25f, 0.25f},
        {std::numeric_limits<float>::quiet_NaN(), 0.25f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        sound.SetVolume(c.in);
        EXPECT_FLOAT_EQ(c.entity, sound.GetVolume());
        EXPECT_FLOAT_EQ(c.track, track->GetVolume());
    }
}

TEST_F(AudioEntitiesTest, DeletedSoundEntitySilencesItsTrack)
{
    CSoundTrack* track = nullptr;
    CSoundEntity* sound = MakeSound("gone", 4096, &track);
    sound->Play(true);
    sound->Stop();
    sound->Go(); // the track now loops by itself
    ASSERT_TRUE(track->IsLooping());
    sound->Destroy();
    m_world.Frame();
    EXPECT_FALSE(CAudioWorld::IsPlaying(track));
    EXPECT_FALSE(track->IsLooping());
    m_world.Frame();
    EXPECT_FALSE(CAudioWorld::IsPlaying(track));
}

TEST_F(AudioEntitiesTest, MusicEntityDrivesItsTrackButNotTheCurrentPiece)
{
    CMusicTrack* track = m_world.AddMusic("theme", 44100);
    m_world.AddMusic("theme", 44100);
    CMusicEntity music("theme");
    ASSERT_EQ(track, music.GetTrack());

    music.Play(false);
    EXPECT_TRUE(track->IsActive());
    EXPECT_FALSE(track->GetFade());
    EXPECT_TRUE(CAudioWorld::IsPlaying(track));
    EXPECT_EQ(nullptr, m_world.Audio().GetCurrentMusic());
    m_world.Frame();
    EXPECT_FLOAT_EQ(0.8f * 0.999f, CAudioWorld::StreamVolume(track));

    music.SetVolume(0.5f); // at once, with the master music volume
    EXPECT_FLOAT_EQ(0.4f, CAudioWorld::StreamVolume(track));
    music.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(0.999f, track->GetVolume());

    m_world.Pull(1000);
    music.Stop(true); // faded out by the manager's update, position kept
    EXPECT_TRUE(track->IsStopping());
    EXPECT_TRUE(CAudioWorld::IsPlaying(track));
    const int position = CAudioWorld::Position(track);
    EXPECT_GT(position, 0);

    music.Play(true);
    m_world.Pull(1000);
    music.Stop(false); // at once, rewound
    EXPECT_FALSE(CAudioWorld::IsPlaying(track));
    EXPECT_EQ(0, CAudioWorld::Position(track));

    // The inherited pause stays the entity's own.
    music.Stop();
    EXPECT_TRUE(music.IsPaused());
}

TEST_F(AudioEntitiesTest, DeletedMusicEntityStopsAndRewindsWhateverItsFade)
{
    CMusicTrack* track = m_world.AddMusic("bgm", 44100);
    CMusicEntity* music = new CMusicEntity("bgm");
    m_world.Entities().AddEntity(music);
    m_world.Frame(); // joins the entity list
    music->Play(true);
    m_world.Pull(2000);
    ASSERT_TRUE(track->GetFade());
    music->Destroy();
    m_world.Frame(); // deleted here
    EXPECT_FALSE(CAudioWorld::IsPlaying(track));
    EXPECT_EQ(0, CAudioWorld::Position(track));
    EXPECT_FALSE(track->IsActive());
}

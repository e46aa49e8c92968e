/*
 * Pins down how the audio manager makes, finds, plays and frees sounds and music, first on bare
 * objects with no device open and then on the fixture's memory device. The fixture tests write
 * constant-valued WAV files, so one pulled sample shows file value x track volume x master volume.
 * The mix moves on when a test pulls from it, and ended loops are started again by Update, so the
 * order of play, pull and Update calls matters. The static track count is compared with a base
 * taken beforehand, which shows that refused files and deletions leave no track behind.
 */
#include "MediaFixture.h"
#include "Platform/Test/TestApi.h"

#include <cmath>
#include <limits>

using ZelvoFramework::CMusicTrack;
using ZelvoFramework::CSoundTrack;
using ZelvoFramework::CTrack;

namespace
{

TEST(AudioManagerNoDevice, EveryOperationIsSafeAndCreatesNothing)
{
    // The backend is shared by the whole process, so it is put back at the end; otherwise later
    // tests would run without a device. The checks here are EXPECTs, which do not return early, so
    // the restoring line is reached even after a failed one.
    const platform::audio::EAudioBackend saved = platform::audio::GetBackend();
    platform::test::SetAudioBackend(platform::audio::BACKEND_NONE);
    const int base = CTrack::s_instanceCount;
    {
        // The inner scope destroys the manager before the last count, so the destructor is covered
        // too.
        AudioManager audio;
        EXPECT_FALSE(audio.OpenDevice());
        EXPECT_FALSE(audio.HasDevice());
        // The starting master volumes. The 0.8 for music matters elsewhere: the music tests expect
        // a track of volume 0.5 to settle at 0.8 x 0.5 = 0.4.
        EXPECT_FLOAT_EQ(audio.GetSoundVolume(), 1.0f);
        EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 0.8f);
        EXPECT_EQ(audio.GetCurrentMusic(), nullptr);

        // Answers true even for files that do not exist: the caller has nothing to report.
        EXPECT_TRUE(audio.CreateSound("click", "/nonexistent/click.wav", 0.5f));
        EXPECT_TRUE(audio.CreateMusic("theme", "/nonexistent/theme.ogg", 0.5f));
        EXPECT_EQ(CTrack::s_instanceCount, base);
        EXPECT_EQ(audio.GetSound("click"), nullptr);
        EXPECT_EQ(audio.GetMusic("theme"), nullptr);
        EXPECT_EQ(audio.FindSoundTrack("click"), nullptr);
        EXPECT_EQ(audio.FindMusicTrack("theme"), nullptr);

        // These calls name tracks that were not stored, and they have no device to work on. They
        // must return quietly and leave no current music.
        audio.PlaySound("click", true);
        audio.StopSound("click");
        audio.PlayMusic("theme", true);
        audio.StopMusic("theme", false);
        audio.TerminateMusic("theme");
        audio.SetMusicVolume(0.3f, true);
        audio.Update(0.1f);
        audio.DeleteAllTracks();
        EXPECT_EQ(audio.GetCurrentMusic(), nullptr);
    }
    EXPECT_EQ(CTrack::s_instanceCount, base);
    platform::test::SetAudioBackend(saved);
}

TEST(TrackVolume, ClampsIntoItsRange)
{
    struct Case
    {
        float in;
        float expected;
    };
    // A track's volume stays within 0.001 to 0.999, so 1.5 and 1.0 both give 0.999, and 0.0 gives
    // 0.001 instead of full silence. Comparisons with NaN are false, so a clamp written carelessly
    // would let it through; here it has to end at the floor.
    const Case cases[] = {
        {1.5f, 0.999f},   {1.0f, 0.999f}, {0.999f, 0.999f}, {0.5f, 0.5f},
        {0.001f, 0.001f}, {0.0f, 0.001f}, {-3.0f, 0.001f},  {std::numeric_limits<float>::quiet_NaN(), 0.001f},
    };
    // A track without a stream is enough for the clamp itself.
    CSoundTrack track("t", platform::audio::OutputStreamPtr(), nullptr);
    EXPECT_FLOAT_EQ(track.GetVolume(), 0.999f);
    for (const Case& c : cases)
    {
        track.SetVolume(c.in);
        EXPECT_FLOAT_EQ(track.GetVolume(), c.expected) << "input " << c.in;
    }
}

TEST(MasterVolume, ClampsIntoUnitRange)
{
    struct Case
    {
        float in;
        float expected;
    };
    // Unlike a track's volume, the master takes the full closed range: 0.0 stays 0.0, so the
    // master can mute completely. NaN counts as 0.
    const Case cases[] = {
        {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.3f, 0.3f},
        {0.0f, 0.0f},  {1.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    AudioManager audio; // the volumes are held with or without a device
    for (const Case& c : cases)
    {
        audio.SetSoundVolume(c.in);
        audio.SetMusicVolume(c.in, true);
        EXPECT_FLOAT_EQ(audio.GetSoundVolume(), c.expected) << "input " << c.in;
        EXPECT_FLOAT_EQ(audio.GetMusicVolume(), c.expected) << "input " << c.in;
    }
}

TEST(TrackName, LongNamesAreCutSafely)
{
    // A track made directly keeps the first 127 characters of its name. HasName then compares
    // against that cut name, so the full 300 characters no longer match. A null name matches
    // nothing.
    const std::string longName(300, 'x');
    CSoundTrack track(longName.c_str(), platform::audio::OutputStreamPtr(), nullptr);
    EXPECT_EQ(std::string(track.GetName()), std::string(127, 'x'));
    EXPECT_FALSE(track.HasName(longName.c_str()));
    EXPECT_FALSE(track.HasName(nullptr));

    // A null name is stored as an empty string, so GetName can be read without a null check.
    CSoundTrack unnamed(nullptr, platform::audio::OutputStreamPtr(), nullptr);
    EXPECT_STREQ(unnamed.GetName(), "");
}

using AudioManagerTest = MediaFixture;

TEST_F(AudioManagerTest, CreateSoundFailsOnBadFilesAndKeepsNothing)
{
    const std::string garbage = m_dir + "/garbage.wav";
    {
        FILE* f = std::fopen(garbage.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("RIFF\x10\0\0\0WAVEnot really a wave file", f);
        std::fclose(f);
    }
    // Four ways to fail: no such file, unreadable content as a sound and as music, and a null
    // path. Each has to answer false and leave the track count at its base.
    EXPECT_FALSE(m_audio->CreateSound("a", (m_dir + "/missing.wav").c_str(), 1.0f));
    EXPECT_FALSE(m_audio->CreateSound("b", garbage.c_str(), 1.0f));
    EXPECT_FALSE(m_audio->CreateMusic("c", garbage.c_str(), 1.0f));
    EXPECT_FALSE(m_audio->CreateSound("d", nullptr, 1.0f));
    EXPECT_EQ(CTrack::s_instanceCount, m_baseTracks);
    EXPECT_EQ(m_audio->GetSound("a"), nullptr);
    EXPECT_EQ(m_audio->GetSound("b"), nullptr);
    EXPECT_EQ(m_audio->GetMusic("c"), nullptr);
}

TEST_F(AudioManagerTest, NamesMatchExactlyAndOverlongNamesAreRefused)
{
    const std::string file = WriteConstantWav("s.wav", 0.5f, 100);
    // 127 characters is the longest name a track stores whole. The manager refuses 128 instead of
    // cutting it, because the cut track would answer to the 127-character name and could not be
    // found under its own.
    const std::string longest(127, 'n');
    const std::string tooLong(128, 'n');

    ASSERT_TRUE(m_audio->CreateSound("Click", file.c_str(), 1.0f));
    ASSERT_TRUE(m_audio->CreateSound(longest.c_str(), file.c_str(), 1.0f));
    EXPECT_FALSE(m_audio->CreateSound(tooLong.c_str(), file.c_str(), 1.0f));
    EXPECT_FALSE(m_audio->CreateMusic(tooLong.c_str(), file.c_str(), 1.0f));
    EXPECT_EQ(CTrack::s_instanceCount, m_baseTracks + 2);
    // Calling back() on an empty vector is undefined, hence the fatal check first. The line read
    // is the one logged by the refused CreateMusic.
    ASSERT_FALSE(m_log.empty());
    EXPECT_NE(m_log.back().find("too long"), std::string::npos);

    // Lookup goes by the whole name: a different case, a trailing space or a shorter prefix all
    // miss.
    EXPECT_NE(m_audio->GetSound("Click"), nullptr);
    EXPECT_EQ(m_audio->GetSound("click"), nullptr);
    EXPECT_EQ(m_audio->GetSound("Click "), nullptr);
    EXPECT_EQ(m_audio->GetSound("Clic"), nullptr);
    EXPECT_EQ(m_audio->GetSound(nullptr), nullptr);
    ASSERT_NE(m_audio->GetSound(longest.c_str()), nullptr);
    EXPECT_EQ(m_audio->GetSound(tooLong.c_str()), nullptr);
    // Sounds and music are separate name spaces.
    EXPECT_EQ(m_audio->GetMusic("Click"), nullptr);
}

TEST_F(AudioManagerTest, CreateAppliesTheVolumeAndCountsTracks)
{
    const std::string file = WriteConstantWav("s.wav", 0.5f, 100);
    m_audio->SetSoundVolume(0.5f);
    ASSERT_TRUE(m_audio->CreateSound("s", file.c_str(), 1.7f));
    ASSERT_TRUE(m_audio->CreateMusic("m", file.c_str(), 0.5f));
    EXPECT_EQ(CTrack::s_instanceCount, m_baseTracks + 2);

    CSoundTrack* sound = m_audio->GetSound("s");
    CMusicTrack* music = m_audio->GetMusic("m");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    // The requested 1.7 is clamped to 0.999 before the master is applied, so the stream gets 0.999
    // x 0.5 = 0.4995. The music gets 0.5 x the default master of 0.8 = 0.4.
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.999f);
    EXPECT_FLOAT_EQ(StreamVolume(sound), 0.999f * 0.5f);
    EXPECT_FLOAT_EQ(StreamVolume(music), 0.5f * 0.8f);
    EXPECT_FALSE(sound->GetStream()->isStreaming());
    EXPECT_TRUE(music->GetStream()->isStreaming());
    EXPECT_FALSE(IsPlaying(sound));
    EXPECT_FALSE(IsPlaying(music));
}

TEST_F(AudioManagerTest, TwoSoundsUnderOneNameBothPlayAndStop)
{
    // The different values tell the two sounds apart in the mix. 4000 frames outlast the few
    // hundred pulled here, so the silence at the end comes from StopSound and not from the files
    // running out.
    const std::string first = WriteConstantWav("first.wav", 0.25f, 4000);
    const std::string second = WriteConstantWav("second.wav", 0.5f, 4000);
    ASSERT_TRUE(m_audio->CreateSound("dup", first.c_str(), 0.999f));
    ASSERT_TRUE(m_audio->CreateSound("dup", second.c_str(), 0.999f));
    EXPECT_EQ(CTrack::s_instanceCount, m_baseTracks + 2);

    CSoundTrack* found = m_audio->GetSound("dup");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, m_audio->FindSoundTrack("dup"));

    m_audio->PlaySound("dup", false);
    EXPECT_TRUE(IsPlaying(found));
    // Both are heard: 0.999 x (0.25 + 0.5).
    EXPECT_NEAR(PullFirstSample(100), 0.999f * 0.75f, 1e-5f);
    // The first one found is the first one made.
    m_audio->StopSound("dup");
    // Starts the found track alone. Hearing 0.25 and not 0.5 shows that lookup returned the first
    // file.
    found->Play(false);
    EXPECT_NEAR(PullFirstSample(100), 0.999f * 0.25f, 1e-5f);

    m_audio->StopSound("dup");
    EXPECT_FALSE(IsPlaying(found));
    EXPECT_NEAR(PullFirstSample(), 0.0f, 1e-6f);
}

TEST_F(AudioManagerTest, SoundPlaysAtMasterTimesTrackVolume)
{
    const std::string file = WriteConstantWav("s.wav", 0.8f, 20000);
    ASSERT_TRUE(m_audio->CreateSound("s", file.c_str(), 0.5f));
    CSoundTrack* sound = m_audio->GetSound("s");
    ASSERT_NE(sound, nullptr);

    m_audio->SetSoundVolume(0.5f);
    m_audio->PlaySound("s", false);
    // Master 0.5 x track 0.5 = 0.25, so the 0.8 in the file comes out as 0.2.
    EXPECT_FLOAT_EQ(StreamVolume(sound), 0.25f);
    EXPECT_NEAR(PullFirstSample(), 0.8f * 0.25f, 1e-5f);

    // A playing sound keeps its level when the master changes ...
    m_audio->SetSoundVolume(1.0f);
    EXPECT_FLOAT_EQ(StreamVolume(sound), 0.25f);
    EXPECT_NEAR(PullFirstSample(), 0.8f * 0.25f, 1e-5f);
    // ... and takes it at its next play, which goes on from where it stood.
    const int position = Position(sound);
    EXPECT_GT(position, 0);
    m_audio->PlaySound("s", false);
    EXPECT_EQ(Position(sound), position);
    EXPECT_NEAR(PullFirstSample(), 0.8f * 0.5f, 1e-5f);

    // The track's own SetVolume applies at once, with the master.
    m_audio->SetSoundVolume(0.5f);
    // No PlaySound follows, yet the stream goes to 0.2 x 0.5 = 0.1.
    sound->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(StreamVolume(sound), 0.1f);
}

TEST_F(AudioManagerTest, StopSoundPausesWithoutRewindingAndClearsLoop)
{
    const std::string file = WriteConstantWav("s.wav", 0.5f, 20000);
    ASSERT_TRUE(m_audio->CreateSound("s", file.c_str(), 0.999f));
    CSoundTrack* sound = m_audio->GetSound("s");
    m_audio->PlaySound("s", true);
    EXPECT_TRUE(sound->IsLooping());
    // Moves 500 frames into the file, so that a rewind in StopSound would show up as position 0.
    PullFirstSample(500);

    m_audio->StopSound("s");
    EXPECT_FALSE(IsPlaying(sound));
    EXPECT_FALSE(sound->IsLooping());
    EXPECT_EQ(Position(sound), 500);
    // No longer looping: the update does not start it again.
    m_audio->Update(0.1f);
    EXPECT_FALSE(IsPlaying(sound));
}

TEST_F(AudioManagerTest, UpdateRestartsOnlyLoopingSoundsThatEnded)
{
    const std::string file = WriteConstantWav("short.wav", 0.5f, 100);
    ASSERT_TRUE(m_audio->CreateSound("loop", file.c_str(), 0.999f));
    ASSERT_TRUE(m_audio->CreateSound("once", file.c_str(), 0.999f));
    CSoundTrack* loop = m_audio->GetSound("loop");
    CSoundTrack* once = m_audio->GetSound("once");

    m_audio->PlaySound("loop", true);
    m_audio->PlaySound("once", false);
    // 150 frames run past the 100 in the file. The mix does not restart the looping sound itself;
    // that waits for the next Update.
    PullFirstSample(150); // both reach their end
    EXPECT_FALSE(IsPlaying(loop));
    EXPECT_FALSE(IsPlaying(once));

    m_audio->Update(0.016f);
    EXPECT_TRUE(IsPlaying(loop));
    EXPECT_EQ(Position(loop), 0);
    EXPECT_FALSE(IsPlaying(once));
    EXPECT_NEAR(PullFirstSample(), 0.5f * 0.999f, 1e-5f);
}

TEST_F(AudioManagerTest, DeleteAllTracksForgetsEverythingAndClearsCurrentMusic)
{
    const std::string file = WriteConstantWav("s.wav", 0.5f, 4000);
    ASSERT_TRUE(m_audio->CreateSound("s", file.c_str(), 0.999f));
    ASSERT_TRUE(m_audio->CreateMusic("m", file.c_str(), 0.999f));
    m_audio->PlaySound("s", true);
    m_audio->PlayMusic("m", true);
    ASSERT_NE(m_audio->GetCurrentMusic(), nullptr);
    // This pointer keeps the stream readable after its track is deleted, so the test can see that
    // deletion also stopped it.
    platform::audio::OutputStreamPtr sound = m_audio->GetSound("s")->GetStream();

    m_audio->DeleteAllTracks();
    EXPECT_EQ(CTrack::s_instanceCount, m_baseTracks);
    EXPECT_EQ(m_audio->GetCurrentMusic(), nullptr);
    EXPECT_EQ(m_audio->FindSoundTrack("s"), nullptr);
    EXPECT_EQ(m_audio->FindMusicTrack("m"), nullptr);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(m_audio->HasDevice());

    // Still usable afterwards.
    m_audio->Update(0.1f);
    // The name was forgotten with its track, so this call finds nothing to play.
    m_audio->PlayMusic("m", true);
    ASSERT_TRUE(m_audio->CreateSound("s", file.c_str(), 0.999f));
    EXPECT_NE(m_audio->GetSound("s"), nullptr);
}

TEST_F(AudioManagerTest, TracksOutliveAFailedReopenAndAreStillFreed)
{
    const std::string file = WriteConstantWav("s.wav", 0.5f, 4000);
    ASSERT_TRUE(m_audio->CreateSound("s", file.c_str(), 0.999f));
    ASSERT_TRUE(m_audio->CreateMusic("m", file.c_str(), 0.999f));
    // Reopening now fails and leaves the manager without a device but with its tracks. The Get
    // lookups then answer null, while the Find lookups still search what is stored. TearDown puts
    // the backend back.
    platform::test::SetAudioBackend(platform::audio::BACKEND_NONE);
    EXPECT_FALSE(m_audio->OpenDevice());
    EXPECT_EQ(m_audio->GetSound("s"), nullptr);
    EXPECT_NE(m_audio->FindSoundTrack("s"), nullptr);
    EXPECT_EQ(CTrack::s_instanceCount, m_baseTracks + 2);
    // TearDown checks that destroying the manager frees both tracks.
}

} // namespace

// Play / stop / reset / repeat / end semantics of output streams, whole and streamed,
// checked sample by sample on the memory device.
#include "AudioFixture.h"

namespace audiotest
{
namespace
{

// The parameter selects a streamed sound (true) or one loaded whole (false). Each TEST_P body runs
// once for either value with the same expectations, so the two implementations cannot drift apart
// in behaviour.
class PlaybackTest : public AudioFixture, public ::testing::WithParamInterface<bool>
{
  protected:
    bool streaming() const { return GetParam(); }
};

// Long enough to span several decode chunks of a streamed sound, and not a multiple
// of any block size.
const int kLength = 20011;

TEST_P(PlaybackTest, PlaysEveryFrameOnceThenStopsAndRewinds)
{
    AudioDevicePtr device = openMemory();
    const std::vector<float> signal = ramp(kLength);
    OutputStreamPtr sound = openSound(device, writeWav("ramp.wav", 44100, 1, signal), streaming());
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->getLength(), kLength);
    EXPECT_FALSE(sound->isPlaying());

    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    // The 500 extra frames go past the end, so one pull covers the signal, the exact frame where
    // it stops and the silence after it.
    const std::vector<float> out = pull(device, kLength + 500);
    for (int i = 0; i < kLength; ++i)
    {
        // Exact equality works because the file stores floats and neither the rate nor the volume
        // changes the samples. The mono signal has to appear unchanged in both channels.
        ASSERT_EQ(out[2 * i], signal[i]) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], signal[i]) << "frame " << i;
    }
    for (int i = kLength; i < kLength + 500; ++i)
        ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;

    // Reaching the end clears the playing state and rewinds, without a call to stop() or reset().
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 0);

    // A looped sound of the game plays it again after the end: it starts from 0.
    sound->play();
    const std::vector<float> again = pull(device, 10);
    EXPECT_EQ(again[0], signal[0]);
    // Index 18 is 2 * 9, the left channel of frame 9.
    EXPECT_EQ(again[18], signal[9]);
}

TEST_P(PlaybackTest, RepeatWrapsWithoutGap)
{
    AudioDevicePtr device = openMemory();
    const std::vector<float> signal = ramp(kLength);
    OutputStreamPtr music = openSound(device, writeWav("loop.wav", 44100, 1, signal), streaming());
    ASSERT_TRUE(music);
    music->setRepeat(true);
    EXPECT_TRUE(music->getRepeat());
    music->play();

    // 2 * 20011 + 777 = 40799 frames cross the loop point twice. The final position is counted
    // within the file, hence 777 and not 40799.
    const int total = 2 * kLength + 777;
    const std::vector<float> out = pull(device, total);
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(out[2 * i], signal[i % kLength]) << "frame " << i;
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->getPosition(), 777);
}

TEST_P(PlaybackTest, StopKeepsPositionAndPlayResumesThere)
{
    AudioDevicePtr device = openMemory();
    const std::vector<float> signal = ramp(kLength);
    OutputStreamPtr sound = openSound(device, writeWav("ramp.wav", 44100, 1, signal), streaming());
    ASSERT_TRUE(sound);
    sound->play();
    pull(device, 12345);
    sound->stop();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 12345);

    // The device can still be pulled while the sound is stopped; those 100 frames are silence and
    // must not use up any of the sound.
    EXPECT_EQ(pull(device, 100)[0], 0.0f); // silent while stopped
    EXPECT_EQ(sound->getPosition(), 12345);

    sound->play();
    const std::vector<float> out = pull(device, 3);
    EXPECT_EQ(out[0], signal[12345]);
    // Index 4 is the left channel of the third frame, so playback goes on from 12345 without
    // skipping or repeating.
    EXPECT_EQ(out[4], signal[12347]);
}

TEST_P(PlaybackTest, PlayWhilePlayingChangesNothing)
{
    AudioDevicePtr device = openMemory();
    const std::vector<float> signal = ramp(kLength);
    OutputStreamPtr sound = openSound(device, writeWav("ramp.wav", 44100, 1, signal), streaming());
    ASSERT_TRUE(sound);
    sound->play();
    pull(device, 9000);
    // A second play() must not rewind, nor drop what has already been decoded.
    sound->play();
    EXPECT_EQ(sound->getPosition(), 9000);
    EXPECT_EQ(pull(device, 1)[0], signal[9000]);
}

TEST_P(PlaybackTest, ResetRewindsAndKeepsThePlayState)
{
    AudioDevicePtr device = openMemory();
    const std::vector<float> signal = ramp(kLength);
    OutputStreamPtr sound = openSound(device, writeWav("ramp.wav", 44100, 1, signal), streaming());
    ASSERT_TRUE(sound);

    // Playing: goes on from the start.
    sound->play();
    pull(device, 15000);
    // In a streamed sound, audio decoded ahead from around frame 15000 may be waiting at this
    // point. It has to be discarded, or the next pull would play it before frame 0.
    sound->reset();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 0);
    std::vector<float> out = pull(device, 2);
    EXPECT_EQ(out[0], signal[0]);
    EXPECT_EQ(out[2], signal[1]);

    // Stopped: stays stopped at 0, then plays from 0.
    pull(device, 9000);
    sound->stop();
    // Resetting after the stop must not start the sound again; the silent pull below confirms it.
    sound->reset();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 0);
    EXPECT_EQ(pull(device, 1)[0], 0.0f);
    sound->play();
    EXPECT_EQ(pull(device, 1)[0], signal[0]);
}

TEST_P(PlaybackTest, TurningRepeatOffNearTheEndStopsAtTheEnd)
{
    // The streamed read-ahead has already decoded the start again; it must not play.
    AudioDevicePtr device = openMemory();
    const std::vector<float> signal = ramp(kLength);
    OutputStreamPtr sound = openSound(device, writeWav("ramp.wav", 44100, 1, signal), streaming());
    ASSERT_TRUE(sound);
    sound->setRepeat(true);
    sound->play();
    // Leaves exactly 100 frames to the end, with repeat still on so that read-ahead may already
    // have wrapped.
    pull(device, kLength - 100);
    sound->setRepeat(false);
    const std::vector<float> out = pull(device, 200);
    // Of the 200 frames pulled, 0 to 99 are the tail of the signal, so frame 99 is its last sample
    // and frame 100 has to be silent.
    EXPECT_EQ(out[2 * 99], signal[kLength - 1]);
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 0);
}

TEST_P(PlaybackTest, ChannelLayoutsComeOutStereo)
{
    // One channel is copied to both sides, two pass straight through, and of three the first two
    // are kept.
    struct Case
    {
        int channels;
        std::vector<float> frame; // one source frame
        float left, right;
    };
    const Case cases[] = {
        {1, {0.25f}, 0.25f, 0.25f},
        {2, {0.25f, -0.5f}, 0.25f, -0.5f},
        {3, {0.25f, -0.5f, 0.75f}, 0.25f, -0.5f}, // beyond front left/right dropped
    };
    AudioDevicePtr device = openMemory();
    for (const Case& c : cases)
    {
        std::vector<float> samples;
        for (int i = 0; i < 100; ++i)
            samples.insert(samples.end(), c.frame.begin(), c.frame.end());
        const std::string file =
            writeWav("ch" + std::to_string(c.channels) + ".wav", 44100, c.channels, samples);
        // The stream is released at the end of each pass, so an earlier layout cannot be mixed
        // into the next one's output.
        OutputStreamPtr sound = openSound(device, file, streaming());
        ASSERT_TRUE(sound);
        sound->play();
        const std::vector<float> out = pull(device, 100);
        EXPECT_EQ(out[0], c.left) << c.channels << " channels";
        EXPECT_EQ(out[1], c.right) << c.channels << " channels";
        // Index 198 is the left channel of frame 99, the last one: a wrong stride through the
        // source frames would show here even if frame 0 came out right.
        EXPECT_EQ(out[198], c.left) << c.channels << " channels";
    }
}

TEST_P(PlaybackTest, DroppingTheLastReferenceStopsTheSound)
{
    AudioDevicePtr device = openMemory();
    OutputStreamPtr sound = openSound(device, writeWav("c.wav", 44100, 1, constant(5000, 0.5f)), streaming());
    ASSERT_TRUE(sound);
    // A repeating sound does not end by itself, so the silence after the release can come only
    // from dropping the reference.
    sound->setRepeat(true);
    sound->play();
    EXPECT_EQ(pull(device, 10)[0], 0.5f);
    sound.reset();
    EXPECT_EQ(pull(device, 10)[0], 0.0f);
}

TEST_P(PlaybackTest, StreamOutlivesTheCallersDeviceReference)
{
    AudioDevicePtr device = openMemory();
    OutputStreamPtr sound = openSound(device, writeWav("c.wav", 44100, 1, constant(5000, 0.5f)), streaming());
    ASSERT_TRUE(sound);
    // The raw pointer keeps nothing alive. It stays valid after the reset below because the stream
    // owns a reference, and must not be used once the stream is gone.
    CAudioDevice* raw = device.get();
    device.reset(); // the stream still holds it
    sound->play();
    std::vector<float> out(20);
    // Calls the layer directly because pull() takes an owning pointer, which this test has just
    // given up. The 20 floats are 10 stereo frames.
    ASSERT_TRUE(PullMemoryDevice(raw, out.data(), 10));
    EXPECT_EQ(out[0], 0.5f);
}

// The generator ends the test names in Whole or Streamed in place of an index, so a failure tells
// which kind of sound broke.
INSTANTIATE_TEST_SUITE_P(WholeAndStreamed, PlaybackTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Streamed" : "Whole"; });

} // namespace
} // namespace audiotest

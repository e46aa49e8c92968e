// Volume, summing, clamping and resampling of the mix.
#include "AudioFixture.h"

#include <cmath>
#include <limits>

namespace audiotest
{
namespace
{

class MixerTest : public AudioFixture
{
};

TEST_F(MixerTest, VolumeScalesExactlyFromTheNextBuffer)
{
    AudioDevicePtr device = openMemory();
    OutputStreamPtr sound = openSound(device, writeWav("c.wav", 44100, 1, constant(10000, 0.5f)), false);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->getVolume(), 1.0f);
    sound->play();
    // 0.5 and its half are exact in binary floating point, so these checks can use equality.
    EXPECT_EQ(pull(device, 4)[0], 0.5f);
    sound->setVolume(0.5f);
    const std::vector<float> out = pull(device, 4);
    EXPECT_EQ(out[0], 0.25f);
    // Index 7 is the right sample of the fourth and last frame. Together with index 0 it shows
    // that the new volume covers the whole buffer at once, with no fade.
    EXPECT_EQ(out[7], 0.25f);
    sound->setVolume(0.0f);
    EXPECT_EQ(pull(device, 4)[0], 0.0f);
}

TEST_F(MixerTest, GetVolumeReturnsTheStoredFloatClampedToUnitRange)
{
    AudioDevicePtr device = openMemory();
    OutputStreamPtr sound = openSound(device, writeWav("c.wav", 44100, 1, constant(100, 0.5f)), false);
    ASSERT_TRUE(sound);
    // Ordinary values must come back bit for bit, so a volume rounded to coarse steps would fail
    // on 0.001. Out-of-range input goes to the nearer limit, and NaN, which has no nearer limit,
    // counts as silence.
    const struct
    {
        float in, stored;
    } cases[] = {
        {0.001f, 0.001f},
        {0.3f, 0.3f},
        {0.999f * 0.8f, 0.999f * 0.8f},
        {-1.0f, 0.0f},
        {2.0f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases)
    {
        sound->setVolume(c.in);
        EXPECT_EQ(sound->getVolume(), c.stored) << "set " << c.in;
    }
}

TEST_F(MixerTest, StreamsSumAndClamp)
{
    // The sum is limited only after adding: 0.75 + 0.75 makes 1.5 and comes out as 1, while 0.5
    // and -0.5 cancel to 0.
    const struct
    {
        float a, b, expected;
    } cases[] = {
        {0.5f, 0.25f, 0.75f},
        {0.75f, 0.75f, 1.0f},
        {-0.75f, -0.75f, -1.0f},
        {0.5f, -0.5f, 0.0f},
    };
    AudioDevicePtr device = openMemory();
    for (const auto& c : cases)
    {
        OutputStreamPtr a = openSound(device, writeWav("a.wav", 44100, 1, constant(1000, c.a)), false);
        // One sound is whole and the other streamed, so both kinds meet in one mix.
        OutputStreamPtr b = openSound(device, writeWav("b.wav", 44100, 1, constant(1000, c.b)), true);
        ASSERT_TRUE(a && b);
        a->play();
        b->play();
        const std::vector<float> out = pull(device, 1000);
        EXPECT_EQ(out[0], c.expected) << c.a << " + " << c.b;
        // Index 1999 is the right sample of frame 999, the last frame of both sounds.
        EXPECT_EQ(out[1999], c.expected) << c.a << " + " << c.b;
    }
}

TEST_F(MixerTest, UpsamplingKeepsTheDurationAndPositionsStayInSourceFrames)
{
    AudioDevicePtr device = openMemory();
    OutputStreamPtr sound = openSound(device, writeWav("c.wav", 22050, 1, constant(22050, 0.5f)), false);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->getLength(), 22050);
    sound->play();
    // The device runs at twice the file's rate, so 22050 output frames use up 11025 source frames.
    std::vector<float> out = pull(device, 22050);
    EXPECT_EQ(sound->getPosition(), 11025); // half a second of the source
    // The extra 100 frames lie past the end, so a sound that runs too long would raise the count.
    const std::vector<float> rest = pull(device, 22050 + 100);
    out.insert(out.end(), rest.begin(), rest.end());
    int sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2)
    {
        if (out[i] != 0.0f)
        {
            ++sounding;
            // Interpolating between equal samples gives the same sample, so another value would
            // mean that silence was blended in, for instance at the last frame.
            ASSERT_EQ(out[i], 0.5f) << "frame " << i / 2;
        }
    }
    EXPECT_EQ(sounding, 44100);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(MixerTest, ResamplingInterpolatesLinearly)
{
    // 0, 0.5, 1 at half the device rate -> 0, 0.25, 0.5, 0.75, 1, then 1 held at the end.
    AudioDevicePtr device = openMemory();
    for (bool streaming : {false, true})
    {
        OutputStreamPtr sound = openSound(device, writeWav("r.wav", 22050, 1, {0.0f, 0.5f, 1.0f}), streaming);
        ASSERT_TRUE(sound);
        sound->play();
        // Each output frame advances half a source frame. Frame 1 lies between 0 and 0.5 and gives
        // 0.25; frame 5 is at 2.5, past the last sample, which is held. Three source frames thus
        // fill six output frames and the last two are silent.
        const std::vector<float> out = pull(device, 8);
        const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.0f, 0.0f};
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i << (streaming ? " streamed" : "");
    }
}

TEST_F(MixerTest, DownsamplingToASlowerDeviceKeepsTheDuration)
{
    AudioDevicePtr device = openMemory("rate=22050");
    ASSERT_EQ(device->getSampleRate(), 22050);
    OutputStreamPtr sound = openSound(device, writeWav("c.wav", 44100, 1, constant(44100, 0.5f)), true);
    ASSERT_TRUE(sound);
    sound->play();
    // Each output frame skips two source frames, so 44100 become 22050; the 50 surplus frames have
    // to be silent.
    const std::vector<float> out = pull(device, 22100);
    int sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        sounding += out[i] != 0.0f;
    EXPECT_EQ(sounding, 22050);
}

} // namespace
} // namespace audiotest

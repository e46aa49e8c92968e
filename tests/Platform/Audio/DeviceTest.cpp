// Backends, opening of sources and sounds, bad input, and use from several threads.
#include "AudioFixture.h"
#include "Platform/Test/TestApi.h"

#include <SDL.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace audiotest
{
namespace
{

class DeviceTest : public AudioFixture
{
};

TEST_F(DeviceTest, NoneBackendOpensNothingAndEveryCallIsHarmless)
{
    // Overrides the memory backend that SetUp chose; TearDown restores the default.
    platform::test::SetAudioBackend(BACKEND_NONE);
    AudioDevicePtr device = AdrOpenDevice("", "global=false");
    EXPECT_FALSE(device);

    // The temporary string from writeWav lives until the end of the full expression, so its
    // c_str() stays valid during the call.
    SampleSourcePtr source = AdrOpenSampleSource(writeWav("c.wav", 44100, 1, constant(100, 0.5f)).c_str());
    ASSERT_TRUE(source); // sources do not need a device
    EXPECT_FALSE(AdrOpenSound(device, source, false));
    EXPECT_FALSE(AdrOpenSound(device, source, true));
    // With neither device nor source the call still has to return an empty pointer.
    EXPECT_FALSE(AdrOpenSound(nullptr, nullptr, false));
    float out[4];
    EXPECT_FALSE(PullMemoryDevice(nullptr, out, 2));
}

TEST_F(DeviceTest, DeviceNamesSelectTheBackend)
{
    // With no backend selected, a device can come only from the name: "memory" opens one
    // regardless of the setting, while "null" and an unknown name give none.
    platform::test::SetAudioBackend(BACKEND_NONE);
    AudioDevicePtr memory = AdrOpenDevice("memory", "");
    ASSERT_TRUE(memory);
    EXPECT_STREQ(memory->getName(), "memory");
    EXPECT_EQ(memory->getSampleRate(), 44100);
    EXPECT_FALSE(AdrOpenDevice("null"));
    EXPECT_FALSE(AdrOpenDevice("no-such-device"));

    // "autodetect" and a null name fall back to the selected backend. It has to be switched first,
    // since under BACKEND_NONE there would be nothing to open.
    platform::test::SetAudioBackend(BACKEND_MEMORY);
    EXPECT_TRUE(AdrOpenDevice("autodetect"));
    EXPECT_TRUE(AdrOpenDevice(nullptr, nullptr));
}

TEST_F(DeviceTest, ParametersAreKeyValuePairsAndBadOnesAreIgnored)
{
    // The rows cover both separators (comma and semicolon), a space after one, an upper-case key,
    // and rates that are not numbers, too small or empty. A bad rate leaves the default of 44100
    // and does not make the open fail.
    const struct
    {
        const char* params;
        int rate;
    } cases[] = {
        {"global=false", 44100},
        {"global=false,rate=22050", 22050},
        {"rate=48000; global=true", 48000},
        {"RATE=32000", 32000},
        {"rate=abc", 44100},
        {"rate=1", 44100},
        {"rate=", 44100},
        {"garbage,,=x", 44100},
    };
    for (const auto& c : cases)
    {
        AudioDevicePtr device = AdrOpenDevice("memory", c.params);
        ASSERT_TRUE(device) << c.params;
        EXPECT_EQ(device->getSampleRate(), c.rate) << c.params;
    }
}

TEST_F(DeviceTest, PullRejectsOtherDevicesAndBadArguments)
{
    AudioDevicePtr device = openMemory();
    float out[4];
    // A null buffer is refused when there are frames to write, yet accepted below for zero frames,
    // where nothing is written.
    EXPECT_FALSE(PullMemoryDevice(device.get(), nullptr, 2));
    EXPECT_FALSE(PullMemoryDevice(device.get(), out, -1));
    EXPECT_TRUE(PullMemoryDevice(device.get(), nullptr, 0));
}

TEST_F(DeviceTest, FileNamesResolveWithEitherSeparatorAndAnyCase)
{
    ASSERT_EQ(mkdir(path("Sound").c_str(), 0755), 0);
    writeWav("Sound/Click.WAV", 44100, 1, constant(10, 0.5f));
    // On a case-sensitive file system neither "sound" nor "click.wav" exists as spelled, so the
    // folder and the file name both have to be matched without regard to case, after the
    // backslashes are turned into separators.
    const std::string asWritten = m_dir + "\\sound\\click.wav";
    EXPECT_TRUE(AdrOpenSampleSource(asWritten.c_str())) << asWritten;
}

TEST_F(DeviceTest, SourceReportsFormatAndLength)
{
    SampleSourcePtr source =
        AdrOpenSampleSource(writeWav("s.wav", 22050, 2, constant(2 * 300, 0.1f)).c_str());
    ASSERT_TRUE(source);
    int channels = 0, rate = 0;
    source->getFormat(channels, rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 22050);
    ESampleFormat format;
    source->getFormat(channels, rate, format);
    EXPECT_EQ(format, SAMPLE_FORMAT_FLOAT32);
    // Length counts frames, not samples: 600 interleaved samples in two channels are 300 frames.
    EXPECT_EQ(source->getLength(), 300);
    EXPECT_TRUE(source->isSeekable());

    // Reads are positioned; a seek outside the file is refused and changes nothing.
    float frame[2 * 10]; // the decoder may clear the whole buffer it was given
    // Frame 299 is the last of 300. Reading it leaves the position at 300, the end, which is a
    // valid position; 301 is the first one refused.
    EXPECT_EQ(source->readAt(299, 1, frame), 1);
    EXPECT_EQ(source->getPosition(), 300);
    EXPECT_FALSE(source->setPosition(301));
    EXPECT_FALSE(source->setPosition(-1));
    EXPECT_EQ(source->getPosition(), 300);
    // At the end a read returns 0 frames, although 10 were asked for.
    EXPECT_EQ(source->read(10, frame), 0);
    source->reset();
    EXPECT_EQ(source->getPosition(), 0);
}

TEST_F(DeviceTest, OtherContainersDecode)
{
    const struct
    {
        const char* name;
        int format;
    } cases[] = {
        {"s.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"s.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"s.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    };
    AudioDevicePtr device = openMemory();
    for (const auto& c : cases)
    {
        SF_INFO info = {};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = c.format;
        SNDFILE* sf = sf_open(path(c.name).c_str(), SFM_WRITE, &info);
        // With a null handle sf_strerror describes the most recent failed open, the one case where
        // no handle exists to ask.
        ASSERT_NE(sf, nullptr) << c.name << ": " << sf_strerror(nullptr);
        const std::vector<float> samples = constant(4410, 0.5f);
        // The writef call counts frames, which equal samples here because the file is mono.
        sf_writef_float(sf, samples.data(), 4410);
        sf_close(sf);

        OutputStreamPtr sound = openSound(device, path(c.name), false);
        ASSERT_TRUE(sound) << c.name;
        // The length has to be exact even for the lossy format; just the sample values get a
        // tolerance.
        EXPECT_EQ(sound->getLength(), 4410) << c.name;
        sound->play();
        const std::vector<float> out = pull(device, 4410);
        // Index 2 * 2000 is the left channel of frame 2000, well away from the start and end of
        // the 4410 frames, where a lossy codec's error on a sudden step is largest.
        EXPECT_NEAR(out[2 * 2000], 0.5f, 0.01f) << c.name; // lossy formats: near
    }
}

TEST_F(DeviceTest, MissingOrCorruptFilesGiveNullAndALogLine)
{
    std::string validHeader;
    {
        // A valid float WAV, then cut inside its header.
        const std::string file = writeWav("whole.wav", 44100, 1, constant(100, 0.5f));
        FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char bytes[64];
        // The file holds 100 four-byte samples besides its header, so all 64 bytes are read. The
        // edits below rely on that: they touch offsets 22 and 23 and cut at 30.
        const size_t n = std::fread(bytes, 1, sizeof bytes, f);
        std::fclose(f);
        validHeader.assign(bytes, n);
    }
    std::string zeroChannels = validHeader;
    // The count is a 16-bit field, so both of its bytes are cleared.
    zeroChannels[22] = 0; // fmt chunk channel count
    zeroChannels[23] = 0;

    // The literals given as plain C strings contain no zero byte, which would end the conversion
    // to std::string early.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.wav", ""},
        {"garbage.wav", std::string(1000, '\x5a')},
        {"cut-header.wav", validHeader.substr(0, 30)},
        {"zero-channels.wav", zeroChannels},
        {"riff-only.wav", "RIFF\xff\xff\xff\x7fWAVEfmt "},
    };
    for (const auto& c : cases)
    {
        // Cleared per case, so a line logged for an earlier file cannot satisfy the check for this
        // one.
        m_log.clear();
        EXPECT_FALSE(AdrOpenSampleSource(writeBytes(c.name, c.bytes).c_str())) << c.name;
        EXPECT_FALSE(m_log.empty()) << c.name;
    }

    m_log.clear();
    EXPECT_FALSE(AdrOpenSampleSource(path("missing.wav").c_str()));
    EXPECT_FALSE(AdrOpenSampleSource(""));
    EXPECT_FALSE(AdrOpenSampleSource(nullptr));
    // One line for each of the three failed opens: a missing file, an empty name and a null name.
    EXPECT_EQ(m_log.size(), 3u);
}

TEST_F(DeviceTest, TruncatedDataPlaysWhatIsThere)
{
    // The cut leaves 44 + 5000 * 4 + 200 = 20244 bytes, roughly 5000 of the 10000 four-byte
    // samples. The extra 200 bytes leave room for a header longer than 44 bytes.
    const std::string file = writeWav("t.wav", 44100, 1, constant(10000, 0.5f));
    // Drop the second half of the samples but keep the header's sizes.
    ASSERT_EQ(truncate(file.c_str(), 44 + 5000 * 4 + 200), 0);
    AudioDevicePtr device = openMemory();
    for (bool streaming : {false, true})
    {
        OutputStreamPtr sound = openSound(device, file, streaming);
        ASSERT_TRUE(sound) << streaming;
        sound->play();
        // Asks for more than the 10000 frames the header announces, so the sound reaches its end
        // whether that is taken from the header or from the data.
        const std::vector<float> out = pull(device, 12000);
        int sounding = 0;
        for (size_t i = 0; i < out.size(); i += 2)
            sounding += out[i] == 0.5f;
        // The bounds are loose because the exact number of surviving frames depends on the
        // header's size. They still tell a sound that played its remaining half from one that
        // failed or produced the full length.
        EXPECT_GT(sounding, 4000) << streaming;
        EXPECT_LT(sounding, 10000) << streaming;
        EXPECT_FALSE(sound->isPlaying()) << streaming;
        // Running out of data early has to end like a normal end: stopped and rewound to 0.
        EXPECT_EQ(sound->getPosition(), 0) << streaming;
    }
}

TEST_F(DeviceTest, EmptySoundFileOpensNoSound)
{
    // Whether a file without frames opens as a source is up to libsndfile; what is tested is that
    // no sound is made from such a source.
    const std::string file = writeWav("empty.wav", 44100, 1, {});
    SampleSourcePtr source = AdrOpenSampleSource(file.c_str());
    if (!source)
        GTEST_SKIP() << "libsndfile refuses a WAV without frames";
    AudioDevicePtr device = openMemory();
    EXPECT_FALSE(AdrOpenSound(device, source, false));
    EXPECT_FALSE(AdrOpenSound(device, source, true));
}

TEST_F(DeviceTest, OperationsFromAnotherThreadWhileMixing)
{
    AudioDevicePtr device = openMemory();
    const std::string file = writeWav("c.wav", 44100, 1, constant(30000, 0.25f));
    std::atomic<bool> done(false);
    // A failed assertion returns from the lambda and so ends this thread; the join at the end
    // still works.
    std::thread mixer(
        [&]
        {
            std::vector<float> out(2 * 512);
            while (!done.load())
            {
                PullMemoryDevice(device.get(), out.data(), 512);
                for (float v : out)
                    ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
            }
        });
    // The remainders mix the variants: round 0 is streamed, repeating and stopped before release,
    // while round 1 is loaded whole, does not repeat and is released while still playing.
    for (int round = 0; round < 200; ++round)
    {
        OutputStreamPtr sound = openSound(device, file, round % 2 == 0);
        ASSERT_TRUE(sound);
        sound->setRepeat(round % 3 == 0);
        sound->play();
        sound->setVolume(0.5f);
        sound->reset();
        (void)sound->getPosition();
        if (round % 4 == 0)
            sound->stop();
        // Released while the mixer may be using it.
    }
    // The flag has to be set before the join, because the mixer loop has no other normal exit.
    done.store(true);
    mixer.join();
}

TEST_F(DeviceTest, SdlDeviceOpensAndPlaysOnTheDummyDriver)
{
    // The dummy driver needs no sound hardware. Without this setting the test is skipped, so it
    // does not depend on a real device.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "dummy")
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
    platform::test::SetAudioBackend(BACKEND_SDL);
    AudioDevicePtr device = AdrOpenDevice("", "global=false");
    if (!device)
        GTEST_SKIP() << "SDL audio did not open";
    EXPECT_STREQ(device->getName(), "sdl");
    EXPECT_EQ(device->getSampleRate(), 44100);

    // The dummy driver runs the callback in real time: positions advance on their own.
    OutputStreamPtr music = openSound(device, writeWav("m.wav", 44100, 2, constant(2 * 44100, 0.1f)), true);
    ASSERT_TRUE(music);
    // The file lasts one second. Repeating keeps the stream playing past that, so a slow poll does
    // not find it stopped and rewound.
    music->setRepeat(true);
    music->play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // 20000 frames are about 0.45 seconds at 44100 Hz; the ten-second deadline just keeps a
    // stalled callback from hanging the test.
    while (music->getPosition() < 20000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(music->getPosition(), 20000);
    EXPECT_TRUE(music->isPlaying());
    // A stream holds its device too, so both references have to go before the device can close and
    // the reopening below means anything.
    music.reset();
    device.reset();

    // The layer's own initialisation is balanced: a second open works.
    EXPECT_TRUE(AdrOpenDevice());
}

} // namespace
} // namespace audiotest

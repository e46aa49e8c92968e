/*
 * Runs each test against the memory backend, where sound is mixed when the test asks for it, so
 * output can be compared sample by sample with no clock involved. The usual path is writeWav, then
 * openMemory and openSound, play() on the stream, and pull() for the mixed frames. SetUp replaces
 * the log sink and the backend for the whole process, so TearDown has to put both back before the
 * next test.
 */
#pragma once
// Shared set-up of the audio tests: a private temporary folder, WAV files written with
// libsndfile (32-bit float, so the samples read back exactly), a memory device and a
// recorder of the layer's log lines.
#include "Platform/Audio/Audio.h"
#include "Platform/Test/TestApi.h"

#include <gtest/gtest.h>

#include "Common/WavFile.h"
#include "Platform/Log/Log.h"
#include <sndfile.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace audiotest
{

using namespace platform::audio;

class AudioFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/audio-test-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal pointer.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        platform::logging::SetSink(
            [this](const char* source, const std::string& line)
            {
                // The null test comes first because building a std::string from a null pointer is
                // undefined.
                if (source && std::string(source) == "audio")
                    m_log.push_back(line);
                else
                    platform::logging::ToStderr(source, line);
            });
        platform::test::SetAudioBackend(BACKEND_MEMORY);
    }

    void TearDown() override
    {
        // The sink's lambda captured this and writes to m_log, so it has to be gone before the
        // fixture is destroyed.
        platform::logging::SetSink(nullptr);
        platform::test::SetAudioBackend(BACKEND_SDL);
        std::string cmd = "rm -rf '" + m_dir + "'";
        (void)std::system(cmd.c_str());
    }

    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    // Interleaved samples, channels per frame.
    std::string writeWav(const std::string& name, int rate, int channels, const std::vector<float>& samples)
    {
        return WriteFloatWav(path(name), rate, channels, samples);
    }

    std::string writeBytes(const std::string& name, const std::string& bytes)
    {
        const std::string file = path(name);
        FILE* f = std::fopen(file.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return file;
    }

    // Values rise strictly between 0 and 1: ramp(3) gives 0.25, 0.5, 0.75. No sample equals
    // silence, and a skipped or repeated frame shows as a wrong value.
    static std::vector<float> ramp(int frames)
    {
        std::vector<float> v(frames);
        for (int i = 0; i < frames; ++i)
            v[i] = static_cast<float>(i + 1) / static_cast<float>(frames + 1);
        return v;
    }

    // The count is in samples, so a stereo file of 300 frames needs constant(2 * 300, value).
    static std::vector<float> constant(int frames, float value) { return std::vector<float>(frames, value); }

    AudioDevicePtr openMemory(const char* params = "global=false")
    {
        AudioDevicePtr device = AdrOpenDevice("", params);
        EXPECT_TRUE(device);
        return device;
    }

    OutputStreamPtr openSound(const AudioDevicePtr& device, const std::string& file, bool streaming)
    {
        SampleSourcePtr source = AdrOpenSampleSource(file.c_str());
        EXPECT_TRUE(source) << file;
        return AdrOpenSound(device, source, streaming);
    }

    // Pulls frames stereo frames; returns 2 x frames floats.
    static std::vector<float> pull(const AudioDevicePtr& device, int frames)
    {
        // Pre-filled with a value far outside the sample range, so a frame the mixer leaves
        // unwritten fails the comparison instead of passing as silence.
        std::vector<float> out(static_cast<size_t>(frames) * 2, -99.0f);
        EXPECT_TRUE(PullMemoryDevice(device.get(), out.data(), frames));
        return out;
    }

    std::string m_dir;
    std::vector<std::string> m_log;
};

} // namespace audiotest

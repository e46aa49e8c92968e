#pragma once
// Audio manager tests run on the memory device: nothing reaches a sound card, the
// mix advances only when pulled, and stream volumes read back exactly as set.
// Each test gets a private folder for the WAV files it writes (32-bit float, so
// constant signals come out of the mix as value x volume).
#include "Framework/Media/AudioManager.h"
#include "Platform/Test/TestApi.h"
#include "Platform/Audio/Audio.h"

#include <gtest/gtest.h>

#include "Common/WavFile.h"
#include "Platform/Log/Log.h"
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

class MediaFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "media-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_dir = pattern;
        m_savedBackend = platform::audio::GetBackend();
        platform::logging::SetSink(
            [this](const char* source, const std::string& line)
            {
                if (source && std::string(source) == "audio")
                    m_log.push_back(line);
                else
                    platform::logging::ToStderr(source, line);
            });
        platform::test::SetAudioBackend(platform::audio::BACKEND_MEMORY);
        m_baseTracks = ZelvoFramework::CTrack::s_instanceCount;
        m_audio.reset(new AudioManager());
        ASSERT_TRUE(m_audio->OpenDevice());
    }

    void TearDown() override
    {
        m_audio.reset();
        EXPECT_EQ(ZelvoFramework::CTrack::s_instanceCount, m_baseTracks);
        platform::test::SetAudioBackend(m_savedBackend);
        platform::logging::SetSink(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // A mono 44100 Hz file holding one value in every frame.
    std::string WriteConstantWav(const std::string& name, float value, int frames)
    {
        return ::WriteConstantWav(m_dir + "/" + name, value, frames);
    }

    // The left channel of the first of frames stereo frames mixed next.
    float PullFirstSample(int frames = 64)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2, -99.0f);
        EXPECT_TRUE(platform::audio::PullMemoryDevice(m_audio->GetDevice(), out.data(), frames));
        return out[0];
    }

    static float StreamVolume(ZelvoFramework::CMusicTrack* track) { return track->GetStream()->getVolume(); }
    static float StreamVolume(ZelvoFramework::CSoundTrack* track) { return track->GetStream()->getVolume(); }
    template <class T> static bool IsPlaying(T* track) { return track->GetStream()->isPlaying(); }
    template <class T> static int Position(T* track) { return track->GetStream()->getPosition(); }

    std::string m_dir;
    std::vector<std::string> m_log;
    std::unique_ptr<AudioManager> m_audio;
    int m_baseTracks = 0;
    platform::audio::EAudioBackend m_savedBackend = platform::audio::BACKEND_SDL;
};

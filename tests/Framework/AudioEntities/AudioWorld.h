#pragma once
// An engine object with an entity manager and an audio manager on the memory
// device (nothing reaches a sound card; the mix advances only when pulled),
// and WAV files written into a private folder. Teardown runs in the engine's
// order: entities first (they silence their tracks), then the tracks.
#include <gtest/gtest.h>
#include "Platform/Test/TestApi.h"

#include "Common/WavFile.h"
#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Framework/Core/Engine.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/AudioManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Log/Log.h"

class CAudioWorld
{
  public:
    void SetUp()
    {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("audio-entities-" + std::to_string(getpid()) + "-XXXXXX"))
                                  .string();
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
        m_baseEntities = ZelvoFramework::CCountBase::s_instanceCount;
        m_baseTracks = ZelvoFramework::CTrack::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_engine->m_audioManager = new AudioManager();
        ASSERT_TRUE(Audio().OpenDevice());
    }

    void TearDown()
    {
        if (m_engine)
        {
            delete m_engine->m_entityManager;
            m_engine->m_entityManager = nullptr;
            delete m_engine->m_audioManager;
            m_engine->m_audioManager = nullptr;
            m_engine.reset();
        }
        g_engine = nullptr;
        EXPECT_EQ(m_baseEntities, ZelvoFramework::CCountBase::s_instanceCount);
        EXPECT_EQ(m_baseTracks, ZelvoFramework::CTrack::s_instanceCount);
        platform::test::SetAudioBackend(m_savedBackend);
        platform::logging::SetSink(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    AudioManager& Audio() { return *m_engine->m_audioManager; }
    EntityManager& Entities() { return *m_engine->m_entityManager; }

    // A mono 44100 Hz float file holding one value in every frame.
    std::string WriteConstantWav(const std::string& name, float value, int frames)
    {
        return ::WriteConstantWav(m_dir + "/" + name, value, frames);
    }

    ZelvoFramework::CSoundTrack* AddSound(const char* name, int frames, float volume = 0.999f)
    {
        EXPECT_TRUE(Audio().CreateSound(
            name, WriteConstantWav(std::string(name) + ".wav", 0.5f, frames).c_str(), volume));
        return Audio().FindSoundTrack(name);
    }

    ZelvoFramework::CMusicTrack* AddMusic(const char* name, int frames, float volume = 0.999f)
    {
        EXPECT_TRUE(Audio().CreateMusic(
            name, WriteConstantWav(std::string(name) + ".wav", 0.5f, frames).c_str(), volume));
        return Audio().FindMusicTrack(name);
    }

    // Mixes the next frames on the memory device.
    void Pull(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(platform::audio::PullMemoryDevice(Audio().GetDevice(), out.data(), frames));
    }

    // The engine's order within one frame: entities, then the audio manager.
    void Frame(float dt = 0.016f)
    {
        Entities().Update(dt);
        Audio().Update(dt);
    }

    template <class T> static bool IsPlaying(T* track) { return track->GetStream()->isPlaying(); }
    template <class T> static int Position(T* track) { return track->GetStream()->getPosition(); }
    template <class T> static float StreamVolume(T* track) { return track->GetStream()->getVolume(); }

    std::string m_dir;
    std::vector<std::string> m_log;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
    int m_baseEntities = 0;
    int m_baseTracks = 0;
    platform::audio::EAudioBackend m_savedBackend = platform::audio::BACKEND_SDL;
};

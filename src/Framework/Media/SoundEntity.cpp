#include "Framework/Media/SoundEntity.h"

#include <algorithm>
#include <cmath>

#include "Framework/Core/Engine.h"
#include "Framework/Media/AudioManager.h"

using ZelvoFramework::CSoundTrack;

namespace
{
AudioManager* CurrentAudioManager()
{
    return g_engine ? g_engine->GetAudioManager() : nullptr;
}
} // namespace

CSoundEntity::CSoundEntity(const std::string& soundName)
    : m_soundFlags(SOUND_STOPPED), m_volume(1.0f), m_soundName(soundName), m_track(nullptr)
{
    if (m_soundName.empty())
        return;
    if (AudioManager* audio = CurrentAudioManager())
        m_track = audio->FindSoundTrack(m_soundName.c_str());
}

CSoundEntity::~CSoundEntity()
{
    // Tracks live as long as their manager; once it is gone (teardown out of
    // order) the pointer must not be followed.
    if (m_track && CurrentAudioManager())
        m_track->Stop();
}

void CSoundEntity::Play(bool loop)
{
    if (!m_track)
        return;
    m_track->Play(false);
    if (loop)
        m_soundFlags |= SOUND_LOOP;
    else
        m_soundFlags &= ~SOUND_LOOP;
    m_soundFlags &= ~SOUND_STOPPED;
}

void CSoundEntity::StopSound()
{
    if (!m_track)
        return;
    // The track's loop flag (set by Go) goes too, as in the destructor, or the
    // audio manager would start the stopped sound again.
    m_track->Stop();
    const platform::audio::OutputStreamPtr stream = m_track->GetStream();
    if (stream)
        stream->reset();
    m_soundFlags |= SOUND_STOPPED;
}

void CSoundEntity::SetVolume(float volume)
{
    if (std::isnan(volume) || volume == m_volume)
        return;
    m_volume = std::min(1.0f, std::max(0.0f, volume));
    if (m_track)
        m_track->SetVolume(m_volume);
}

bool CSoundEntity::IsPlaying() const
{
    if (!m_track)
        return false;
    const platform::audio::OutputStreamPtr stream = m_track->GetStream();
    return stream && stream->isPlaying();
}

void CSoundEntity::Update(float /*dt*/)
{
    if (!m_track || (m_soundFlags & (SOUND_PAUSED | SOUND_STOPPED)))
        return;
    if ((m_soundFlags & SOUND_LOOP) && !IsPlaying())
        m_track->Play(false);
    // Every frame, so a change of the master sound volume reaches the sound.
    m_track->SetVolume(m_volume);
}

void CSoundEntity::Stop()
{
    // The entity's own paused flag stays clear: Update keeps running and
    // returns early while the sound is paused.
    if (!m_track)
        return;
    // A looping sound that has just ended waits for its replay in the next
    // Update: it is paused as well, or it would start again under a stopped
    // screen.
    const bool awaitingReplay =
        (m_soundFlags & SOUND_LOOP) && !(m_soundFlags & (SOUND_STOPPED | SOUND_PAUSED));
    if (!IsPlaying() && !awaitingReplay)
        return;
    // The track's loop flag goes too, or the audio manager's update would
    // restart a sound resumed once by Go while its screen is paused.
    m_track->Stop();
    m_soundFlags |= SOUND_PAUSED;
}

void CSoundEntity::Go()
{
    if (!m_track || !(m_soundFlags & SOUND_PAUSED) || (m_soundFlags & SOUND_STOPPED))
        return;
    m_track->Play((m_soundFlags & SOUND_LOOP) != 0);
    m_soundFlags &= ~SOUND_PAUSED;
}

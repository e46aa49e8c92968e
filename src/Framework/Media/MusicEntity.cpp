#include "Framework/Media/MusicEntity.h"

#include "Framework/Core/Engine.h"
#include "Framework/Media/AudioManager.h"

namespace
{
AudioManager* CurrentAudioManager()
{
    return g_engine ? g_engine->GetAudioManager() : nullptr;
}
} // namespace

CMusicEntity::CMusicEntity(const std::string& musicName) : m_musicName(musicName), m_track(nullptr)
{
    if (m_musicName.empty())
        return;
    if (AudioManager* audio = CurrentAudioManager())
        m_track = audio->FindMusicTrack(m_musicName.c_str());
}

CMusicEntity::~CMusicEntity()
{
    // Whatever the fade flag was, the piece stops and rewinds now. A track
    // whose manager is gone is not followed.
    if (m_track && CurrentAudioManager())
    {
        m_track->SetFade(false);
        m_track->Stop();
    }
}

void CMusicEntity::Play(bool fade)
{
    if (!m_track)
        return;
    m_track->SetFade(fade);
    m_track->Play();
}

void CMusicEntity::Stop(bool fade)
{
    if (!m_track)
        return;
    m_track->SetFade(fade);
    m_track->Stop();
}

void CMusicEntity::SetVolume(float volume)
{
    if (m_track)
        m_track->SetVolume(volume);
}

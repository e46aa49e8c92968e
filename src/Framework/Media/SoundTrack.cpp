/*
 * Plays an in-memory sound and, while the loop flag is set, starts it again from Update once the
 * stream has ended. The level sent to the stream is the master sound volume times the track's own
 * volume, or the track's volume alone without an owner.
 */
#include "Framework/Media/SoundTrack.h"

#include "Framework/Media/AudioManager.h"

namespace ZelvoFramework
{

CSoundTrack::CSoundTrack(const char* name, const platform::audio::OutputStreamPtr& stream,
                         AudioManager* owner)
    : CTrack(name, owner), m_stream(stream), m_loop(false)
{
}

CSoundTrack::~CSoundTrack()
{
    m_stream.reset();
}

void CSoundTrack::Play(bool loop)
{
    m_loop = loop;
    if (!m_stream)
        return;
    const float master = m_owner ? m_owner->GetSoundVolume() : 1.0f;
    m_stream->setVolume(master * m_volume);
    m_stream->play();
}

void CSoundTrack::Update(float /*dt*/)
{
    if (!m_stream || m_stream->isPlaying())
        return;
    if (m_loop)
        Play(m_loop);
}

void CSoundTrack::SetVolume(float volume)
{
    CTrack::SetVolume(volume);
    if (!m_stream)
        return;
    const float master = m_owner ? m_owner->GetSoundVolume() : 1.0f;
    m_stream->setVolume(m_volume * master);
}

void CSoundTrack::Stop()
{
    if (m_stream)
        m_stream->stop();
    // If the flag stayed set, the next Update would find the stream silent and play it again.
    m_loop = false;
}

} // namespace ZelvoFramework

/*
 * Runs a looped music stream through two flags: Play sets active, Stop sets stopping, and Update
 * moves the stream's level frame by frame and ends a fade-out. The fade flag decides whether a
 * change of level is spread over frames or made in one step. Each method accepts a null stream and
 * then keeps only its flags and volume.
 */
#include "Framework/Media/MusicTrack.h"

#include "Framework/Media/AudioManager.h"

namespace ZelvoFramework
{

CMusicTrack::CMusicTrack(const char* name, const platform::audio::OutputStreamPtr& stream,
                         AudioManager* owner)
    : CTrack(name, owner), m_stream(stream), m_active(false), m_stopping(false), m_fade(true)
{
}

CMusicTrack::~CMusicTrack()
{
    m_stream.reset();
}

void CMusicTrack::Play()
{
    m_active = true;
    m_stopping = false;
    // A stream still fading out is left as it is; with stopping cleared, Update raises it again
    // from its present level.
    if (!m_stream || m_stream->isPlaying())
        return;
    m_stream->setRepeat(true);
    m_stream->setVolume(kMinVolume);
    m_stream->play();
}

void CMusicTrack::Update(float dt)
{
    if (!m_stream)
        return;
    const float step = kFadeRate * dt;

    if (m_active)
    {
        const float master = m_owner ? m_owner->GetMusicVolume() : 1.0f;
        const float target = master * m_volume;
        const float current = m_stream->getVolume();
        // The step never overshoots: at dt 0.5 the step is 0.1, so a level of 0.3 with target 0.35
        // lands on 0.35, not 0.4.
        if (target > current)
        {
            float level = target;
            if (m_fade && current + step < target)
                level = current + step;
            m_stream->setVolume(level);
        }
        else if (target < current)
        {
            float level = target;
            if (m_fade && current - step > target)
                level = current - step;
            m_stream->setVolume(level);
        }
    }

    if (m_stopping)
    {
        // Float against float: a float 0.001f is above the double 0.001, so mixing
        // the two would keep the fade from ever ending.
        float level = m_stream->getVolume();
        if (level > kMinVolume)
        {
            level = m_fade ? level - step : kMinVolume;
            if (level < kMinVolume)
                level = kMinVolume;
            m_stream->setVolume(level);
        }
        if (level <= kMinVolume)
        {
            // No reset here, unlike the immediate path in Stop, so a later Play goes on from this
            // position.
            m_stream->stop();
            m_stopping = false;
        }
    }
}

void CMusicTrack::SetVolume(float volume)
{
    CTrack::SetVolume(volume);
    if (!m_stream)
        return;
    const float master = m_owner ? m_owner->GetMusicVolume() : 1.0f;
    m_stream->setVolume(m_volume * master);
}

void CMusicTrack::Stop()
{
    m_active = false;
    m_stopping = true;
    // Reads the fade flag as it stands, so SetFade has to be called before Stop.
    if (!m_fade && m_stream)
    {
        m_stream->stop();
        m_stream->reset();
    }
}

} // namespace ZelvoFramework

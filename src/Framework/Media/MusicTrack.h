#pragma once
// A named music piece streamed from its file and looped. Its audible level is
// run by Update: it ramps toward master music volume x track volume while
// active, and down to silence (then stops) while stopping.
#include "Framework/Media/Track.h"
#include "Platform/Audio/OutputStream.h"

namespace ZelvoFramework
{

class CMusicTrack : public CTrack
{
  public:
    // Largest change of level per second while fading.
    static constexpr float kFadeRate = 0.2f;

    CMusicTrack(const char* name, const platform::audio::OutputStreamPtr& stream, AudioManager* owner);
    ~CMusicTrack() override;

    // Makes the track active; a stream that is not playing starts (repeating) at
    // the minimum level and Update brings it up.
    void Play();
    void Update(float dt) override;
    // Applies the volume (with the master music volume) to the stream at once.
    void SetVolume(float volume) override;
    // Makes the track stopping; without fade the stream stops and rewinds now.
    void Stop();
    void SetFade(bool fade) { m_fade = fade; }

    bool IsActive() const { return m_active; }
    bool IsStopping() const { return m_stopping; }
    bool GetFade() const { return m_fade; }
    // A new reference for the caller.
    platform::audio::OutputStreamPtr GetStream() const { return m_stream; }

  private:
    friend class ::AudioManager;

    // Stopping without touching the stream: Update fades it out (or silences it on
    // the next frame) and keeps its position.
    void BeginStopping(bool fade)
    {
        m_fade = fade;
        m_active = false;
        m_stopping = true;
    }

    platform::audio::OutputStreamPtr m_stream;
    bool m_active;
    bool m_stopping;
    bool m_fade;
};

} // namespace ZelvoFramework

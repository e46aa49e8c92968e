#pragma once
// A named sound decoded whole into memory; replayed by the manager's update
// while its loop flag is set.
#include "Framework/Media/Track.h"
#include "Platform/Audio/OutputStream.h"

namespace ZelvoFramework
{

class CSoundTrack : public CTrack
{
  public:
    CSoundTrack(const char* name, const platform::audio::OutputStreamPtr& stream, AudioManager* owner);
    ~CSoundTrack() override;

    // Plays from where the stream stands at master sound volume x track volume.
    void Play(bool loop);
    // Restarts a looping sound that has ended; dt is not used.
    void Update(float dt) override;
    // Also applies the volume (with the master sound volume) to the stream at once.
    void SetVolume(float volume) override;
    // Pauses (the position is kept) and clears the loop flag.
    void Stop();

    // A new reference for the caller.
    platform::audio::OutputStreamPtr GetStream() const { return m_stream; }
    bool IsLooping() const { return m_loop; }

  private:
    platform::audio::OutputStreamPtr m_stream;
    bool m_loop;
};

} // namespace ZelvoFramework

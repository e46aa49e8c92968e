#pragma once
// An entity that drives one named sound of the audio manager under script
// control: it replays the sound while looping, pauses and resumes with its
// screen (slots 6 and 7) and silences the sound when it is deleted. It draws
// nothing and never owns the track.
#include <cstdint>
#include <string>

#include "Framework/Entities/Entity.h"

namespace ZelvoFramework
{
class CSoundTrack;
}

class CSoundEntity : public ZelvoFramework::CEntity
{
  public:
    enum ESoundFlags : uint32_t
    {
        SOUND_LOOP = 1u << 0,    // replayed by Update when it ends
        SOUND_PAUSED = 1u << 1,  // stopped by Stop, resumed by Go
        SOUND_STOPPED = 1u << 2, // stopped by StopSound, cleared by Play
    };

    // Finds the first sound track of the name (none for ""); does not register
    // the entity.
    explicit CSoundEntity(const std::string& soundName);
    ~CSoundEntity() override;

    void Update(float dt) override; // 1
    void Stop() override;           // 6: pauses the sound, keeping its position
                                    //    (also a looping one between its end and its replay)
    void Go() override;             // 7: resumes a paused sound

    // The track itself plays once; the entity does the looping.
    void Play(bool loop);
    // Stops and rewinds; the track's own loop flag is cleared.
    void StopSound();
    // Clamped to 0..1; NaN is refused.
    void SetVolume(float volume);
    bool IsPlaying() const;

    uint32_t GetSoundFlags() const { return m_soundFlags; }
    float GetVolume() const { return m_volume; }
    const std::string& GetSoundName() const { return m_soundName; }
    ZelvoFramework::CSoundTrack* GetTrack() const { return m_track; }

  private:
    uint32_t m_soundFlags;
    float m_volume;
    std::string m_soundName;
    ZelvoFramework::CSoundTrack* m_track;
};

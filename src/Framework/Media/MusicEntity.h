#pragma once
// An entity that starts and stops one named music piece of the audio manager;
// the level of the piece is run by the manager's update. Deleting the entity
// stops the piece at once and rewinds it. It draws nothing and never owns the
// track.
#include <string>

#include "Framework/Entities/Entity.h"

namespace ZelvoFramework
{
class CMusicTrack;
}

class CMusicEntity : public ZelvoFramework::CEntity
{
  public:
    // Finds the first music track of the name (none for "").
    explicit CMusicEntity(const std::string& musicName);
    ~CMusicEntity() override;

    // The entity's pause (slot 6) stays reachable beside the music's Stop.
    using ZelvoFramework::CEntity::Stop;

    // Neither changes the audio manager's current music.
    void Play(bool fade);
    void Stop(bool fade);
    void SetVolume(float volume);

    const std::string& GetMusicName() const { return m_musicName; }
    ZelvoFramework::CMusicTrack* GetTrack() const { return m_track; }

  private:
    std::string m_musicName;
    ZelvoFramework::CMusicTrack* m_track;
};

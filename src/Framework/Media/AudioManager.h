#pragma once
// The one audio path of the game: opens the output device, holds the named sounds
// (decoded whole) and music pieces (streamed), plays them by name, fades music in
// and out and keeps the master sound and music volumes.
//
// Without a device every operation does nothing: CreateSound and CreateMusic answer
// true and the device-tested lookups (GetSound, GetMusic) answer null.
// Names match byte for byte; lookups take the first match, play and stop act on
// every track of the name, and names may repeat.
//
// Safe from the preload worker thread: one lock guards the track lists and the
// volumes, held only for the list work (never while a file is decoded).
#include "Framework/Media/MusicTrack.h"
#include "Framework/Media/SoundTrack.h"
#include "Platform/Audio/AudioDevice.h"

#include <mutex>
#include <vector>

class AudioManager
{
  public:
    AudioManager();
    ~AudioManager();

    // Opens the default device; answers whether one is now held.
    bool OpenDevice();
    bool HasDevice() const { return static_cast<bool>(m_device); }
    platform::audio::CAudioDevice* GetDevice() const { return m_device.get(); }

    // False when the file cannot be opened or decoded, or the name is longer than
    // CTrack::kMaxNameLength (nothing is kept then).
    bool CreateSound(const char* name, const char* file, float volume);
    bool CreateMusic(const char* name, const char* file, float volume);

    ZelvoFramework::CSoundTrack* GetSound(const char* name) const;
    ZelvoFramework::CMusicTrack* GetMusic(const char* name) const;
    // The same lookups without the device test.
    ZelvoFramework::CSoundTrack* FindSoundTrack(const char* name) const;
    ZelvoFramework::CMusicTrack* FindMusicTrack(const char* name) const;

    void PlaySound(const char* name, bool loop);
    void StopSound(const char* name);

    // Each track of the name in turn fades out the current piece, starts and
    // becomes current; replaying the current piece has no break.
    void PlayMusic(const char* name, bool fade);
    // Every track of the name is faded out (or silenced on the next update) with
    // its position kept; the current piece is cleared when the name exists.
    void StopMusic(const char* name, bool fade);
    // Stops and rewinds the first track of the name at once; the current piece
    // stays as it is.
    void TerminateMusic(const char* name);

    // Clamped to 0..1. Playing sounds keep their level until played again.
    void SetSoundVolume(float volume);
    float GetSoundVolume() const;
    // Clamped to 0..1; the music tracks' update moves to it (ramping when fade).
    void SetMusicVolume(float volume, bool fade);
    float GetMusicVolume() const;

    ZelvoFramework::CMusicTrack* GetCurrentMusic() const;

    // Music tracks first, then the looping sounds.
    void Update(float dt);
    void DeleteAllTracks();

  private:
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    platform::audio::OutputStreamPtr OpenStream(const char* name, const char* file, bool streaming) const;
    void DeleteTracks();

    platform::audio::AudioDevicePtr m_device;
    std::vector<ZelvoFramework::CSoundTrack*> m_sounds;
    std::vector<ZelvoFramework::CMusicTrack*> m_musicTracks;
    float m_soundVolume;
    float m_musicVolume;
    ZelvoFramework::CMusicTrack* m_currentMusic;
    // Recursive: a track's own calls come back into the manager.
    mutable std::recursive_mutex m_mutex;
};

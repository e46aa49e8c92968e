/*
 * Owns the named sound and music tracks, plays and stops them by name, and remembers which piece
 * of music is current. Tracks are opened first and then added to their list under the lock;
 * playback, volume changes and the frame update take the same lock. The mutex is recursive because
 * some methods call others that lock again. Without a device, creation reports success and
 * playback does nothing, so callers need no special case for a machine with no sound.
 */
#include "Framework/Media/AudioManager.h"

#include "Platform/Audio/Audio.h"

#include <cmath>
#include <cstring>

using ZelvoFramework::CMusicTrack;
using ZelvoFramework::CSoundTrack;
using ZelvoFramework::CTrack;

namespace
{
// NaN is tested by name because it fails both comparisons and would otherwise pass through.
// Examples: 1.3 gives 1, -0.2 gives 0, NaN gives 0.
float ClampUnit(float volume)
{
    if (std::isnan(volume) || volume < 0.0f)
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

// With duplicate names the track created first wins; null when no name matches.
template <class T> T* FindFirst(const std::vector<T*>& tracks, const char* name)
{
    for (T* track : tracks)
        if (track->HasName(name))
            return track;
    return nullptr;
}
} // namespace

AudioManager::AudioManager() : m_soundVolume(1.0f), m_musicVolume(0.8f), m_currentMusic(nullptr) {}

AudioManager::~AudioManager()
{
    // Not DeleteAllTracks alone: a failed reopen of the device can leave tracks
    // made on the earlier one, and they must not leak.
    DeleteAllTracks();
    DeleteTracks();
    // Released last, after the tracks whose streams were opened on it.
    m_device.reset();
}

// A failed open leaves m_device null even if an earlier device was in use. The track lists are not
// touched.
bool AudioManager::OpenDevice()
{
    m_device = platform::audio::AdrOpenDevice("", "global=false");
    return HasDevice();
}

platform::audio::OutputStreamPtr AudioManager::OpenStream(const char* name, const char* file,
                                                          bool streaming) const
{
    // A null name skips this check, and a name of exactly kMaxNameLength bytes is accepted.
    if (name && std::strlen(name) > static_cast<size_t>(CTrack::kMaxNameLength))
    {
        // The log shows the first 40 bytes of the name. That constructor copies 40 bytes without
        // looking for a terminator, so kMaxNameLength must stay at 39 or more.
        platform::audio::AudioLog("track name too long (" + std::to_string(std::strlen(name)) +
                                  " bytes, at most " + std::to_string(CTrack::kMaxNameLength) +
                                  "): " + std::string(name, 40) + "...");
        return platform::audio::OutputStreamPtr();
    }
    platform::audio::SampleSourcePtr source = platform::audio::AdrOpenSampleSource(file);
    if (!source)
        return platform::audio::OutputStreamPtr();
    return platform::audio::AdrOpenSound(m_device, source, streaming);
}

// False means the name was too long or the file or stream could not be opened; nothing is added
// then. True without a device adds nothing either, so a later GetSound for that name gives null.
bool AudioManager::CreateSound(const char* name, const char* file, float volume)
{
    if (!m_device)
        return true;
    // Decoded without the lock: the frame's update goes on meanwhile.
    platform::audio::OutputStreamPtr stream = OpenStream(name, file, false);
    if (!stream)
        return false;
    CSoundTrack* track = new CSoundTrack(name, stream, this);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    track->SetVolume(volume);
    m_sounds.push_back(track);
    return true;
}

bool AudioManager::CreateMusic(const char* name, const char* file, float volume)
{
    if (!m_device)
        return true;
    // Unlike a sound, music is opened for streaming. This too happens before the lock is taken.
    platform::audio::OutputStreamPtr stream = OpenStream(name, file, true);
    if (!stream)
        return false;
    CMusicTrack* track = new CMusicTrack(name, stream, this);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    track->SetVolume(volume);
    m_musicTracks.push_back(track);
    return true;
}

// Null without a device, even if tracks from an earlier one remain in the list; FindSoundTrack
// searches regardless.
CSoundTrack* AudioManager::GetSound(const char* name) const
{
    return m_device ? FindSoundTrack(name) : nullptr;
}

CMusicTrack* AudioManager::GetMusic(const char* name) const
{
    return m_device ? FindMusicTrack(name) : nullptr;
}

// The lock covers only the search. The returned pointer is not owned by the caller and dies with
// the next DeleteTracks.
CSoundTrack* AudioManager::FindSoundTrack(const char* name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return FindFirst(m_sounds, name);
}

CMusicTrack* AudioManager::FindMusicTrack(const char* name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return FindFirst(m_musicTracks, name);
}

void AudioManager::PlaySound(const char* name, bool loop)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device)
        return;
    // Acts on every match, not just the first: two sounds created under one name both play. An
    // unknown name is silently ignored.
    for (CSoundTrack* track : m_sounds)
        if (track->HasName(name))
            track->Play(loop);
}

void AudioManager::StopSound(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device)
        return;
    for (CSoundTrack* track : m_sounds)
        if (track->HasName(name))
            track->Stop();
}

void AudioManager::PlayMusic(const char* name, bool fade)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device)
        return;
    for (CMusicTrack* track : m_musicTracks)
    {
        if (!track->HasName(name))
            continue;
        // The old piece is told to stop before the new one starts and takes its place as the
        // current one.
        if (m_currentMusic)
            m_currentMusic->BeginStopping(fade);
        track->SetFade(fade);
        track->Play();
        m_currentMusic = track;
    }
}

void AudioManager::StopMusic(const char* name, bool fade)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device)
        return;
    for (CMusicTrack* track : m_musicTracks)
    {
        if (!track->HasName(name))
            continue;
        track->BeginStopping(fade);
        m_currentMusic = nullptr;
    }
}

void AudioManager::TerminateMusic(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Locks the mutex a second time on this thread, which works only because it is recursive. Only
    // the first track of that name is stopped.
    CMusicTrack* track = FindMusicTrack(name);
    if (!track)
        return;
    track->SetFade(false);
    track->Stop();
}

float AudioManager::GetSoundVolume() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_soundVolume;
}

float AudioManager::GetMusicVolume() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_musicVolume;
}

CMusicTrack* AudioManager::GetCurrentMusic() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_currentMusic;
}

void AudioManager::SetSoundVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_soundVolume = ClampUnit(volume);
}

// Stores the clamped level and passes the fade choice to the current piece alone; no track's own
// volume is set here.
void AudioManager::SetMusicVolume(float volume, bool fade)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_musicVolume = ClampUnit(volume);
    if (m_currentMusic)
        m_currentMusic->SetFade(fade);
}

void AudioManager::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device)
        return;
    for (CMusicTrack* track : m_musicTracks)
        track->Update(dt);
    // Sounds that do not loop get no frame time; music tracks always do.
    for (CSoundTrack* track : m_sounds)
        if (track->IsLooping())
            track->Update(dt);
}

void AudioManager::DeleteAllTracks()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device)
        return;
    for (CSoundTrack* track : m_sounds)
        track->Stop();
    // Each track keeps its own fade setting, but no fade can play out, as the tracks are deleted
    // before this call returns.
    for (CMusicTrack* track : m_musicTracks)
        track->BeginStopping(track->GetFade());
    DeleteTracks();
}

// Has no device check, unlike DeleteAllTracks, so the destructor can free tracks when no device is
// left. Pointers handed out earlier by GetSound, GetMusic or GetCurrentMusic are invalid
// afterwards. A second call finds empty lists and does nothing.
void AudioManager::DeleteTracks()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (CSoundTrack* track : m_sounds)
        delete track;
    for (CMusicTrack* track : m_musicTracks)
        delete track;
    m_sounds.clear();
    m_musicTracks.clear();
    // The current piece was one of them; leaving it set would dangle.
    m_currentMusic = nullptr;
}

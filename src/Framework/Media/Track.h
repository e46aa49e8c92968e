#pragma once
// Common part of the audio manager's named tracks: a name, the owning manager
// (whose master volumes scale the track) and the track's own volume.

class AudioManager;

namespace ZelvoFramework
{

class CTrack
{
  public:
    // The track's own volume stays inside this range: 0 would make the music fade
    // logic read a silent stream as finished, 1 leaves no headroom over the master.
    static constexpr float kMinVolume = 0.001f;
    static constexpr float kMaxVolume = 0.999f;
    static constexpr int kMaxNameLength = 127;

    // Live tracks; written into the engine log when the manager is destroyed.
    static int s_instanceCount;

    // A name longer than kMaxNameLength is cut there (the manager refuses such
    // names before it gets here); a null name reads as "".
    CTrack(const char* name, AudioManager* owner);
    virtual ~CTrack();

    virtual void Update(float dt) = 0;
    // Clamps into kMinVolume..kMaxVolume (NaN reads as the minimum).
    virtual void SetVolume(float volume);

    const char* GetName() const { return m_name; }
    float GetVolume() const { return m_volume; }
    AudioManager* GetOwner() const { return m_owner; }

    // Exact byte comparison, case counts; null matches nothing.
    bool HasName(const char* name) const;

  protected:
    AudioManager* m_owner;
    char m_name[kMaxNameLength + 1];
    float m_volume;

  private:
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;
};

} // namespace ZelvoFramework

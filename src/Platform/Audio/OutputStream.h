#pragma once
// A sound playing on a device: decoded whole (short sounds) or streamed from its open
// file in chunks while it plays (music). Every method is thread-safe (the mixer lock).
//
// Positions and lengths are in sample frames of the source, whatever the device rate.
// play() plays from where the stream stands and changes nothing while it plays; stop()
// pauses and keeps the position; reset() rewinds to 0 and leaves the play state alone.
// At the end without repeat the stream stops and its position returns to 0; with repeat
// it goes on from 0 without a gap. Volume is linear, clamped to 0..1, and applies from
// the next mix buffer. Dropping the last reference stops the stream.
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/RefCounted.h"
#include "Platform/Audio/SampleSource.h"

#include <mutex>
#include <vector>

namespace platform
{
namespace audio
{

class COutputStream : public CRefCounted
{
  public:
    // Null (logged) when the source cannot be decoded or is too long to hold whole.
    static RefPtr<COutputStream> Create(CAudioDevice* device, CSampleSource* source, bool streaming);

    void play();
    void stop();
    bool isPlaying();
    void reset();

    void setRepeat(bool repeat);
    bool getRepeat();
    void setVolume(float volume);
    float getVolume();

    int getPosition();
    int getLength();
    // Sample frames per second of the source.
    int getSampleRate() const { return m_rate; }
    bool isSeekable();
    bool isStreaming() const { return m_streaming; }

  private:
    friend class CMixer;

    // Decoded frames, always stereo, at the source rate.
    struct SChunk
    {
        std::vector<float> samples; // capacity reserved once, never regrown while mixing
        int start;
        int frames;
    };

    COutputStream(CAudioDevice* device, CSampleSource* source, bool streaming, int rate, int length);
    ~COutputStream() override;

    // All of these run with the mixer lock held.
    void mixLocked(float* accumulator, int frameCount, int deviceRate);
    bool needsRefillLocked() const;
    int nextWantedLocked() const;
    bool frameLocked(int frame, float& left, float& right);
    bool decodeInlineLocked(int frame);
    void clearQueueLocked();
    void advanceLocked(int frames);

    // Decodes ahead outside the mixer lock (serialised by m_fillMutex).
    void refill(int maxChunks);
    static int convertToStereo(const float* in, int frames, int channels, float* out);
    static bool decodeWhole(CSampleSource* source, std::vector<float>& out, int& length);

    RefPtr<CAudioDevice> m_device;
    CMixer& m_mixer;
    const bool m_streaming;
    const int m_rate;
    int m_length;
    int m_sourceChannels;
    bool m_seekable;

    // Guarded by the mixer lock.
    bool m_playing;
    bool m_repeat;
    float m_volume;
    int m_position;
    double m_fraction; // resampling phase between m_position and the next frame
    bool m_inMixer;

    // Whole sounds.
    std::vector<float> m_whole;

    // Streamed sounds: a ring of decoded chunks, filled ahead of the position.
    RefPtr<CSampleSource> m_source;
    std::vector<SChunk> m_chunks;
    int m_queueHead;
    int m_queueCount;
    std::vector<float> m_inlineRead; // source-channel buffer for the mix's own decode

    std::mutex m_fillMutex; // guards the two buffers below
    std::vector<float> m_fillRead;
    std::vector<float> m_fillStereo;
};

typedef RefPtr<COutputStream> OutputStreamPtr;

} // namespace audio
} // namespace platform

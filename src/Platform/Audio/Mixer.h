#pragma once
// The software mixer of one device: stereo 32-bit float at the device rate. Streams
// are resampled (linear), scaled by their volume, summed and clamped to -1..1.
//
// One lock guards the mixer and the state of every stream on it: the stream methods
// take it for a few instructions, the mix holds it for one buffer. Decoding of
// streamed sounds happens outside it (refillStreams), except when a stream has run
// dry, which the mix then mends on the spot rather than leave a gap.
#include <atomic>
#include <mutex>
#include <vector>

namespace platform
{
namespace audio
{

class COutputStream;

class CMixer
{
  public:
    explicit CMixer(int sampleRate);
    ~CMixer();
    CMixer(const CMixer&) = delete;
    CMixer& operator=(const CMixer&) = delete;

    int getSampleRate() const { return m_sampleRate; }

    // Mixes frameCount stereo frames (2 x frameCount floats) of every playing stream.
    void mix(float* out, int frameCount);

    // Decodes ahead for the playing streamed sounds that asked for more. Call it outside
    // the lock, after mix (the memory device does so at once, the SDL device on its
    // feeder thread).
    void refillStreams();
    bool refillWanted() const { return m_refillWanted.load(std::memory_order_acquire); }

    std::mutex& getLock() { return m_lock; }

    // Called by the streams with the lock held.
    void addPlaying(COutputStream* stream);
    void removePlaying(COutputStream* stream);
    void requestRefill() { m_refillWanted.store(true, std::memory_order_release); }

  private:
    int m_sampleRate;
    std::mutex m_lock;
    std::vector<COutputStream*> m_playing; // not owned: a stream leaves on its destruction
    std::vector<float> m_accumulator;
    std::mutex m_refillMutex;                 // one refiller at a time owns m_refillList
    std::vector<COutputStream*> m_refillList; // pinned (tryRef) while refilling
    std::atomic<bool> m_refillWanted;
};

} // namespace audio
} // namespace platform

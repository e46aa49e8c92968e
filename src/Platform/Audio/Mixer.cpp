#include "Platform/Audio/Mixer.h"

#include "Platform/Audio/OutputStream.h"

#include <algorithm>

namespace platform
{
namespace audio
{

namespace
{
const int kRefillChunks = 3; // at most the read-ahead depth of a stream
} // namespace

CMixer::CMixer(int sampleRate) : m_sampleRate(sampleRate), m_refillWanted(false)
{
    m_playing.reserve(64);
    m_refillList.reserve(64);
    m_accumulator.resize(4096 * 2);
}

CMixer::~CMixer() {}

void CMixer::addPlaying(COutputStream* stream)
{
    if (stream->m_inMixer)
        return;
    m_playing.push_back(stream);
    stream->m_inMixer = true;
}

void CMixer::removePlaying(COutputStream* stream)
{
    auto it = std::find(m_playing.begin(), m_playing.end(), stream);
    if (it != m_playing.end())
        m_playing.erase(it);
    stream->m_inMixer = false;
}

void CMixer::mix(float* out, int frameCount)
{
    if (frameCount <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    const size_t samples = static_cast<size_t>(frameCount) * 2;
    if (m_accumulator.size() < samples)
        m_accumulator.resize(samples); // once per larger buffer size, not per mix
    float* acc = m_accumulator.data();
    std::fill(acc, acc + samples, 0.0f);

    bool refill = false;
    size_t kept = 0;
    for (size_t i = 0; i < m_playing.size(); ++i)
    {
        COutputStream* stream = m_playing[i];
        stream->mixLocked(acc, frameCount, m_sampleRate);
        if (stream->m_playing)
        {
            m_playing[kept++] = stream;
            refill = refill || stream->needsRefillLocked();
        }
        else
        {
            stream->m_inMixer = false; // ended during this buffer
        }
    }
    m_playing.resize(kept);
    if (refill)
        m_refillWanted.store(true, std::memory_order_release);

    for (size_t i = 0; i < samples; ++i)
    {
        const float v = acc[i];
        out[i] = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
    }
}

void CMixer::refillStreams()
{
    std::lock_guard<std::mutex> refillLock(m_refillMutex);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_refillWanted.store(false, std::memory_order_release);
        for (COutputStream* stream : m_playing)
        {
            // A stream whose last reference is going away is skipped: its destructor
            // is waiting for this lock to take it out of the list.
            if (stream->needsRefillLocked() && stream->tryRef())
                m_refillList.push_back(stream);
        }
    }
    for (COutputStream* stream : m_refillList)
    {
        stream->refill(kRefillChunks);
        stream->unref(); // may destroy it; the mixer lock is not held here
    }
    m_refillList.clear();
}

} // namespace audio
} // namespace platform

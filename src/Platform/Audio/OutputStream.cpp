/*
 * Feeds one sound into the device mix, either from a fully decoded buffer or from a small ring of
 * chunks read from the source as it plays. CMixer calls mixLocked under its lock, which reads
 * frames, resamples them and moves the position, dropping chunks that are used up. refill puts new
 * chunks at the back of the ring from outside that lock. Playback state and the ring are shared
 * between both sides and guarded by the mixer lock. Where both locks are needed, m_fillMutex is
 * taken first, so refill must not be called with the mixer lock held.
 */
#include "Platform/Audio/OutputStream.h"

#include "Platform/Audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform
{
namespace audio
{

namespace
{
// Streamed sounds keep kChunkCount chunks of kChunkFrames decoded ahead (about half a
// second at 44.1 kHz); play() and reset() prefill the first one on the caller's thread.
const int kChunkFrames = 8192;
const int kChunkCount = 3;
// A whole sound longer than this (about 25 minutes at 44.1 kHz, 512 MB of floats) is
// refused rather than allocated.
const int kMaxWholeFrames = 1 << 26;
} // namespace

RefPtr<COutputStream> COutputStream::Create(CAudioDevice* device, CSampleSource* source, bool streaming)
{
    // Null arguments give null without a log line, unlike the failures below.
    if (!device || !source)
        return nullptr;
    int channels = 0, rate = 0;
    source->getFormat(channels, rate);
    if (!streaming)
    {
        std::vector<float> whole;
        int length = 0;
        if (!decodeWhole(source, whole, length))
            return nullptr;
        // The length passed on is the count of frames really decoded, not the one the header
        // declared. The source serves only for its format here, and the swap hands the samples
        // over without a copy.
        RefPtr<COutputStream> stream(new COutputStream(device, source, false, rate, length));
        stream->m_whole.swap(whole);
        return stream;
    }
    if (source->getLength() <= 0)
    {
        AudioLog("sound file '" + source->getPath() + "' holds no samples");
        return nullptr;
    }
    if (!source->isSeekable())
    {
        AudioLog("sound file '" + source->getPath() + "' cannot be streamed: it is not seekable");
        return nullptr;
    }
    return RefPtr<COutputStream>(new COutputStream(device, source, true, rate, source->getLength()));
}

// m_mixer refers into the device, which m_device keeps alive for the life of the stream. The
// streaming buffers get their full size here, so that neither the mix nor refill has to allocate.
COutputStream::COutputStream(CAudioDevice* device, CSampleSource* source, bool streaming, int rate,
                             int length)
    : m_device(device), m_mixer(device->getMixer()), m_streaming(streaming), m_rate(rate), m_length(length),
      m_sourceChannels(0), m_seekable(source->isSeekable()), m_playing(false), m_repeat(false),
      m_volume(1.0f), m_position(0), m_fraction(0.0), m_inMixer(false), m_queueHead(0), m_queueCount(0)
{
    int rateUnused = 0;
    source->getFormat(m_sourceChannels, rateUnused);
    if (m_streaming)
    {
        m_source = source;
        m_chunks.resize(kChunkCount);
        for (SChunk& chunk : m_chunks)
        {
            chunk.samples.resize(static_cast<size_t>(kChunkFrames) * 2);
            chunk.start = 0;
            chunk.frames = 0;
        }
        m_inlineRead.resize(static_cast<size_t>(kChunkFrames) * m_sourceChannels);
        m_fillRead.resize(static_cast<size_t>(kChunkFrames) * m_sourceChannels);
        m_fillStereo.resize(static_cast<size_t>(kChunkFrames) * 2);
    }
}

COutputStream::~COutputStream()
{
    // The mixer's list holds a bare pointer to this stream, so it must be gone before the members
    // are. Waiting for the lock also lets a running mix finish. The lock is released before
    // m_device, which may be the last reference to the device that owns the mutex.
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    if (m_inMixer)
        m_mixer.removePlaying(this);
    m_playing = false;
}

int COutputStream::convertToStereo(const float* in, int frames, int channels, float* out)
{
    if (channels == 1)
    {
        for (int i = 0; i < frames; ++i)
            out[2 * i] = out[2 * i + 1] = in[i];
    }
    else
    {
        // Beyond two channels only front left and right are kept.
        for (int i = 0; i < frames; ++i)
        {
            // With 6 channels, frame 2 is read from in[12] and in[13].
            out[2 * i] = in[i * channels];
            out[2 * i + 1] = in[i * channels + 1];
        }
    }
    return frames;
}

bool COutputStream::decodeWhole(CSampleSource* source, std::vector<float>& out, int& length)
{
    int channels = 0, rate = 0;
    source->getFormat(channels, rate);
    const int declared = source->getLength();
    if (declared > kMaxWholeFrames)
    {
        AudioLog("sound file '" + source->getPath() + "' is too long to load whole (" +
                 std::to_string(declared) + " frames)");
        return false;
    }
    out.assign(static_cast<size_t>(declared) * 2, 0.0f);
    std::vector<float> buffer(static_cast<size_t>(kChunkFrames) * channels);
    int done = 0;
    // readAt may return fewer frames than wanted, so the loop moves on by what it got. With full
    // reads, 20000 frames arrive as 8192, 8192 and 3616.
    while (done < declared)
    {
        const int want = std::min(kChunkFrames, declared - done);
        const int got = source->readAt(done, want, buffer.data());
        if (got <= 0)
            break;
        convertToStereo(buffer.data(), got, channels, out.data() + static_cast<size_t>(done) * 2);
        done += got;
    }
    if (done == 0)
    {
        AudioLog("sound file '" + source->getPath() + "' holds no readable samples");
        return false;
    }
    if (done < declared)
    {
        // A file shorter than its header claims: play what is there.
        AudioLog("sound file '" + source->getPath() + "' is truncated: " + std::to_string(done) + " of " +
                 std::to_string(declared) + " frames read");
        // frameLocked checks a frame only against m_length, so buffer and length must shrink
        // together.
        out.resize(static_cast<size_t>(done) * 2);
    }
    length = done;
    return true;
}

void COutputStream::play()
{
    if (m_streaming)
    {
        {
            std::lock_guard<std::mutex> lock(m_mixer.getLock());
            if (m_playing)
                return;
        }
        // Decode the first chunk here, so the mix does not have to under its lock.
        refill(1);
    }
    // The lock was free during refill, which takes it itself, so another thread may have started
    // the stream meanwhile; hence the second check.
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    if (m_playing)
        return;
    m_playing = true;
    if (!m_inMixer)
        m_mixer.addPlaying(this);
}

void COutputStream::stop()
{
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    // The decoded chunks stay in the ring, so a later play() goes on from them.
    m_playing = false;
    if (m_inMixer)
        m_mixer.removePlaying(this);
}

bool COutputStream::isPlaying()
{
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    return m_playing;
}

void COutputStream::reset()
{
    bool playing = false;
    {
        std::lock_guard<std::mutex> lock(m_mixer.getLock());
        m_position = 0;
        m_fraction = 0.0;
        // A front chunk that starts at 0 already serves the new position and is kept. Otherwise
        // the ring is emptied, which makes nextWantedLocked ask for frame 0.
        if (m_streaming && !(m_queueCount > 0 && m_chunks[m_queueHead].start == 0))
            clearQueueLocked();
        playing = m_playing;
    }
    // A stopped stream is not filled here, as play() does that when it starts.
    if (m_streaming && playing)
        refill(1);
}

void COutputStream::setRepeat(bool repeat)
{
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    m_repeat = repeat;
}

bool COutputStream::getRepeat()
{
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    return m_repeat;
}

void COutputStream::setVolume(float volume)
{
    // NaN fails every comparison and would pass through the clamp below.
    if (std::isnan(volume))
        volume = 0.0f;
    volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    m_volume = volume;
}

float COutputStream::getVolume()
{
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    return m_volume;
}

int COutputStream::getPosition()
{
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    return m_position;
}

int COutputStream::getLength()
{
    std::lock_guard<std::mutex> lock(m_mixer.getLock());
    return m_length;
}

bool COutputStream::isSeekable()
{
    // A whole sound lies in memory, so it can be rewound whatever its source allows. Both fields
    // are fixed after construction and need no lock.
    return m_streaming ? m_seekable : true;
}

void COutputStream::clearQueueLocked()
{
    m_queueHead = 0;
    m_queueCount = 0;
}

// Gives the start frame of the next chunk to decode, or -1 when the sound has no length. With an
// empty ring that is the play position; otherwise it is the frame after the newest chunk. In a
// sound of 20000 frames, a chunk at 16384 with 3616 frames ends at 20000, so 0 comes next.
int COutputStream::nextWantedLocked() const
{
    if (m_length <= 0)
        return -1;
    if (m_queueCount == 0)
        return m_position < m_length ? m_position : 0;
    const SChunk& back = m_chunks[(m_queueHead + m_queueCount - 1) % kChunkCount];
    const int next = back.start + back.frames;
    // Decoding always runs on past the end from 0: that is where both repeat and the
    // rewind at the end continue.
    return next >= m_length ? 0 : next;
}

bool COutputStream::needsRefillLocked() const
{
    return m_streaming && m_playing && m_queueCount < kChunkCount;
}

void COutputStream::refill(int maxChunks)
{
    std::lock_guard<std::mutex> fillLock(m_fillMutex);
    // Bounded: state changes by other threads can void a decoded chunk, never loop us.
    for (int attempt = 0; attempt < 2 * kChunkCount && maxChunks > 0; ++attempt)
    {
        int wanted = -1;
        {
            std::lock_guard<std::mutex> lock(m_mixer.getLock());
            if (m_queueCount >= kChunkCount)
                return;
            wanted = nextWantedLocked();
        }
        if (wanted < 0)
            return;
        // The slow read runs without the mixer lock, so mixing can go on. The place was chosen
        // under the lock and is checked again before the chunk is queued.
        const int got = m_source->readAt(wanted, kChunkFrames, m_fillRead.data());
        if (got > 0)
            convertToStereo(m_fillRead.data(), got, m_sourceChannels, m_fillStereo.data());
        std::lock_guard<std::mutex> lock(m_mixer.getLock());
        if (m_queueCount >= kChunkCount || nextWantedLocked() != wanted)
            continue; // reset or consumed meanwhile: decode again for the new place
        if (got <= 0)
        {
            // The file ends before its header said: it ends here.
            if (wanted > 0 && wanted < m_length)
                m_length = wanted;
            return;
        }
        // The first free slot follows the newest chunk: head 2 with 2 chunks queued gives (2 + 2)
        // % 3 = 1. Swapping equally sized buffers keeps the time under the lock short.
        SChunk& slot = m_chunks[(m_queueHead + m_queueCount) % kChunkCount];
        slot.samples.swap(m_fillStereo);
        slot.start = wanted;
        slot.frames = got;
        ++m_queueCount;
        // A short read before the declared end moves the end: 1000 frames read at 16384 set the
        // length to 17384.
        if (got < kChunkFrames && wanted + got < m_length)
            m_length = wanted + got;
        --maxChunks;
    }
}

// Restarts the ring with one chunk that begins exactly at frame. It reads into m_inlineRead
// because refill may be using m_fillRead at the same moment without the mixer lock. A refill under
// way then finds that another frame is wanted and drops its chunk.
bool COutputStream::decodeInlineLocked(int frame)
{
    // The read-ahead ran dry (or was voided): decode here rather than leave a gap.
    clearQueueLocked();
    const int got = m_source->readAt(frame, kChunkFrames, m_inlineRead.data());
    if (got <= 0)
        return false;
    SChunk& slot = m_chunks[0];
    convertToStereo(m_inlineRead.data(), got, m_sourceChannels, slot.samples.data());
    slot.start = frame;
    slot.frames = got;
    m_queueCount = 1;
    if (got < kChunkFrames && frame + got < m_length)
        m_length = frame + got;
    return true;
}

// False means either past the end or not decoded yet; mixLocked tells them apart by comparing with
// m_length. On false, left and right stay untouched, which the interpolation relies on.
bool COutputStream::frameLocked(int frame, float& left, float& right)
{
    if (frame < 0 || frame >= m_length)
        return false;
    if (!m_streaming)
    {
        left = m_whole[static_cast<size_t>(frame) * 2];
        right = m_whole[static_cast<size_t>(frame) * 2 + 1];
        return true;
    }
    for (int i = 0; i < m_queueCount; ++i)
    {
        const SChunk& chunk = m_chunks[(m_queueHead + i) % kChunkCount];
        if (frame >= chunk.start && frame < chunk.start + chunk.frames)
        {
            const float* s = chunk.samples.data() + static_cast<size_t>(frame - chunk.start) * 2;
            left = s[0];
            right = s[1];
            return true;
        }
    }
    return false;
}

void COutputStream::advanceLocked(int frames)
{
    m_position += frames;
    if (!m_streaming)
        return;
    // Drop chunks the position has left behind; a wrap to 0 leaves the old tail chunk.
    while (m_queueCount > 0)
    {
        const SChunk& front = m_chunks[m_queueHead];
        // The position may already be past the end, as mixLocked wraps it only after this call.
        // With length 20000 and position 20001, pos is 1: the tail chunk is dropped and the one
        // starting at 0 becomes the front.
        const int pos = m_position >= m_length ? m_position - m_length : m_position;
        if (pos >= front.start && pos < front.start + front.frames)
            break;
        m_queueHead = (m_queueHead + 1) % kChunkCount;
        --m_queueCount;
    }
}

void COutputStream::mixLocked(float* accumulator, int frameCount, int deviceRate)
{
    if (!m_playing)
        return;
    // Source frames per output frame: a 22050 Hz sound on a 44100 Hz device steps by 0.5, so every
    // second output frame lies halfway between two source frames.
    const double step = static_cast<double>(m_rate) / deviceRate;
    const float volume = m_volume;
    for (int i = 0; i < frameCount; ++i)
    {
        float l0 = 0.0f, r0 = 0.0f;
        if (!frameLocked(m_position, l0, r0))
        {
            bool ok = false;
            if (m_streaming && m_position < m_length)
                ok = decodeInlineLocked(m_position) && frameLocked(m_position, l0, r0);
            if (!ok)
            {
                // Nothing more to read: a file that ends early loops or stops here.
                if (m_repeat && m_position > 0)
                {
                    // The frame that could not be read becomes the new end, and --i retries the
                    // same output frame from 0. Requiring a position above 0 prevents an endless
                    // loop: if frame 0 cannot be read either, the stream stops.
                    m_length = std::min(m_length, m_position);
                    m_position = 0;
                    m_fraction = 0.0;
                    --i;
                    continue;
                }
                // CMixer::mix sees the cleared flag after this call and takes the stream off its
                // list.
                m_playing = false;
                m_position = 0;
                m_fraction = 0.0;
                return;
            }
        }
        float l = l0, r = r0;
        if (m_fraction > 0.0)
        {
            int next = m_position + 1;
            // The last frame blends into frame 0 when repeating, so the loop has no step;
            // otherwise it is held.
            if (next >= m_length)
                next = m_repeat ? 0 : m_position;
            float l1 = l0, r1 = r0;
            // If the neighbour is not decoded yet, l1 and r1 keep the current frame's values.
            frameLocked(next, l1, r1);
            const float f = static_cast<float>(m_fraction);
            l = l0 + (l1 - l0) * f;
            r = r0 + (r1 - r0) * f;
        }
        // Added to what other streams wrote; CMixer::mix clamps the finished sum.
        accumulator[2 * i] += l * volume;
        accumulator[2 * i + 1] += r * volume;

        m_fraction += step;
        // Whole frames move the position and the rest stays below 1: 0.5 + 0.91875 = 1.41875
        // advances by 1 and leaves 0.41875.
        const int whole = static_cast<int>(m_fraction);
        m_fraction -= whole;
        if (whole > 0)
            advanceLocked(whole);
        if (m_position >= m_length)
        {
            if (m_repeat)
            {
                // The modulo keeps the overshoot, so position 20001 of 20000 goes on at 1 and the
                // timing holds across the loop. m_length is above 0 here, because a frame was just
                // read.
                m_position %= m_length;
            }
            else
            {
                m_playing = false;
                m_position = 0;
                m_fraction = 0.0;
                return;
            }
        }
    }
}

} // namespace audio
} // namespace platform

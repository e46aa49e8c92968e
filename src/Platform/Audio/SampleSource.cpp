/*
 * Decodes one sound file through libsndfile and hands out interleaved float frames. Open checks
 * the header before an object exists, so the reading methods can rely on a sensible channel count,
 * rate and length. The file handle and m_position move together under m_mutex, while the format,
 * length and path are set by the constructor and read without the lock. A seek is skipped when the
 * wanted frame is already the current one, so a file that cannot seek can still be read from front
 * to back.
 */
#include "Platform/Audio/SampleSource.h"

#include "Platform/Audio/Audio.h"

#include <sndfile.h>

#include <climits>

namespace platform
{
namespace audio
{

namespace
{
// Bounds on header fields; anything outside is a damaged or hostile file.
const int kMaxChannels = 64;
const int kMaxSampleRate = 1000000;
} // namespace

// Owns the libsndfile handle, so every early return in Open after a successful sf_open closes the
// file by itself.
struct CSampleSource::SFile
{
    SNDFILE* handle = nullptr;
    ~SFile()
    {
        if (handle)
            sf_close(handle);
    }
};

RefPtr<CSampleSource> CSampleSource::Open(const std::string& nativePath)
{
    if (nativePath.empty())
    {
        AudioLog("cannot open a sound file with an empty path");
        return nullptr;
    }
    SF_INFO info = {};
    std::unique_ptr<SFile> file(new SFile);
    file->handle = sf_open(nativePath.c_str(), SFM_READ, &info);
    if (!file->handle)
    {
        // No handle exists after a failed open; libsndfile gives the reason for that when asked
        // with null.
        AudioLog("cannot open sound file '" + nativePath + "': " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > kMaxChannels)
    {
        AudioLog("sound file '" + nativePath + "' has an unsupported channel count " +
                 std::to_string(info.channels));
        return nullptr;
    }
    if (info.samplerate < 1 || info.samplerate > kMaxSampleRate)
    {
        AudioLog("sound file '" + nativePath + "' has an unsupported sample rate " +
                 std::to_string(info.samplerate));
        return nullptr;
    }
    // The length and position are kept as int while libsndfile counts in 64 bits; this bound makes
    // the narrowing cast below lossless.
    if (info.frames < 0 || info.frames > INT_MAX)
    {
        AudioLog("sound file '" + nativePath + "' has an unusable length");
        return nullptr;
    }
    // Integer files come out normalised to -1..1.
    sf_command(file->handle, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return RefPtr<CSampleSource>(new CSampleSource(std::move(file), nativePath, info.channels,
                                                   info.samplerate, static_cast<int>(info.frames),
                                                   info.seekable != 0));
}

CSampleSource::CSampleSource(std::unique_ptr<SFile> file, const std::string& path, int channels, int rate,
                             int length, bool seekable)
    : m_file(std::move(file)), m_path(path), m_channels(channels), m_rate(rate), m_length(length),
      m_seekable(seekable), m_position(0)
{
}

CSampleSource::~CSampleSource() {}

void CSampleSource::getFormat(int& channelCount, int& sampleRate) const
{
    channelCount = m_channels;
    sampleRate = m_rate;
}

void CSampleSource::getFormat(int& channelCount, int& sampleRate, ESampleFormat& format) const
{
    getFormat(channelCount, sampleRate);
    format = SAMPLE_FORMAT_FLOAT32;
}

SSampleFormat CSampleSource::format() const
{
    SSampleFormat f;
    f.channelCount = m_channels;
    f.sampleRate = m_rate;
    return f;
}

int CSampleSource::getLength() const
{
    return m_length;
}

bool CSampleSource::isSeekable() const
{
    return m_seekable;
}

int CSampleSource::getPosition() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_position;
}

bool CSampleSource::setPosition(int frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (frame == m_position)
        return true;
    // The length itself is a valid position: a read from there returns 0 frames.
    if (!m_seekable || frame < 0 || frame > m_length)
        return false;
    if (sf_seek(m_file->handle, frame, SEEK_SET) < 0)
    {
        AudioLog("seek failed in sound file '" + m_path + "'");
        return false;
    }
    m_position = frame;
    return true;
}

// The caller must hold m_mutex, which is not recursive, so locking here again would deadlock. The
// position advances by what was decoded, not by what was asked: at frame 90 of 100, a request for
// 20 returns 10 and leaves 100.
int CSampleSource::readLocked(int frameCount, float* buffer)
{
    if (frameCount <= 0 || !buffer)
        return 0;
    sf_count_t got = sf_readf_float(m_file->handle, buffer, frameCount);
    if (got < 0)
        got = 0;
    m_position += static_cast<int>(got);
    return static_cast<int>(got);
}

int CSampleSource::read(int frameCount, float* buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return readLocked(frameCount, buffer);
}

int CSampleSource::readAt(int frame, int frameCount, float* buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (frame != m_position)
    {
        if (!m_seekable || frame < 0 || frame > m_length || sf_seek(m_file->handle, frame, SEEK_SET) < 0)
            return -1;
        m_position = frame;
    }
    return readLocked(frameCount, buffer);
}

} // namespace audio
} // namespace platform

#pragma once
// A decoder of one sound file (WAV, Ogg Vorbis, FLAC and whatever else libsndfile
// reads), kept open for its lifetime. Samples come out as interleaved 32-bit floats in
// the file's own channel count and rate. Every method is thread-safe (own lock), so
// a streamed sound may read it from the mixer's feeder while the game asks its format.
#include "Platform/Audio/RefCounted.h"

#include <memory>
#include <mutex>
#include <string>

namespace platform
{
namespace audio
{

struct SSampleFormat
{
    int channelCount;
    int sampleRate;
};

// Format of the samples handed out by read(): always 32-bit float.
enum ESampleFormat
{
    SAMPLE_FORMAT_FLOAT32
};

class CSampleSource : public CRefCounted
{
  public:
    // Opens a native path (already resolved). Null, with the reason logged, when the
    // file is missing, not a sound file, or its header fields are out of range.
    static RefPtr<CSampleSource> Open(const std::string& nativePath);

    void getFormat(int& channelCount, int& sampleRate) const;
    void getFormat(int& channelCount, int& sampleRate, ESampleFormat& format) const;
    SSampleFormat format() const;

    int getLength() const; // in sample frames
    bool isSeekable() const;
    int getPosition() const;     // next frame read() returns
    bool setPosition(int frame); // false (position unchanged) when out of 0..length or not seekable
    void reset() { setPosition(0); }

    // Reads up to frameCount frames into buffer (frameCount x channels floats) from the
    // current position; answers the frames read (0 at the end or on a read error).
    int read(int frameCount, float* buffer);
    // Seek and read as one step, so two readers of one source cannot interleave.
    // Answers the frames read, or -1 when the seek fails.
    int readAt(int frame, int frameCount, float* buffer);

    const std::string& getPath() const { return m_path; }

  private:
    struct SFile;
    CSampleSource(std::unique_ptr<SFile> file, const std::string& path, int channels, int rate, int length,
                  bool seekable);
    ~CSampleSource() override;
    int readLocked(int frameCount, float* buffer);

    mutable std::mutex m_mutex;
    std::unique_ptr<SFile> m_file;
    std::string m_path;
    int m_channels;
    int m_rate;
    int m_length;
    bool m_seekable;
    int m_position;
};

typedef RefPtr<CSampleSource> SampleSourcePtr;

} // namespace audio
} // namespace platform

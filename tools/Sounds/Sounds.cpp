// Synthesises the demo game's sounds:
//   make-sounds <out wav> <out ogg>
// a 0.2 s 880 Hz blip (16-bit WAV) and a 4 s chord loop (Ogg Vorbis) whose
// last sample leads back into its first.
#include "Common/Image.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const double kPi = 3.14159265358979323846;
const int kRate = 44100;

// Takes interleaved samples and writes them at kRate. The size of frames should be a multiple of
// channels, since the division below drops an incomplete last frame.
bool Write(const std::string& path, int format, int channels, const std::vector<float>& frames,
           double vorbisQuality = -1)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
    {
        std::fprintf(stderr, "make-sounds: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // A negative quality leaves the encoder's default, as for the WAV. The setting must come
    // before the first samples are written, because encoding starts with it.
    if (vorbisQuality >= 0)
        sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &vorbisQuality, sizeof vorbisQuality);
    // Counts frames, not samples: the stereo loop's 352800 floats are 176400 frames.
    const sf_count_t count = sf_count_t(frames.size() / channels);
    const bool ok = sf_writef_float(f, frames.data(), count) == count;
    if (!ok)
        std::fprintf(stderr, "make-sounds: short write to %s: %s\n", path.c_str(), sf_strerror(f));
    // sf_close stands first so that it runs even after a short write. It also flushes, so its
    // failure counts as a failed file.
    return sf_close(f) == 0 && ok;
}

std::vector<float> Blip()
{
    // 44100 / 5 gives 8820 samples, exactly 0.2 s.
    const int n = kRate / 5;
    std::vector<float> out(n);
    for (int i = 0; i < n; ++i)
    {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        // Fades over the last 441 samples; n - 1 - i makes the final one exactly zero, so the blip
        // ends without a click. The attack likewise starts from zero and takes 5 ms.
        const double release = std::min(1.0, (n - 1 - i) / (0.01 * kRate));
        const double env = attack * release * std::exp(-t * 12.0);
        // The envelope never exceeds 1, so the peak stays below 0.6 and can't clip in 16 bits.
        out[i] = float(0.6 * env * std::sin(2 * kPi * 880.0 * t));
    }
    return out;
}

// C, Am, F, G, one second each. Every chord fades in from and out to silence,
// so the loop point is seamless.
std::vector<float> ChordLoop()
{
    static const double chords[4][4] = {
        {130.81, 261.63, 329.63, 392.00}, // C3 bass, C4 E4 G4
        {110.00, 220.00, 261.63, 329.63}, // A2, A3 C4 E4
        {87.31, 174.61, 220.00, 261.63},  // F2, F3 A3 C4
        {98.00, 196.00, 246.94, 293.66},  // G2, G3 B3 D4
    };
    const int perChord = kRate;
    std::vector<float> out(size_t(4) * perChord * 2);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < perChord; ++i)
        {
            // Time restarts with each chord, so all its sines begin at phase zero.
            const double t = double(i) / kRate;
            const double attack = std::min(1.0, t / 0.03);
            // The last sample is scaled by 1/2205, close to silence, and the next chord starts at
            // zero. For the fourth chord, the next one is the start of the loop.
            const double release = std::min(1.0, (perChord - i) / (0.05 * kRate));
            // Between the fades the level sinks from 1 towards about 0.57, like a plucked note
            // that keeps ringing.
            const double env = attack * release * (0.55 + 0.45 * std::exp(-t * 3.0));
            double left = 0, right = 0;
            for (int k = 0; k < 4; ++k)
            {
                const double s = std::sin(2 * kPi * chords[c][k] * t);
                // Spread the voices a little across the two channels.
                const double pan = k == 0 ? 0.5 : 0.25 + 0.25 * k;
                // The right-hand weights for k = 0 to 3 are 0.5, 0.5, 0.75 and 1, which add up to
                // 2.75. Times 0.22 that is at most 0.605, so neither channel clips.
                left += s * (1.0 - pan);
                right += s * pan;
            }
            const size_t at = (size_t(c) * perChord + i) * 2;
            out[at] = float(0.22 * env * left);
            out[at + 1] = float(0.22 * env * right);
        }
    return out;
}

// The Ogg page checksum: highest bit first, starting at zero, with no final inversion. The common
// zlib CRC-32 gives other results and can't replace it.
uint32_t OggCrc(const uint8_t* data, size_t size)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= uint32_t(data[i]) << 24;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The encoder picks a random stream serial; a fixed one makes the file reproducible.
bool FixOggSerial(const std::string& path, uint32_t serial)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "make-sounds: cannot read back %s\n", path.c_str());
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    size_t at = 0;
    while (at < data.size())
    {
        // 27 bytes is the fixed part of a page header. Subtracting from the size, as at never
        // exceeds it, avoids an overflowing sum.
        if (data.size() - at < 27 || std::memcmp(&data[at], "OggS", 4) != 0)
        {
            std::fprintf(stderr, "make-sounds: unexpected Ogg page layout in %s\n", path.c_str());
            return false;
        }
        const size_t segments = data[at + 26];
        if (data.size() - at < 27 + segments)
        {
            std::fprintf(stderr, "make-sounds: truncated Ogg page in %s\n", path.c_str());
            return false;
        }
        // The body length is the sum of the segment table: entries 255, 255 and 10 mean 520 bytes.
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s)
            body += data[at + 27 + s];
        const size_t pageSize = 27 + segments + body;
        if (data.size() - at < pageSize)
        {
            std::fprintf(stderr, "make-sounds: truncated Ogg page in %s\n", path.c_str());
            return false;
        }
        // The serial is at bytes 14 to 17 and the checksum at 22 to 25, both little-endian. The
        // checksum is defined over the page with its own field zeroed, so the old one must be
        // cleared before OggCrc runs.
        for (int b = 0; b < 4; ++b)
        {
            data[at + 14 + b] = uint8_t(serial >> (8 * b));
            data[at + 22 + b] = 0;
        }
        const uint32_t crc = OggCrc(&data[at], pageSize);
        for (int b = 0; b < 4; ++b)
            data[at + 22 + b] = uint8_t(crc >> (8 * b));
        at += pageSize;
    }
    // Reached once all pages have parsed; a malformed page returns earlier and leaves the file on
    // disk as the encoder wrote it.
    return tools::WriteFile(path, data.data(), data.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make-sounds <out wav> <out ogg>\n");
        return 2;
    }
    bool ok = Write(argv[1], SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, Blip());
    // ok comes last, so the Ogg file is made even if the WAV failed, while the serial is patched
    // only after a successful write.
    ok = Write(argv[2], SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, ChordLoop(), 0.4) &&
         FixOggSerial(argv[2], 0x486C6D72u) && ok;
    return ok ? 0 : 1;
}

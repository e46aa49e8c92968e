#pragma once
// Writes a 32-bit float WAV for audio tests, so constant signals come out of the
// mix exactly as value x volume. Samples are interleaved, channels per frame.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

inline std::string WriteFloatWav(const std::string& file, int rate, int channels,
                                 const std::vector<float>& samples)
{
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf)
        return file;
    sf_writef_float(sf, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(sf);
    return file;
}

// A mono 44100 Hz file holding one value in every frame.
inline std::string WriteConstantWav(const std::string& file, float value, int frames)
{
    return WriteFloatWav(file, 44100, 1, std::vector<float>(static_cast<size_t>(frames), value));
}

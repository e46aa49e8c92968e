#pragma once
// The audio API of the game: open a device, open sound files as sample sources, and
// open sounds (output streams) from them on the device.
//
// Ownership: every Adr* function returns a RefPtr holding the one reference the caller
// gets; keep it (or copy it) as long as the object is needed. A null RefPtr means
// failure; every failure but a missing device or source argument is logged. Objects keep
// what they depend on alive: a stream holds its device (and, when streamed, its source).
// A raw pointer from get() may be adopted into a RefPtr again at any time.
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/OutputStream.h"
#include "Platform/Audio/RefCounted.h"
#include "Platform/Audio/SampleSource.h"

#include <functional>
#include <string>

namespace platform
{
namespace audio
{

// name: "" or "autodetect" = the current backend (SDL unless tests chose another),
// or one of "sdl", "memory", "null" / "none". parameters: key=value pairs separated by
// ',' ';' or spaces. "global" is accepted and ignored; "rate" sets the memory device's
// rate (default 44100); "buffer" sets the SDL buffer in frames (256..8192, default 1024).
// The SDL device is 44100 Hz stereo float and initialises SDL audio by itself.
// Null when no device opens (the none backend always answers null).
AudioDevicePtr AdrOpenDevice(const char* name = "", const char* parameters = "");

// The file is found through the path resolver (either separator, any letter case);
// the format is detected from its contents. Null when missing or not decodable.
SampleSourcePtr AdrOpenSampleSource(const char* filename);

// streaming false: decoded whole now (the source may be dropped afterwards);
// true: decoded in chunks while playing, the source kept open. Null with a null device
// or source, or when decoding fails.
OutputStreamPtr AdrOpenSound(CAudioDevice* device, CSampleSource* source, bool streaming = false);
inline OutputStreamPtr AdrOpenSound(const AudioDevicePtr& device, const SampleSourcePtr& source,
                                    bool streaming = false)
{
    return AdrOpenSound(device.get(), source.get(), streaming);
}

// The backend the next AdrOpenDevice("") uses: SDL unless the installed OS
// services (Platform/Types/OsServices.h) choose another.
enum EAudioBackend
{
    BACKEND_SDL,
    BACKEND_MEMORY,
    BACKEND_NONE
};
EAudioBackend GetBackend();

// Memory device: mixes the next frameCount stereo frames (2 x frameCount floats,
// interleaved L R) into out. False for a null or non-memory device or bad arguments.
bool PullMemoryDevice(CAudioDevice* device, float* out, int frameCount);

// The layer's error and warning lines: the platform log (Platform/Log),
// "audio: " before each line while it goes to stderr.
void AudioLog(const std::string& line);

} // namespace audio
} // namespace platform

/*
 * Picks an output backend from a device name or the installed OS services, and turns file names
 * and sources into reference-counted audio objects. Opening a device parses the parameter text
 * into a map and hands the chosen backend the one number it takes. A sound goes from resolved path
 * to sample source, then with a device to an output stream. Failures come back as null pointers or
 * false.
 */
#include "Platform/Audio/Audio.h"

#include "Platform/Audio/Memory/MemoryAudioDevice.h"
#include "Platform/Audio/Null/NullAudioDevice.h"
#include "Platform/Audio/Sdl/SdlAudioDevice.h"
#include "Platform/Log/Log.h"
#include "Platform/Types/OsServices.h"

#if __has_include("Platform/Files/FileSystem.h")
#include "Platform/Files/AsciiCase.h"
#include "Platform/Files/FileSystem.h"
#define PLATFORM_AUDIO_HAVE_RESOLVER 1
#endif

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace platform
{
namespace audio
{

namespace
{

std::string Lower(const std::string& s)
{
    return platform::LowerAscii(s);
}

// "a=1, b=2; c=3" -> {a:1, b:2, c:3}; keys are case-insensitive. Items without '='
// are logged and skipped.
std::map<std::string, std::string> ParseParameters(const char* text)
{
    std::map<std::string, std::string> result;
    if (!text)
        return result;
    std::string item;
    // Ends the current item. A run such as ", " meets an empty item and adds nothing, but spaces
    // around '=' break a pair up: "rate = 8000" gives "rate", "=" and "8000", each logged as
    // malformed. A repeated key keeps its last value.
    auto flush = [&]()
    {
        if (item.empty())
            return;
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            AudioLog("ignoring malformed device parameter '" + item + "'");
        else
            result[Lower(item.substr(0, eq))] = item.substr(eq + 1);
        item.clear();
    };
    for (const char* p = text; *p; ++p)
    {
        const char c = *p;
        if (c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c)))
            flush();
        else
            item += c;
    }
    // The last item has no separator after it.
    flush();
    return result;
}

// An integer parameter within [lo, hi], else the fallback (with a log line).
int IntParameter(const std::map<std::string, std::string>& params, const char* key, int fallback, int lo,
                 int hi)
{
    auto it = params.find(key);
    if (it == params.end())
        return fallback;
    char* end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole value must be a number: "512x" leaves end on the 'x', so the fallback is used.
    // strtol clamps a number too big for long, and the range check then refuses it.
    if (it->second.empty() || *end != '\0' || v < lo || v > hi)
    {
        AudioLog(std::string("ignoring device parameter ") + key + "=" + it->second + " (expected " +
                 std::to_string(lo) + ".." + std::to_string(hi) + ")");
        return fallback;
    }
    return static_cast<int>(v);
}

std::string ResolveSoundPath(const std::string& name)
{
#ifdef PLATFORM_AUDIO_HAVE_RESOLVER
    return platform::files::ResolvePath(name);
#else
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
#endif
}
} // namespace

void AudioLog(const std::string& line)
{
    logging::Write(line, "audio");
}

EAudioBackend GetBackend()
{
    // With no services installed the choice is SDL. A number outside the enum reaches the default
    // case in AdrOpenDevice and acts like BACKEND_NONE.
    if (COsServices* services = InstalledOsServices())
        return static_cast<EAudioBackend>(services->AudioBackend());
    return BACKEND_SDL;
}

AudioDevicePtr AdrOpenDevice(const char* name, const char* parameters)
{
    const std::string device = Lower(name ? name : "");
    const std::map<std::string, std::string> params = ParseParameters(parameters);
    // "global" (whether the device is shared between programs) has no meaning here.

    EAudioBackend backend = GetBackend();
    if (device == "sdl")
        backend = BACKEND_SDL;
    else if (device == "memory")
        backend = BACKEND_MEMORY;
    else if (device == "null" || device == "none")
        backend = BACKEND_NONE;
    else if (!device.empty() && device != "autodetect")
    {
        // A misspelt name fails here rather than falling back to the current backend.
        AudioLog("unknown audio device '" + device + "'");
        return AudioDevicePtr();
    }

    switch (backend)
    {
    case BACKEND_SDL:
        // Only the chosen backend's key is looked up, so "rate" given with SDL is ignored without
        // a log line.
        return CSdlAudioDevice::Open(IntParameter(params, "buffer", 1024, 256, 8192));
    case BACKEND_MEMORY:
        return CMemoryAudioDevice::Open(IntParameter(params, "rate", 44100, 8000, 192000));
    case BACKEND_NONE:
    default:
        return OpenNullAudioDevice();
    }
}

SampleSourcePtr AdrOpenSampleSource(const char* filename)
{
    if (!filename || !*filename)
    {
        AudioLog("cannot open a sound file without a name");
        return SampleSourcePtr();
    }
    const std::string path = ResolveSoundPath(filename);
    if (path.empty())
    {
        AudioLog(std::string("sound file not found: ") + filename);
        return SampleSourcePtr();
    }
    return CSampleSource::Open(path);
}

OutputStreamPtr AdrOpenSound(CAudioDevice* device, CSampleSource* source, bool streaming)
{
    return COutputStream::Create(device, source, streaming);
}

bool PullMemoryDevice(CAudioDevice* device, float* out, int frameCount)
{
    // The cast gives null for a null device and for another device type alike. A null out is
    // accepted when frameCount is 0, since pull then writes nothing.
    CMemoryAudioDevice* memory = dynamic_cast<CMemoryAudioDevice*>(device);
    if (!memory || frameCount < 0 || (frameCount > 0 && !out))
        return false;
    memory->pull(out, frameCount);
    return true;
}

} // namespace audio
} // namespace platform

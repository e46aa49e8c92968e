// Sound files (WAV, Ogg Vorbis, FLAC and whatever else the decoder takes): open,
// read, seek and read again.
#include <vector>

#include "FuzzFiles.h"
#include "Platform/Audio/SampleSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("sound", data, size);
    auto source = platform::audio::CSampleSource::Open(path);
    if (!source)
        return 0;
    int channels = 0, rate = 0;
    source->getFormat(channels, rate);
    std::vector<float> buffer(size_t(1024) * size_t(channels > 0 ? channels : 1));
    for (int i = 0; i < 8 && source->read(1024, buffer.data()) > 0; ++i)
    {
    }
    source->setPosition(source->getLength() / 2);
    source->read(1024, buffer.data());
    return 0;
}

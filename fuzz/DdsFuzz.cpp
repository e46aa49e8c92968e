// The DDS reader alone.
#include <cstdint>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (platform::logging::SetSink([](const char*, const std::string&) {}), true);
    (void)quiet;
    platform::render::CImage image;
    platform::render::DecodeDds(data, size, image);
    return 0;
}

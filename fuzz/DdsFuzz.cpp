// The DDS reader alone.
#include <cstdint>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/RenderLog.h"

// Decodes each input straight from memory and ignores the outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once, so later inputs reuse the sink.
    static const bool quiet = (platform::render::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    platform::render::CImage image;
    platform::render::DecodeDds(data, size, image);
    return 0;
}

// Image data through the one entry point (content sniffing, BMP and TGA included).
#include <cstdint>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/RenderLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (platform::render::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    platform::render::CImage image;
    platform::render::DecodeImage(data, size, image, "fuzz.png");
    return 0;
}

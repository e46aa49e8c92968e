// One image reader alone, so the fuzzer goes deep into its format.
#include <cstdint>

#include "Platform/Render/ImageReaders.h"
#include "Platform/Render/RenderLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (platform::render::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    platform::render::CImage image;
    platform::render::DecodePngData(data, size, image);
    return 0;
}

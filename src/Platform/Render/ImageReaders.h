#pragma once
// The individual image readers behind DecodeImage. Each checks the declared size
// against the texel limit before it allocates, and leaves out untouched on failure.
#include <cstddef>

#include "Platform/Render/Image.h"

namespace platform
{
namespace render
{
bool DecodePngData(const unsigned char* data, size_t size, CImage& out);  // libpng
bool DecodeJpegData(const unsigned char* data, size_t size, CImage& out); // libjpeg-turbo
bool ImageSizeAllowed(long long width, long long height);
} // namespace render
} // namespace platform

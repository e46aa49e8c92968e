/*
 * Decodes a PNG held in memory through libpng's simplified interface, in two steps with the size
 * check between them, and moves the finished image into out at the end.
 */
#include <png.h>

#include <cstring>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/ImageReaders.h"
#include "Platform/Render/RenderLog.h"

namespace platform
{
namespace render
{
bool DecodePngData(const unsigned char* data, size_t size, CImage& out)
{
    png_image image;
    // libpng requires a zeroed structure with the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
    {
        LogError("damaged PNG data (%s)", image.message);
        return false;
    }
    if (!ImageSizeAllowed(image.width, image.height))
    {
        LogError("PNG size %ux%u out of range", image.width, image.height);
        // The read has begun but will not be finished, so libpng's state must be released here.
        png_image_free(&image);
        return false;
    }
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    CImage decoded;
    decoded.width = int(image.width);
    decoded.height = int(image.height);
    decoded.pixels.resize(size_t(image.width) * image.height);
    // The stride is width * 4 bytes. No background is needed because the output keeps its alpha.
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), int(image.width * 4), nullptr))
    {
        LogError("could not decode PNG data (%s)", image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    out = std::move(decoded);
    return true;
}
} // namespace render
} // namespace platform

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/ImageReaders.h"
#include "Platform/Render/RenderLog.h"

namespace platform
{
namespace render
{
namespace
{
// libjpeg reports fatal errors through error_exit, which must not return: jump
// back to the decoder, which owns nothing with a destructor past setjmp.
struct SJpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info)
{
    SJpegError* error = reinterpret_cast<SJpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {} // corrupt-data warnings: the picture still decodes

// Runs the whole decode into pixels; false with error->message set on failure.
bool Decode(jpeg_decompress_struct& info, SJpegError& error, const unsigned char* data, size_t size,
            CImage& decoded)
{
    if (setjmp(error.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!ImageSizeAllowed(info.image_width, info.image_height))
    {
        std::snprintf(error.message, sizeof error.message, "JPEG size %ux%u out of range", info.image_width,
                      info.image_height);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA; // 0xAARRGGBB words on a little-endian machine
    jpeg_start_decompress(&info);
    decoded.width = int(info.output_width);
    decoded.height = int(info.output_height);
    decoded.pixels.resize(size_t(info.output_width) * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(decoded.pixels.data() +
                                                  size_t(info.output_scanline) * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}
} // namespace

bool DecodeJpegData(const unsigned char* data, size_t size, CImage& out)
{
    jpeg_decompress_struct info;
    SJpegError error;
    error.message[0] = 0;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnJpegError;
    error.mgr.emit_message = OnJpegMessage;
    CImage decoded;
    const bool ok = Decode(info, error, data, size, decoded);
    jpeg_destroy_decompress(&info);
    if (!ok)
    {
        LogError("could not decode JPEG data (%s)", error.message);
        return false;
    }
    out = std::move(decoded);
    return true;
}
} // namespace render
} // namespace platform

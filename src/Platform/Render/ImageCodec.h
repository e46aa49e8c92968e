#pragma once
// Image readers and writers. Readers detect the format from the content:
// PNG (libpng), JPEG (libjpeg-turbo), DDS (DXT1/3/5, uncompressed 32/24-bit),
// BMP/DIB and TGA (a plausible header; no magic); every other format is refused.
// 24-bit images get alpha 255, grey is replicated into r, g and b.
#include <cstddef>
#include <string>

#include "Platform/Render/Image.h"

namespace platform
{
namespace render
{
// Largest accepted side and texel count: keeps a hostile header from asking for gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImageTexels = 64ll * 1024 * 1024;

enum class EImageFormat
{
    Unknown,
    Png,
    Jpeg,
    Dds,
    Bmp,
    Tga
};
EImageFormat DetectImageFormat(const void* data, size_t size); // from the content only
const char* ImageFormatName(EImageFormat format);

// out is untouched on failure. name (optional) is for messages: a file whose
// ending names another format is decoded by its content, with a warning.
bool DecodeImage(const void* data, size_t size, CImage& out, const char* name = nullptr);
bool DecodeDds(const void* data, size_t size, CImage& out); // the DDS part of DecodeImage

bool WriteBmp24(const std::string& path, const DWORD* pixels, int width, int height); // screenshots
bool WritePng(const std::string& path, const DWORD* pixels, int width, int height);   // rgba, 8 bits
bool ReadPng(const std::string& path, CImage& out);
} // namespace render
} // namespace platform

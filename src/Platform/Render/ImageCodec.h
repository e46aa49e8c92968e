#pragma once
// Image readers and writers. Readers detect the format from the content:
// PNG, JPEG, BMP/DIB, DDS (DXT1/3/5, uncompressed 32/24-bit), TGA (tried last).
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

bool DecodeImage(const void* data, size_t size, CImage& out); // out is untouched on failure
bool DecodeDds(const void* data, size_t size, CImage& out);    // the DDS part of DecodeImage

bool WriteBmp24(const std::string& path, const DWORD* pixels, int width, int height); // screenshots
bool WritePng(const std::string& path, const DWORD* pixels, int width, int height);   // rgba, 8 bits
bool ReadPng(const std::string& path, CImage& out);
} // namespace render
} // namespace platform

/*
 * Turns encoded pictures in memory into 0xAARRGGBB images and writes such pixels to BMP and PNG
 * files. DecodeImage chooses a decoder from the leading bytes: BMP and TGA go to stb, DDS is
 * parsed here with squish unpacking its compressed blocks, and PNG and JPEG go to readers of their
 * own. The decoders here check the declared size before they allocate pixels, fill a local image
 * and move it into the caller's only as the last step. The functions share no mutable state, so
 * they need no order of calls.
 */
#include "Platform/Render/ImageCodec.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include <squish.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "Platform/Files/FileSystem.h"
#include "Platform/Render/ImageReaders.h"
#include "Platform/Render/RenderLog.h"

namespace platform
{
namespace render
{
namespace
{
bool SizeAllowed(long long width, long long height)
{
    return ImageSizeAllowed(width, height);
}

// Built byte by byte, so p may have any alignment and the machine any byte order: 7C 00 00 00
// gives 124. Four bytes must be readable at p.
DWORD ReadLe32(const unsigned char* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// RGBA bytes (as stb and squish give them) to 0xAARRGGBB.
void FromRgba(const unsigned char* rgba, size_t count, DWORD* out)
{
    for (size_t i = 0; i < count; ++i, rgba += 4)
        out[i] = (DWORD(rgba[3]) << 24) | (DWORD(rgba[0]) << 16) | (DWORD(rgba[1]) << 8) | DWORD(rgba[2]);
}

bool DecodeStb(const unsigned char* data, size_t size, CImage& out)
{
    // stb takes the length as an int, so a larger size would not survive the casts below.
    if (size > size_t(INT_MAX))
    {
        LogError("image data too large (%zu bytes)", size);
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // Reads the header only, so that the size can be judged before stb allocates the picture.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp))
    {
        LogError("unknown or damaged image data (%s)", stbi_failure_reason());
        return false;
    }
    if (!SizeAllowed(w, h))
    {
        LogError("image size %dx%d out of range", w, h);
        return false;
    }
    // Even run-length coded, a BMP or TGA needs a byte for every 128 texels:
    // a tiny file claiming a huge picture is damaged, not worth the allocation.
    if ((long long)w * h > (long long)size * 128)
    {
        LogError("image of %dx%d cannot fit in %zu bytes", w, h, size);
        return false;
    }
    // The 4 asks for RGBA whatever channels the file has, which FromRgba relies on. The unique_ptr
    // gives the buffer back to stb on every return path.
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(stbi_load_from_memory(data, int(size), &w, &h, &comp, 4),
                                                   stbi_image_free);
    // The load writes w and h again, so the limits are applied to the values that size the copy
    // below.
    if (!rgba || !SizeAllowed(w, h))
    {
        LogError("could not decode image (%s)", rgba ? "size out of range" : stbi_failure_reason());
        return false;
    }
    CImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * size_t(h));
    FromRgba(rgba.get(), image.pixels.size(), image.pixels.data());
    out = std::move(image);
    return true;
}

// A channel of an uncompressed DDS: where its bits are and how to widen them to 8.
struct Channel
{
    // A zero mask means that the pixel format lacks this channel.
    DWORD mask = 0;
    int shift = 0;
    DWORD max = 0;
    explicit Channel(DWORD m) : mask(m)
    {
        // Without this return the loop below would find no set bit to stop at.
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        // The largest value the shifted field can hold: mask 0x7C00 gives shift 10 and max 31.
        max = mask >> shift;
    }
    // Returns the channel as 0 to 255, or absent when the format has no such channel.
    DWORD Get(DWORD pixel, DWORD absent) const
    {
        if (!mask)
            return absent;
        DWORD v = (pixel & mask) >> shift;
        // Rescales with rounding: with max 31, a field of 16 gives (16 * 255 + 15) / 31 = 132. The
        // product is taken in 64 bits because a wide mask would overflow 32.
        return max == 255 ? v : DWORD((uint64_t(v) * 255 + max / 2) / max);
    }
};

// The kDdpf values are tested against the pixel format flags at offset 80, the kCaps2 values
// against the word at offset 112.
enum : DWORD
{
    kDdsdCaps = 0x1,
    kDdpfAlphaPixels = 0x1,
    kDdpfFourCc = 0x4,
    kDdpfRgb = 0x40,
    kCaps2Cubemap = 0x200,
    kCaps2Volume = 0x200000,
};

// Packs four characters in the order ReadLe32 uses, so the result compares directly with a code
// read from the header. The uint8_t casts keep a negative char from spreading its sign over the
// other bytes.
DWORD FourCc(const char* s)
{
    return DWORD(uint8_t(s[0])) | (DWORD(uint8_t(s[1])) << 8) | (DWORD(uint8_t(s[2])) << 16) |
           (DWORD(uint8_t(s[3])) << 24);
}
} // namespace

// Reads the first picture in the body only; bytes after it, such as smaller mip levels, are
// ignored. The checks run from header to size to layout, and each body length is verified before
// pixels are allocated.
bool DecodeDds(const void* data, size_t size, CImage& out)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Four bytes of magic and a header of 124. Every fixed offset read below lies inside these 128
    // bytes, so this one length check covers them all.
    const size_t kHeader = 128;
    if (!p || size < kHeader || std::memcmp(p, "DDS ", 4) != 0)
    {
        LogError("DDS: missing or truncated header (%zu bytes)", size);
        return false;
    }
    // Offsets count from the start of the file, magic included.
    const DWORD headerSize = ReadLe32(p + 4);
    const DWORD height = ReadLe32(p + 12);
    const DWORD width = ReadLe32(p + 16);
    const DWORD pfSize = ReadLe32(p + 76);
    const DWORD pfFlags = ReadLe32(p + 80);
    const DWORD fourCc = ReadLe32(p + 84);
    const DWORD bits = ReadLe32(p + 88);
    const DWORD caps2 = ReadLe32(p + 112);
    if (headerSize != 124 || pfSize != 32)
    {
        LogError("DDS: bad header sizes (%u, %u)", headerSize, pfSize);
        return false;
    }
    // The DWORDs widen to long long without turning negative: 0xFFFFFFFF arrives as 4294967295 and
    // fails the side limit. Past this point width and height are at least 1 and fit an int.
    if (!SizeAllowed(width, height))
    {
        LogError("DDS: size %ux%u out of range", width, height);
        return false;
    }
    if (caps2 & (kCaps2Cubemap | kCaps2Volume))
    {
        LogError("DDS: cube maps and volume textures are not supported");
        return false;
    }
    const unsigned char* body = p + kHeader;
    const size_t available = size - kHeader;
    CImage image;
    image.width = int(width);
    image.height = int(height);
    const size_t count = size_t(width) * size_t(height);

    // Tested before the RGB flag, so a header with both set is treated as compressed.
    if (pfFlags & kDdpfFourCc)
    {
        int flags = 0;
        // Bytes for each block of 4x4 texels; DXT1 stores no separate alpha block and needs half.
        size_t blockBytes = 16;
        if (fourCc == FourCc("DXT1"))
            flags = squish::kDxt1, blockBytes = 8;
        else if (fourCc == FourCc("DXT3"))
            flags = squish::kDxt3;
        else if (fourCc == FourCc("DXT5"))
            flags = squish::kDxt5;
        else
        {
            LogError("DDS: unsupported compression %.4s", reinterpret_cast<const char*>(p + 84));
            return false;
        }
        // Partial blocks at the edges are stored whole, hence the rounding up: a 5x5 DXT1 picture
        // has 2 * 2 blocks, 32 bytes. squish is given no length, so this check is what keeps it
        // inside the data.
        const size_t need = size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes;
        if (available < need)
        {
            LogError("DDS: truncated data (%zu of %zu bytes)", available, need);
            return false;
        }
        std::vector<unsigned char> rgba(count * 4);
        squish::DecompressImage(rgba.data(), int(width), int(height), body, flags);
        image.pixels.resize(count);
        FromRgba(rgba.data(), count, image.pixels.data());
    }
    else if ((pfFlags & kDdpfRgb) && (bits == 32 || bits == 24))
    {
        const size_t bytes = bits / 8;
        // Rows are taken as tightly packed; the pitch field of the header is not consulted.
        const size_t pitch = size_t(width) * bytes;
        // Counts the whole rows present. At 100 texels of 3 bytes the pitch is 300, so 29999 bytes
        // hold 99 rows and a height of 100 is refused. The pitch cannot be zero because the width
        // is at least 1.
        if (available / pitch < height)
        {
            LogError("DDS: truncated data (%zu of %zu bytes)", available, pitch * height);
            return false;
        }
        const Channel r(ReadLe32(p + 92)), g(ReadLe32(p + 96)), b(ReadLe32(p + 100));
        // Without the alpha flag the mask is taken as 0, and Get then returns 255: the picture is
        // opaque whatever the fourth byte holds.
        const Channel a((pfFlags & kDdpfAlphaPixels) ? ReadLe32(p + 104) : 0);
        image.pixels.resize(count);
        DWORD* dst = image.pixels.data();
        for (size_t y = 0; y < height; ++y)
        {
            const unsigned char* row = body + y * pitch;
            for (size_t x = 0; x < width; ++x, row += bytes)
            {
                // The fourth byte is read for 32-bit texels only; at 24 bits it belongs to the
                // next texel, or lies past the end of the data.
                DWORD v = DWORD(row[0]) | (DWORD(row[1]) << 8) | (DWORD(row[2]) << 16);
                if (bytes == 4)
                    v |= DWORD(row[3]) << 24;
                *dst++ = (a.Get(v, 255) << 24) | (r.Get(v, 0) << 16) | (g.Get(v, 0) << 8) | b.Get(v, 0);
            }
        }
    }
    else
    {
        LogError("DDS: unsupported pixel format (flags 0x%x, %u bits)", pfFlags, bits);
        return false;
    }
    out = std::move(image);
    return true;
}

// The sides are tested first, so the product stays at or below 16384 * 16384 and cannot overflow.
// 16384x4096 is exactly the texel limit and passes; 16384x4097 does not.
bool ImageSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImageTexels;
}

// The order matters: fixed signatures come first, and the TGA guess, which rests on a few
// plausible bytes, comes last.
EImageFormat DetectImageFormat(const void* data, size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The length is tested before memcmp, so short or empty data simply fails to match.
    auto starts = [&](const char* magic, size_t n) { return size >= n && std::memcmp(p, magic, n) == 0; };
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return EImageFormat::Png;
    if (starts("\xFF\xD8\xFF", 3))
        return EImageFormat::Jpeg;
    if (starts("DDS ", 4))
        return EImageFormat::Dds;
    if (starts("BM", 2))
        return EImageFormat::Bmp;
    // Formats the general decoder would otherwise take for themselves: refused.
    if (starts("GIF8", 4) || starts("8BPS", 4) || starts("\x53\x80\xF6\x34", 4) || starts("#?", 2) ||
        (size >= 2 && p[0] == 'P' && p[1] >= '1' && p[1] <= '7'))
        return EImageFormat::Unknown;
    // TGA has no magic: a plausible header (colour-map flag, image type, depth) is required.
    if (size >= 18 && p[1] <= 1)
    {
        // Types 1 to 3 are colour-mapped, true-colour and grey; 9 to 11 are the same three
        // run-length coded.
        const unsigned type = p[2], bits = p[16];
        const bool typeOk = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
        const bool bitsOk = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
        if (typeOk && bitsOk)
            return EImageFormat::Tga;
    }
    return EImageFormat::Unknown;
}

const char* ImageFormatName(EImageFormat format)
{
    switch (format)
    {
    case EImageFormat::Png:
        return "PNG";
    case EImageFormat::Jpeg:
        return "JPEG";
    case EImageFormat::Dds:
        return "DDS";
    case EImageFormat::Bmp:
        return "BMP";
    case EImageFormat::Tga:
        return "TGA";
    case EImageFormat::Unknown:
        break;
    }
    return "unknown";
}

namespace
{
// The format a file name promises, from its ending; Unknown when it names none.
EImageFormat FormatOfName(const char* name)
{
    if (!name)
        return EImageFormat::Unknown;
    // Takes the last dot: "a.b.PNG" yields "png". A dot in a directory name yields an ending that
    // matches nothing, hence Unknown.
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return EImageFormat::Unknown;
    std::string ext;
    // Lowers ASCII letters by hand, so the result does not depend on the locale.
    for (const char* c = dot + 1; *c; ++c)
        ext += char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    if (ext == "png")
        return EImageFormat::Png;
    if (ext == "jpg" || ext == "jpeg")
        return EImageFormat::Jpeg;
    if (ext == "dds")
        return EImageFormat::Dds;
    if (ext == "bmp" || ext == "dib")
        return EImageFormat::Bmp;
    if (ext == "tga")
        return EImageFormat::Tga;
    return EImageFormat::Unknown;
}
} // namespace

bool DecodeImage(const void* data, size_t size, CImage& out, const char* name)
{
    if (!data || size == 0)
    {
        LogError("no image data");
        return false;
    }
    const unsigned char* p = static_cast<const unsigned char*>(data);
    const EImageFormat format = DetectImageFormat(data, size);
    // Used for the warning only; the switch below goes by the detected format.
    const EImageFormat named = FormatOfName(name);
    if (format != EImageFormat::Unknown && named != EImageFormat::Unknown && named != format)
        LogWarning("\"%s\" holds %s data; decoded as %s", name, ImageFormatName(format),
                   ImageFormatName(format));
    switch (format)
    {
    case EImageFormat::Png:
        return DecodePngData(p, size, out);
    case EImageFormat::Jpeg:
        return DecodeJpegData(p, size, out);
    case EImageFormat::Dds:
        return DecodeDds(data, size, out);
    case EImageFormat::Bmp:
    case EImageFormat::Tga:
        return DecodeStb(p, size, out);
    case EImageFormat::Unknown:
        break;
    }
    LogError("unsupported image format%s%s%s (PNG, JPEG, DDS, BMP and TGA are read)", name ? " in \"" : "",
             name ? name : "", name ? "\"" : "");
    return false;
}

bool WriteBmp24(const std::string& path, const DWORD* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0 || !SizeAllowed(width, height))
    {
        LogError("screenshot: nothing to write");
        return false;
    }
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
    const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    const size_t imageBytes = rowBytes * size_t(height);
    const size_t fileBytes = 54 + imageBytes;
    // Fields not set below stay zero, among them the compression field, where zero means plain
    // pixels.
    unsigned char header[54] = {};
    auto put32 = [&](int at, DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            header[at + i] = uint8_t(v >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, DWORD(fileBytes));
    put32(10, 54);
    put32(14, 40);
    put32(18, DWORD(width));
    put32(22, DWORD(height)); // positive: rows bottom-up
    header[26] = 1;
    header[28] = 24;
    put32(34, DWORD(imageBytes));
    put32(38, 2835); // 72 dpi
    put32(42, 2835);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        LogError("cannot write \"%s\"", path.c_str());
        return false;
    }
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    // The loop overwrites the first width * 3 bytes only, so the padding stays zero in every row.
    std::vector<unsigned char> row(rowBytes, 0);
    // Starts at the last row, as the positive height in the header demands.
    for (int y = height - 1; ok && y >= 0; --y)
    {
        const DWORD* src = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            // BMP stores blue, green, red; alpha is dropped.
            row[x * 3 + 0] = uint8_t(src[x]);
            row[x * 3 + 1] = uint8_t(src[x] >> 8);
            row[x * 3 + 2] = uint8_t(src[x] >> 16);
        }
        ok = std::fwrite(row.data(), 1, rowBytes, f) == rowBytes;
    }
    // fclose stands first so that it runs even after a failed write. Its result counts too, since
    // buffered data may reach the disk only now.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        LogError("error writing \"%s\"", path.c_str());
    return ok;
}

bool WritePng(const std::string& path, const DWORD* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0 || !SizeAllowed(width, height))
    {
        LogError("png: nothing to write");
        return false;
    }
    const size_t count = size_t(width) * size_t(height);
    std::vector<unsigned char> rgba(count * 4);
    for (size_t i = 0; i < count; ++i)
    {
        // Shifts give R, G, B, A in memory on any byte order, the layout stb expects for 4
        // components.
        rgba[i * 4 + 0] = uint8_t(pixels[i] >> 16);
        rgba[i * 4 + 1] = uint8_t(pixels[i] >> 8);
        rgba[i * 4 + 2] = uint8_t(pixels[i]);
        rgba[i * 4 + 3] = uint8_t(pixels[i] >> 24);
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    {
        LogError("cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, CImage& out)
{
    FILE* f = platform::files::OpenRegularFile(path);
    if (!f)
    {
        LogError("cannot open \"%s\"", path.c_str());
        return false;
    }
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    size_t n;
    // Reads in pieces until fread returns nothing, so the file's length is not needed beforehand.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
    static const unsigned char kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Unlike DecodeImage, this accepts PNG content alone, and the message can name the path.
    if (data.size() < 8 || std::memcmp(data.data(), kMagic, 8) != 0)
    {
        LogError("\"%s\" is not a PNG file", path.c_str());
        return false;
    }
    return DecodePngData(data.data(), data.size(), out);
}
} // namespace render
} // namespace platform

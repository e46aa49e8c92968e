#include "Framework/Core/SystemFont.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>

namespace
{
struct SGlyphInfo
{
    signed char width, pre, post, top, rows;
};

#include "Framework/Core/SystemFontGlyphs.inc"

const int kGap = 2; // empty texels around every cell, so bilinear sampling never bleeds

struct SCell
{
    int x, y;
};

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::vector<unsigned char> DecodeBase64(const char* text)
{
    std::vector<unsigned char> out;
    out.reserve(std::strlen(text) * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p)
    {
        const int value = Base64Value(*p);
        if (value < 0)
            continue; // padding
        buffer = (buffer << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// Cells left to right in rows of one line each.
std::vector<SCell> LayOutCells()
{
    std::vector<SCell> cells(kSystemFontCodeCount);
    int x = kGap;
    int y = kGap;
    for (int i = 0; i < kSystemFontCodeCount; ++i)
    {
        const int width = kGlyphInfo[i].width;
        if (x + width + kGap > kSystemFontTextureSize)
        {
            x = kGap;
            y += kSystemFontHeight + kGap;
        }
        cells[i] = {x, y};
        x += width + kGap;
    }
    return cells;
}

std::string BuildDescription()
{
    const std::vector<SCell> cells = LayOutCells();
    std::string text = "[HGEFONT]\r\n\r\nBitmap=SystemFont.png\r\n\r\n";
    char line[64];
    for (int i = 0; i < kSystemFontCodeCount; ++i)
    {
        const SGlyphInfo& glyph = kGlyphInfo[i];
        std::snprintf(line, sizeof(line), "Char=%02X,%d,%d,%d,%d,%d,%d\r\n", kSystemFontFirstCode + i,
                      cells[i].x, cells[i].y, int(glyph.width), kSystemFontHeight, int(glyph.pre),
                      int(glyph.post));
        text += line;
    }
    return text;
}

void AppendBytes(void* context, void* data, int size)
{
    std::vector<unsigned char>* out = static_cast<std::vector<unsigned char>*>(context);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<unsigned char> BuildImage()
{
    const int size = kSystemFontTextureSize;
    // R, G, B, A bytes; white everywhere, so filtering at glyph edges keeps the colour.
    std::vector<unsigned char> pixels(size_t(size) * size * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 0xFF;

    const std::vector<unsigned char> bits = DecodeBase64(kGlyphBits);
    const std::vector<SCell> cells = LayOutCells();
    const size_t available = bits.size() * 4;
    size_t index = 0; // in 2-bit pixels
    for (int i = 0; i < kSystemFontCodeCount && index < available; ++i)
    {
        const SGlyphInfo& glyph = kGlyphInfo[i];
        for (int row = 0; row < glyph.rows; ++row)
        {
            const int y = cells[i].y + glyph.top + row;
            for (int column = 0; column < glyph.width && index < available; ++column, ++index)
            {
                const int level = (bits[index / 4] >> ((index % 4) * 2)) & 3;
                const int x = cells[i].x + column;
                pixels[(size_t(y) * size + x) * 4 + 3] = static_cast<unsigned char>(level * 85);
            }
        }
    }

    std::vector<unsigned char> png;
    stbi_write_png_to_func(AppendBytes, &png, size, size, 4, pixels.data(), size * 4);
    return png;
}
} // namespace

std::string GetSystemFontDescription()
{
    return BuildDescription();
}

std::vector<unsigned char> GetSystemFontImage()
{
    return BuildImage();
}

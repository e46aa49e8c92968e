/*
 * Builds a font from glyph data compiled into the program, as a text description and a PNG image.
 * LayOutCells gives each glyph its place on the texture, and both BuildDescription and BuildImage
 * call it, so the coordinates in the text match the pixels drawn. BuildImage decodes the packed
 * coverage, draws it into 2-bit rows and hands them to EncodePalettePng.
 */
#include "Framework/Core/SystemFont.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// The stored coverage spans the glyph's full width but just "rows" lines, the first one lying
// "top" lines below the top of the cell. Lines outside that range have no data and stay
// transparent.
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

// Collects six bits per character and emits a byte once eight are there. "TW" gives 19 and 22: the
// buffer holds 1238 in 12 bits, 1238 >> 4 is 77, and four bits wait for the next character. Older
// bits remain in the buffer above the wanted ones, hence the 0xFF mask.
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
        // The right-hand gap counts too. Rows start at y = 2, 36, 70 and so on; the fifteenth
        // starts at 478 and ends with its gap exactly at 512, so the glyph widths must fit into
        // fifteen rows.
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
        // Codes run from 20 to FF in hexadecimal (32 + 223 = 255). The fields are the cell's x and
        // y, width, height, and the spacing before and after the glyph.
        std::snprintf(line, sizeof(line), "Char=%02X,%d,%d,%d,%d,%d,%d\r\n", kSystemFontFirstCode + i,
                      cells[i].x, cells[i].y, int(glyph.width), kSystemFontHeight, int(glyph.pre),
                      int(glyph.post));
        text += line;
    }
    return text;
}

// The texture is white with four coverage levels, so it is written as a 2-bit
// palette PNG (alpha from the transparency chunk) in stored deflate blocks:
// 66 KB made in about a millisecond, where compressing a 32-bit picture cost
// tens of milliseconds of the game's start.
const unsigned char kLevelAlpha[4] = {0, 85, 170, 255};

// PNG and zlib store numbers with the highest byte first: 512 becomes 00 00 02 00.
void PutBig32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data. That is why start is
// taken after the length has been written.
void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    PutBig32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, uint32_t(crc32(0L, out.data() + start, uInt(out.size() - start))));
}

// rows: every row's filter byte (0) and its packed pixels.
std::vector<unsigned char> EncodePalettePng(int size, const std::vector<unsigned char>& rows)
{
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutBig32(header, uint32_t(size));
    PutBig32(header, uint32_t(size));
    header.insert(header.end(), {2, 3, 0, 0, 0}); // 2 bits, palette, deflate, no filter, not interlaced
    PutChunk(png, "IHDR", header);
    std::vector<unsigned char> palette;
    // The four entries are the same white; the levels differ just in the alpha that tRNS gives
    // them.
    for (int level = 0; level < 4; ++level)
        palette.insert(palette.end(), {0xFF, 0xFF, 0xFF});
    PutChunk(png, "PLTE", palette);
    PutChunk(png, "tRNS", std::vector<unsigned char>(kLevelAlpha, kLevelAlpha + 4));

    // The zlib header; the stored blocks follow, then the Adler-32 of the unpacked rows.
    std::vector<unsigned char> z = {0x78, 0x01};
    // The largest length a stored block's 16-bit field can hold. The 512-texel image has 129 * 512
    // = 66048 bytes, so it takes two blocks, of 65535 and 513 bytes.
    const size_t kBlock = 65535;
    for (size_t at = 0; at < rows.size(); at += kBlock)
    {
        const size_t n = std::min(kBlock, rows.size() - at);
        z.push_back(at + n == rows.size() ? 1 : 0); // final flag, stored block
        z.push_back(static_cast<unsigned char>(n & 0xFF));
        z.push_back(static_cast<unsigned char>(n >> 8));
        // The length is repeated with its bits inverted, as the format demands: 513 is written 01
        // 02, then FE FD.
        z.push_back(static_cast<unsigned char>(~n & 0xFF));
        z.push_back(static_cast<unsigned char>((~n >> 8) & 0xFF));
        z.insert(z.end(), rows.begin() + long(at), rows.begin() + long(at + n));
    }
    PutBig32(z, uint32_t(adler32(1L, rows.data(), uInt(rows.size()))));
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

std::vector<unsigned char> BuildImage()
{
    const int size = kSystemFontTextureSize;
    // Whole bytes are assumed, so the size must be a multiple of four: 512 gives 1 + 128 = 129.
    const size_t rowBytes = 1 + size_t(size) / 4; // filter byte, four pixels a byte
    // The zeros serve as filter bytes and as transparent background, and the drawing below relies
    // on them because it merges pixels with |=.
    std::vector<unsigned char> rows(rowBytes * size, 0);

    const std::vector<unsigned char> bits = DecodeBase64(kGlyphBits);
    const std::vector<SCell> cells = LayOutCells();
    const size_t available = bits.size() * 4;
    // Runs on across glyphs without realigning to a byte, so glyph order and sizes must match the
    // packed data exactly. If the data ends early, the remaining texels stay transparent.
    size_t index = 0; // in 2-bit pixels
    for (int i = 0; i < kSystemFontCodeCount && index < available; ++i)
    {
        const SGlyphInfo& glyph = kGlyphInfo[i];
        for (int row = 0; row < glyph.rows; ++row)
        {
            const int y = cells[i].y + glyph.top + row;
            for (int column = 0; column < glyph.width && index < available; ++column, ++index)
            {
                // The source keeps its first pixel in the lowest bits, the opposite of PNG. Index
                // 6 reads byte 1 shifted by 4; a pixel at x = 5 goes to byte 1 of the row, also
                // shifted by 4.
                const int level = (bits[index / 4] >> ((index % 4) * 2)) & 3;
                const int x = cells[i].x + column;
                // The leftmost pixel in the highest bits.
                rows[size_t(y) * rowBytes + 1 + size_t(x) / 4] |=
                    static_cast<unsigned char>(level << (6 - 2 * (x % 4)));
            }
        }
    }
    return EncodePalettePng(size, rows);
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

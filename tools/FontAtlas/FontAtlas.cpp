// Rasterises the CP1252 characters 32-255 of a TrueType font into a PNG atlas
// (white glyphs, coverage in alpha) and writes the "[HGEFONT]" description
// beside it.
//   font-atlas <font.ttf> <pixel size> <out.fnt>   (writes <out>.png too)
#include "Common/Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Unicode code points of the CP1252 bytes 0x80-0x9F; 0 where the byte is unassigned.
const unsigned kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns 0 for a byte without a character, which main skips. 0x80 gives 0x20AC from the table,
// 0x81 gives 0, and 0xE9 stays 0xE9 because CP1252 and Unicode agree from 0xA0 up.
unsigned CodePoint(int byte)
{
    if (byte == 0x7F)
        return 0; // DEL is a control character
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return unsigned(byte);
}

// One character on its way from FreeType to the atlas. In the end pre + w + post equals the
// advance plus the extra advance. width and w differ only for a blank glyph, which has a cell but
// no bitmap.
struct Glyph
{
    int byte = 0;
    int width = 0, rows = 0; // bitmap size
    int left = 0, top = 0;   // bearing: left edge, rows above the baseline
    int advance = 0;
    std::vector<uint8_t> coverage;
    int x = 0, y = 0, w = 0; // cell in the atlas
    // Space before and after the cell; either is negative where the glyph reaches past its
    // advance.
    int pre = 0, post = 0;
};

const int kGap = 2; // empty texels between cells, so bilinear sampling never bleeds

// A quote or backslash would clash with the quoted form of the Char line, and bytes outside
// printable ASCII would not be plain text there.
bool NeedsHex(int byte)
{
    return byte < 0x20 || byte > 0x7E || byte == '"' || byte == '\\';
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A power of two stays as it is: 64 gives 64, 65 gives 128. Anything below 2 gives 1.
int NextPow2(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Shelf layout in byte order; returns the atlas height for the given width, or -1.
int Layout(std::vector<Glyph>& glyphs, int width, int cellHeight)
{
    // Half the gap goes along the atlas border and a whole one between cells.
    int x = kGap / 2, y = kGap / 2;
    for (Glyph& g : glyphs)
    {
        if (g.w + kGap > width)
            return -1;
        // With width 64, x 50 and a cell 14 wide, 50 + 14 + 1 is 65, so the cell starts a new
        // shelf. All shelves are equally high because all cells share cellHeight.
        if (x + g.w + kGap / 2 > width)
        {
            x = kGap / 2;
            y += cellHeight + kGap;
        }
        g.x = x;
        g.y = y;
        x += g.w + kGap;
    }
    // With cells 20 high, one shelf needs 1 + 20 + 1 = 22 rows and two need 23 + 20 + 1 = 44.
    return y + cellHeight + kGap / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
    {
        std::fprintf(stderr, "usage: font-atlas <font.ttf> <pixel size> <out.fnt> [extra advance]\n");
        return 2;
    }
    const std::string fontPath = argv[1];
    const int pixels = std::atoi(argv[2]);
    const std::string fntPath = argv[3];
    // Whole pixels added after every glyph: the game draws some fonts with a
    // negative letter tracking, which this gives back.
    const int extra = argc == 5 ? std::atoi(argv[4]) : 0;
    // atoi gives 0 for text that is no number, so the lower limit catches that too.
    if (pixels < 4 || pixels > 256)
    {
        std::fprintf(stderr, "font-atlas: pixel size %s out of range 4..256\n", argv[2]);
        return 2;
    }
    if (extra < 0 || extra > 64)
    {
        std::fprintf(stderr, "font-atlas: extra advance %s out of range 0..64\n", argv[4]);
        return 2;
    }
    std::string pngPath = fntPath;
    size_t dot = pngPath.find_last_of('.');
    // A dot counts as the start of an extension only if no slash follows: "main.fnt" becomes
    // "main.png", but "out.d/main" becomes "out.d/main.png".
    if (dot != std::string::npos && pngPath.find('/', dot) == std::string::npos)
        pngPath.erase(dot);
    pngPath += ".png";

    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0)
    {
        std::fprintf(stderr, "font-atlas: cannot initialise FreeType\n");
        return 1;
    }
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0)
    {
        std::fprintf(stderr, "font-atlas: cannot open font %s\n", fontPath.c_str());
        FT_Done_FreeType(lib);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));

    std::vector<Glyph> glyphs;
    // FreeType measures in 1/64 pixel; adding 63 before the shift rounds up, so 1000 (15.6 pixels)
    // gives 16. The descender is negative below the baseline, hence the sign change. Both are
    // starting values that the glyphs may raise.
    int ascent = int((face->size->metrics.ascender + 63) >> 6);
    int descent = int((-face->size->metrics.descender + 63) >> 6);
    for (int byte = 32; byte <= 255; ++byte)
    {
        unsigned cp = CodePoint(byte);
        if (cp == 0)
            continue;
        FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 is the font's "missing glyph" picture, which should not stand in for a
        // character.
        if (index == 0)
        {
            std::fprintf(stderr, "font-atlas: no glyph for U+%04X (byte %02X), skipped\n", cp, byte);
            continue;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        {
            std::fprintf(stderr, "font-atlas: cannot render U+%04X, skipped\n", cp);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0)
        {
            std::fprintf(stderr, "font-atlas: unexpected bitmap mode for U+%04X, skipped\n", cp);
            continue;
        }
        Glyph g;
        g.byte = byte;
        g.width = int(bm.width);
        g.rows = int(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // Rounded to the nearest pixel: 600 / 64 is 9.4 and gives 9.
        g.advance = int((slot->advance.x + 32) >> 6);
        g.coverage.resize(size_t(g.width) * g.rows);
        // Copied because the next FT_Load_Glyph reuses the slot's bitmap. Source rows are pitch
        // bytes apart, which may be more than the width; the copy is packed.
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                g.coverage[size_t(r) * g.width + c] = bm.buffer[r * bm.pitch + c];
        if (g.width > 0 && g.rows > 0)
        {
            // A glyph may reach beyond the font's own metrics. The cell grows to hold it, or it
            // would spill into a neighbouring shelf, so the layout has to wait until all glyphs
            // are loaded.
            ascent = std::max(ascent, g.top);
            descent = std::max(descent, g.rows - g.top);
            g.w = g.width;
            g.pre = g.left;
            // Advance 10, left 1 and width 7 give pre 1 and post 2. Advance 10, left -1 and width
            // 12 give post -1.
            g.post = g.advance - g.w - g.pre;
        }
        else
        {
            // A blank glyph (space): the cell is its advance, with no bearings.
            g.width = g.rows = 0;
            // A glyph with no advance still gets a cell one texel wide; post is then -1 and the
            // sum stays 0.
            g.w = std::max(g.advance, 1);
            g.post = g.advance - g.w;
        }
        g.post += extra;
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    const int cellHeight = ascent + descent;
    int atlasW = 64, atlasH = -1;
    // Takes the first width whose layout is no higher than it is wide. Each try overwrites the
    // glyph positions, so those of the fitting width remain. If none fits, atlasW leaves the loop
    // at 8192.
    for (; atlasW <= 4096; atlasW *= 2)
    {
        atlasH = Layout(glyphs, atlasW, cellHeight);
        if (atlasH > 0 && atlasH <= atlasW)
            break;
    }
    if (atlasW > 4096)
    {
        std::fprintf(stderr, "font-atlas: glyphs do not fit a 4096 px atlas\n");
        return 1;
    }
    // Cannot exceed atlasW, itself a power of two no smaller than the height: 130 rows in a 256
    // wide atlas become 256.
    atlasH = NextPow2(atlasH);

    // White even where nothing is drawn, so filtering at a glyph's edge changes only the alpha. It
    // also lets SavePng choose its smaller grey form.
    tools::CImage atlas(atlasW, atlasH, {255, 255, 255, 0});
    for (const Glyph& g : glyphs)
    {
        // With ascent 16 and a glyph reaching 12 rows above the baseline, the bitmap starts 4 rows
        // into its cell. The raised ascent keeps this from being negative.
        const int top = g.y + ascent - g.top; // baseline sits ascent rows into the cell
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                atlas.At(g.x + c, top + r).a = g.coverage[size_t(r) * g.width + c];
    }
    // The picture goes first, so a failure here leaves no new description pointing at it.
    if (!atlas.SavePng(pngPath))
        return 1;

    std::string text = "[HGEFONT]\nBitmap=" + BaseName(pngPath) + "\n";
    for (const Glyph& g : glyphs)
    {
        // The numbers are x, y, width, height, pre and post. An A could read
        // Char="A",1,1,7,20,1,2, while byte E9 starts with Char=E9.
        char line[96];
        if (NeedsHex(g.byte))
            std::snprintf(line, sizeof line, "Char=%02X,%d,%d,%d,%d,%d,%d\n", g.byte, g.x, g.y, g.w,
                          cellHeight, g.pre, g.post);
        else
            std::snprintf(line, sizeof line, "Char=\"%c\",%d,%d,%d,%d,%d,%d\n", char(g.byte), g.x, g.y, g.w,
                          cellHeight, g.pre, g.post);
        text += line;
    }
    return tools::WriteFile(fntPath, text.data(), text.size()) ? 0 : 1;
}

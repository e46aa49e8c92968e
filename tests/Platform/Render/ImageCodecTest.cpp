/*
 * Feeds DecodeImage with files built in memory and compares the pixels it returns with the source
 * image. PNG, TGA and JPEG bytes come from the stb writers through Append, DXT blocks from squish,
 * and DDS headers are put together by hand so that single fields can be spoiled. Pixels are DWORDs
 * with alpha in the top byte, so Rgba reorders them for the encoders. Failure tests rely on two
 * things: the output image keeps its old contents, and LogCapture sees a message.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <squish.h>
#include <stb/stb_image_write.h>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/RenderLog.h"
#include "RenderTestUtil.h"
#include "Platform/Log/Log.h"

using namespace platform::render;
using Bytes = std::vector<unsigned char>;

namespace
{
// Callback for the stb writers, which may deliver a file in several pieces; context is the Bytes
// to extend, so earlier pieces must be kept.
void Append(void* context, void* data, int size)
{
    Bytes* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// Unpacks each DWORD into r, g, b, a bytes and keeps the first comp of them: 0x80102030 with comp
// 4 gives 10 20 30 80 in hex, and with comp 3 the alpha is dropped. For comp 1 the green byte
// stands for the grey value.
Bytes Rgba(const CImage& img, int comp)
{
    Bytes out;
    for (DWORD p : img.pixels)
    {
        const unsigned char c[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
        if (comp == 1)
            out.push_back(c[1]);
        else
            out.insert(out.end(), c, c + comp);
    }
    return out;
}

// A file that cannot be opened gives an empty result, which the caller's size check then reports.
Bytes ReadAll(const std::string& path)
{
    Bytes out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    unsigned char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    fclose(f);
    return out;
}

// Writes v in little-endian order whatever the host's byte order; b must already hold at + 4
// bytes, since nothing is appended.
void Put32(Bytes& b, size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A DDS header; the pixel format is filled in by the caller.
Bytes DdsHeader(DWORD width, DWORD height)
{
    // Four bytes of magic and a 124-byte header. Fields left at zero include the whole pixel
    // format apart from its own size at offset 76, so a caller must fill in offsets 80 to 104 as
    // its format needs.
    Bytes b(128, 0);
    memcpy(b.data(), "DDS ", 4);
    Put32(b, 4, 124);
    Put32(b, 8, 0x1 | 0x2 | 0x4 | 0x1000);
    Put32(b, 12, height);
    Put32(b, 16, width);
    Put32(b, 28, 1);
    Put32(b, 76, 32);
    Put32(b, 108, 0x1000);
    return b;
}

// Flag 0x4 at offset 80 says that the four characters at 84 name the format. The blocks are
// appended as given, with no check that they suit the size, which lets a test pass too few.
Bytes DdsFourCc(const char* fourCc, DWORD width, DWORD height, const Bytes& blocks)
{
    Bytes b = DdsHeader(width, height);
    Put32(b, 80, 0x4);
    memcpy(&b[84], fourCc, 4);
    b.insert(b.end(), blocks.begin(), blocks.end());
    return b;
}

// Silences the expected error messages and counts them.
struct LogCapture
{
    // Counts each line the sink receives, warnings included, and so always equals lines.size().
    int errors = 0;
    std::vector<std::string> lines;
    LogCapture()
    {
        // The sink holds this, so the destructor has to detach it before the object goes; a
        // message logged later would otherwise write into a dead object.
        platform::logging::SetSink(
            [this](const char*, const std::string& line)
            {
                ++errors;
                lines.push_back(line);
            });
    }
    ~LogCapture() { platform::logging::SetSink(nullptr); }
};
// A PNG signature and a valid IHDR chunk (with its CRC) declaring the given size, no data.
Bytes PngHeaderOnly(DWORD width, DWORD height)
{
    // PNG numbers are big-endian, hence the descending byte loops here and for the CRC. The 13 is
    // the length of the IHDR data: two sizes of 4 bytes and 5 bytes of format.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (DWORD v : {width, height})
        for (int i = 3; i >= 0; --i)
            b.push_back(uint8_t(v >> (8 * i)));
    b.insert(b.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    DWORD crc = 0xFFFFFFFF;
    // The CRC covers the chunk type and data but not the length, so it starts at offset 12 and
    // takes 17 bytes. It has to be right, or a decoder that checks it could refuse the file before
    // looking at the declared size.
    for (size_t i = 12; i < b.size(); ++i)
    {
        crc ^= b[i];
        // Bitwise CRC-32: 0u - (crc & 1) is all ones when the low bit is set and zero otherwise,
        // so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc ^= 0xFFFFFFFF;
    for (int i = 3; i >= 0; --i)
        b.push_back(uint8_t(crc >> (8 * i)));
    return b;
}
} // namespace

TEST(ImageCodecTest, PngRoundTripAndGreyReplication)
{
    const CImage img = rendertest::Pattern(7, 5, -1);
    Bytes png;
    const Bytes rgba = Rgba(img, 4);
    ASSERT_TRUE(stbi_write_png_to_func(Append, &png, 7, 5, 4, rgba.data(), 7 * 4));
    CImage out;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), out));
    EXPECT_EQ(7, out.width);
    EXPECT_EQ(5, out.height);
    EXPECT_EQ(img.pixels, out.pixels);

    // One grey channel: replicated into r, g, b, with alpha 255.
    Bytes grey, greyPng;
    // The values run 0, 40, 80 and so on to 200, so pixel 2, the end of the first row of three,
    // must come back as 80 in each colour channel.
    for (int i = 0; i < 6; ++i)
        grey.push_back(uint8_t(i * 40));
    ASSERT_TRUE(stbi_write_png_to_func(Append, &greyPng, 3, 2, 1, grey.data(), 3));
    ASSERT_TRUE(DecodeImage(greyPng.data(), greyPng.size(), out));
    EXPECT_EQ(ARGB(255, 80, 80, 80), out.pixels[2]);

    // The file writer and reader used for reference images.
    const rendertest::TempFolder folder;
    const std::string path = folder.path + "/ref.png";
    ASSERT_TRUE(WritePng(path, img.pixels.data(), 7, 5));
    CImage back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(img.pixels, back.pixels);
    LogCapture log;
    EXPECT_FALSE(ReadPng(path + ".missing", back));
    EXPECT_EQ(7, back.width); // untouched on failure
}

TEST(ImageCodecTest, BmpTgaJpegFromBytes)
{
    const CImage img = rendertest::Pattern(5, 3, 255);
    const rendertest::TempFolder folder;
    const std::string& dir = folder.path;
    CImage out;

    // Our screenshot writer: 24-bit, bottom-up rows padded to 4 bytes.
    ASSERT_TRUE(WriteBmp24(dir + "/s.bmp", img.pixels.data(), 5, 3));
    Bytes bmp = ReadAll(dir + "/s.bmp");
    // A row of 5 pixels takes 15 bytes and is padded to 16; three rows follow 54 bytes of headers.
    ASSERT_EQ(size_t(54 + 16 * 3), bmp.size());
    EXPECT_EQ('B', bmp[0]);
    EXPECT_EQ(24, bmp[28]);
    ASSERT_TRUE(DecodeImage(bmp.data(), bmp.size(), out));
    EXPECT_EQ(img.pixels, out.pixels);

    // TGA with alpha (no magic number: found last) and 24-bit TGA gaining alpha 255.
    const CImage alpha = rendertest::Pattern(4, 4, -1);
    Bytes tga;
    const Bytes rgba = Rgba(alpha, 4);
    ASSERT_TRUE(stbi_write_tga_to_func(Append, &tga, 4, 4, 4, rgba.data()));
    ASSERT_TRUE(DecodeImage(tga.data(), tga.size(), out));
    EXPECT_EQ(alpha.pixels, out.pixels);
    Bytes tga24;
    const Bytes rgb = Rgba(alpha, 3);
    ASSERT_TRUE(stbi_write_tga_to_func(Append, &tga24, 4, 4, 3, rgb.data()));
    ASSERT_TRUE(DecodeImage(tga24.data(), tga24.size(), out));
    // The 24-bit file carries no alpha, so the source pixel is compared with its own alpha forced
    // to 255.
    EXPECT_EQ(alpha.pixels[5] | 0xFF000000, out.pixels[5]);

    // JPEG: lossy, so a flat colour and a tolerance.
    CImage flat;
    flat.width = flat.height = 16;
    // A single colour leaves the compression no edges to blur, so a tolerance of 4 per channel is
    // enough.
    flat.pixels.assign(256, ARGB(255, 200, 60, 30));
    Bytes jpg;
    const Bytes flatRgb = Rgba(flat, 3);
    ASSERT_TRUE(stbi_write_jpg_to_func(Append, &jpg, 16, 16, 3, flatRgb.data(), 95));
    ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), out));
    ASSERT_EQ(16, out.width);
    EXPECT_EQ(255u, GETA(out.pixels[100]));
    EXPECT_NEAR(200, int(GETR(out.pixels[100])), 4);
    EXPECT_NEAR(60, int(GETG(out.pixels[100])), 4);
    EXPECT_NEAR(30, int(GETB(out.pixels[100])), 4);
}

TEST(ImageCodecTest, ContentDecidesTheFormatAndAMisnamedFileIsWarnedAbout)
{
    CImage flat;
    flat.width = flat.height = 8;
    flat.pixels.assign(64, ARGB(255, 10, 200, 40));
    Bytes jpg;
    const Bytes rgb = Rgba(flat, 3);
    ASSERT_TRUE(stbi_write_jpg_to_func(Append, &jpg, 8, 8, 3, rgb.data(), 95));
    EXPECT_EQ(EImageFormat::Jpeg, DetectImageFormat(jpg.data(), jpg.size()));

    LogCapture log;
    CImage out;
    // The ending is in capitals, so this also shows that the comparison of name and content
    // ignores case. The mismatch costs a warning, not the decoded image.
    ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), out, "data/Texture/photo.PNG"));
    EXPECT_EQ(8, out.width);
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ("Warning: \"data/Texture/photo.PNG\" holds JPEG data; decoded as JPEG", log.lines[0]);

    // A matching or unknown ending says nothing.
    ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), out, "photo.jpeg"));
    ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), out, "photo"));
    EXPECT_EQ(1u, log.lines.size());
}

TEST(ImageCodecTest, DdsCompressedAndUncompressed)
{
    // DXT1 and DXT5 of colours that the 5:6:5 endpoints hold exactly; 6x5 leaves partial blocks.
    CImage img;
    img.width = 6;
    img.height = 5;
    // The row of 7 does not line up with the width of 6, so the colours shift from row to row, yet
    // a block never holds more than two of them. Full red and full blue survive the 5-bit
    // endpoints, which allows an exact comparison.
    for (int i = 0; i < 30; ++i)
        img.pixels.push_back(i % 7 < 3 ? 0xFFFF0000 : 0xFF0000FF);
    const Bytes rgba = Rgba(img, 4);
    struct Kind
    {
        const char* fourCc;
        int flags;
    };
    for (const Kind& k :
         {Kind{"DXT1", squish::kDxt1}, Kind{"DXT3", squish::kDxt3}, Kind{"DXT5", squish::kDxt5}})
    {
        SCOPED_TRACE(k.fourCc);
        // 6x5 rounds up to 2x2 blocks, which makes 32 bytes for DXT1 and 64 for the other two.
        Bytes blocks(size_t(squish::GetStorageRequirements(6, 5, k.flags)));
        squish::CompressImage(rgba.data(), 6, 5, blocks.data(), k.flags);
        const Bytes dds = DdsFourCc(k.fourCc, 6, 5, blocks);
        CImage out;
        ASSERT_TRUE(DecodeImage(dds.data(), dds.size(), out));
        EXPECT_EQ(6, out.width);
        EXPECT_EQ(5, out.height);
        EXPECT_EQ(img.pixels, out.pixels);
    }

    // Uncompressed 32-bit (BGRA in memory) and 24-bit (alpha 255).
    const CImage src = rendertest::Pattern(3, 2, -1);
    for (int bits : {32, 24})
    {
        SCOPED_TRACE(bits);
        Bytes dds = DdsHeader(3, 2);
        // 0x40 marks uncompressed RGB and 0x1 adds valid alpha. The masks below then tell which
        // bits of a pixel hold which channel; the alpha mask must be zero in the 24-bit case.
        Put32(dds, 80, bits == 32 ? 0x41 : 0x40);
        Put32(dds, 88, DWORD(bits));
        Put32(dds, 92, 0x00FF0000);
        Put32(dds, 96, 0x0000FF00);
        Put32(dds, 100, 0x000000FF);
        Put32(dds, 104, bits == 32 ? 0xFF000000 : 0);
        // Low byte first gives blue, green, red and then alpha, which the 24-bit case stops short
        // of. Rows are packed without padding: 9 bytes for 3 pixels of 24 bits.
        for (DWORD p : src.pixels)
            for (int i = 0; i < bits / 8; ++i)
                dds.push_back(uint8_t(p >> (8 * i)));
        CImage out;
        ASSERT_TRUE(DecodeImage(dds.data(), dds.size(), out));
        for (size_t i = 0; i < src.pixels.size(); ++i)
            EXPECT_EQ(bits == 32 ? src.pixels[i] : (src.pixels[i] | 0xFF000000), out.pixels[i]) << i;
    }
}

TEST(ImageCodecTest, MalformedInputFailsCleanly)
{
    LogCapture log;
    Bytes blocks(8 * 4, 0); // four DXT1 blocks: enough for 8x8
    const Bytes good = DdsFourCc("DXT1", 8, 8, blocks);
    struct Case
    {
        const char* name;
        Bytes data;
    };
    // The entries copied from good are spoiled by index below, so a new case belongs after the
    // first twelve or the indices must move with it.
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"dds magic only", Bytes{'D', 'D', 'S', ' '}},
        {"truncated header", Bytes(good.begin(), good.begin() + 100)},
        {"truncated blocks", Bytes(good.begin(), good.end() - 1)},
        {"bad header size", good},
        {"zero width", good},
        {"huge size", good},
        {"size overflowing the block count", good},
        {"unsupported fourcc", good},
        {"cube map", good},
        {"16-bit uncompressed", good},
        {"png signature, no data", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}},
        {"png declaring 100000 x 100000", PngHeaderOnly(100000, 100000)},
        {"png declaring 16384 x 16384 (over the texel limit)", PngHeaderOnly(16384, 16384)},
        {"jpeg signature, truncated", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I'}},
        {"gif refused", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"pnm refused", Bytes{'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 1, 2, 3}},
        {"psd refused", Bytes{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    Put32(cases[5].data, 4, 100);
    Put32(cases[6].data, 16, 0);
    Put32(cases[7].data, 16, 0x7FFFFFFF);
    // With both sides at 0xFFFFFFFF a 32-bit (size + 3) / 4 wraps to 2 / 4 = 0 blocks, and the 32
    // bytes present would seem to be enough.
    Put32(cases[8].data, 12, 0xFFFFFFFF);
    Put32(cases[8].data, 16, 0xFFFFFFFF);
    memcpy(&cases[9].data[84], "ATI2", 4);
    // Offset 112 holds the second capability word: 0x200 for a cube map and 0xFC00 for its six
    // faces.
    Put32(cases[10].data, 112, 0x200 | 0xFC00);
    Put32(cases[11].data, 80, 0x40);
    Put32(cases[11].data, 88, 16);

    CImage out;
    // A marker that no case could produce; it must survive each failed decode.
    out.width = 9;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int before = log.errors;
        EXPECT_FALSE(DecodeImage(c.data.data(), c.data.size(), out));
        EXPECT_GT(log.errors, before); // said why
        EXPECT_EQ(9, out.width);
    }
    // The unspoiled file has to decode, which shows that the cases made from it fail because of
    // their one change and not because of the template.
    ASSERT_TRUE(DecodeImage(good.data(), good.size(), out));
    EXPECT_EQ(8, out.width);
}

TEST(ImageCodecTest, WritersRefuseNothingToWrite)
{
    LogCapture log;
    const rendertest::TempFolder folder;
    const DWORD px = 0xFF112233;
    // Three different reasons to refuse: a folder that does not exist, no pixels and a zero width.
    // Each must log exactly one line, or the total of 3 is missed.
    EXPECT_FALSE(WriteBmp24("/nonexistent-dir/x.bmp", &px, 1, 1));
    EXPECT_FALSE(WriteBmp24(folder.path + "/x.bmp", nullptr, 1, 1));
    EXPECT_FALSE(WritePng(folder.path + "/x.png", &px, 0, 1));
    EXPECT_EQ(3, log.errors);
}

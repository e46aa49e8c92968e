/*
 * Checks the bilinear scaler on small pictures whose result is known exactly: equal sizes, a
 * single colour, a black and white pair, and noise. ScaleBilinear does a whole picture, while
 * ScaleBilinearRows does a range of target rows and must give the same bytes. Sizes and pitches
 * are counted in pixels, and a scratch vector is handed from call to call, whatever the sizes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/Render/Scale.h"

using namespace platform::render;

namespace
{
// The seed is fixed, so each run gets the same opaque pixels.
std::vector<DWORD> Noise(int w, int h)
{
    std::vector<DWORD> pixels(size_t(w) * h);
    uint32_t seed = 12345;
    for (DWORD& p : pixels)
    {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000 | (seed >> 8);
    }
    return pixels;
}
} // namespace

TEST(ScaleTest, EqualSizesCopyExactlyAndOneColourStaysOneColour)
{
    std::vector<DWORD> scratch;
    const std::vector<DWORD> src = Noise(37, 23);
    std::vector<DWORD> dst(src.size());
    ScaleBilinear(src.data(), 37, 23, 37, dst.data(), 37, 23, 37, scratch);
    EXPECT_EQ(src, dst);

    struct Case
    {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {{1024, 768, 1280, 960}, {1024, 768, 800, 600}, {3, 5, 7, 2},
                          {1, 1, 9, 4},           {640, 400, 1024, 640}, {5, 5, 5, 13}};
    // Blending equal pixels must give that pixel back, so weights that lose even one step in
    // rounding show up here, in any channel.
    for (DWORD colour : {0xFFFFFFFFu, 0xFF80FF01u, 0xFF000000u})
        for (const Case& c : cases)
        {
            const std::vector<DWORD> one(size_t(c.sw) * c.sh, colour);
            std::vector<DWORD> out(size_t(c.dw) * c.dh, 0);
            ScaleBilinear(one.data(), c.sw, c.sh, c.sw, out.data(), c.dw, c.dh, c.dw, scratch);
            size_t wrong = 0;
            for (DWORD p : out)
                wrong += p != colour;
            EXPECT_EQ(0u, wrong) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
        }
}

TEST(ScaleTest, CentresMapOntoCentresInBothDirectionsWithinTheTarget)
{
    std::vector<DWORD> scratch;
    const DWORD black = 0xFF000000, white = 0xFFFFFFFF;
    // Target centre x falls on source position (x + 0.5) * 2 / 4 - 0.5, that is -0.25, 0.25, 0.75
    // and 1.25. The outer two are held to the end pixels; the inner ones give 63.75 and 191.25,
    // cut to 0x3F and 0xBF.
    const DWORD want[4] = {0xFF000000, 0xFF3F3F3F, 0xFFBFBFBF, 0xFFFFFFFF};
    const DWORD sentinel = 0x12345678;

    // 2 x 1 -> 4 x 1 into a row of 6: the last two pixels are not the picture's.
    const DWORD row[2] = {black, white};
    std::vector<DWORD> out(6, sentinel);
    ScaleBilinear(row, 2, 1, 2, out.data(), 4, 1, 6, scratch);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(want[x], out[size_t(x)]) << "x " << x;
    EXPECT_EQ(sentinel, out[4]);
    EXPECT_EQ(sentinel, out[5]);

    // 1 x 2 -> 1 x 4 with a pitch of 3: only column 0 is written.
    const DWORD column[2] = {black, white};
    std::vector<DWORD> tall(12, sentinel);
    ScaleBilinear(column, 1, 2, 1, tall.data(), 1, 4, 3, scratch);
    for (int y = 0; y < 4; ++y)
    {
        EXPECT_EQ(want[y], tall[size_t(y) * 3]) << "y " << y;
        EXPECT_EQ(sentinel, tall[size_t(y) * 3 + 1]);
        EXPECT_EQ(sentinel, tall[size_t(y) * 3 + 2]);
    }

    // Bad sizes write nothing.
    std::vector<DWORD> none(4, sentinel);
    // A source width of 0, then a target height of -1.
    ScaleBilinear(row, 0, 1, 2, none.data(), 2, 2, 2, scratch);
    ScaleBilinear(row, 2, 1, 2, none.data(), 2, -1, 2, scratch);
    EXPECT_EQ(std::vector<DWORD>(4, sentinel), none);
}

TEST(ScaleTest, RowBlocksGiveTheBytesOfTheWhole)
{
    const std::vector<DWORD> src = Noise(100, 75);
    std::vector<DWORD> scratch, parts;
    for (const auto& size : {std::pair<int, int>{128, 96}, {70, 50}, {100, 75}})
    {
        const int dw = size.first, dh = size.second;
        // blocks starts at 0 and the noise is opaque, so a row that no block writes cannot match.
        std::vector<DWORD> whole(size_t(dw) * dh), blocks(size_t(dw) * dh, 0);
        ScaleBilinear(src.data(), 100, 75, 100, whole.data(), dw, dh, dw, scratch);
        // Uneven blocks, out of order, each with its own scratch; the last reaches past the end.
        for (int y0 : {40, 0, 13, 17})
        {
            // The blocks are 0-13, 13-17, 17-40 and 40 to dh + 5, which together cover each row
            // once. For a height of 50 the last asks for rows up to 55 and must stop at 50, where
            // the buffer ends.
            const int y1 = y0 == 0 ? 13 : y0 == 13 ? 17 : y0 == 17 ? 40 : dh + 5;
            ScaleBilinearRows(src.data(), 100, 75, 100, blocks.data(), dw, dh, dw, y0, y1, parts);
        }
        EXPECT_TRUE(whole == blocks) << dw << "x" << dh;
    }
}

// A scene of every drawing feature, compared byte for byte with committed PNGs.
// UPDATE_REFERENCE=1 writes the PNGs instead of comparing.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/Rasterizer.h"
#include "RenderTestUtil.h"

using namespace platform::render;
using rendertest::Quad;

namespace
{
constexpr int kW = 256, kH = 192;

// Red runs with x and green with y, up to 191 * 4 / 3 = 254, so both stay within a byte. Blue
// alternates between 160 and 40 in squares of 16 pixels.
CImage Background()
{
    CImage img;
    img.width = kW;
    img.height = kH;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            img.pixels.push_back(ARGB(255, x, (y * 4) / 3, ((x / 16 + y / 16) & 1) ? 160 : 40));
    return img;
}

// A 32x32 soft-edged disc with a cross, for rotated and scaled sprites.
CImage Sprite()
{
    CImage img;
    img.width = img.height = 32;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // The distance from the pixel's centre to the image's centre, in radii: 1 is the rim.
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 16;
            // Opaque inside 0.6 of the radius, then a linear fall to 0 at the rim; d = 0.8 gives
            // 0.2 / 0.4 * 255, cut to 127.
            const int a = d >= 1 ? 0 : (d < 0.6 ? 255 : int((1 - d) / 0.4 * 255));
            // True for columns or rows 14 to 17. The cross takes the disc's alpha, so it fades out
            // with the rim.
            const bool cross = std::abs(x - 15.5) < 2 || std::abs(y - 15.5) < 2;
            img.pixels.push_back(cross ? ARGB(a, 255, 255, 255) : ARGB(a, 230, 90 + y * 4, 40));
        }
    return img;
}

// A 16x8 checker with coloured quadrants, for texture scrolling.
CImage Tile()
{
    CImage img;
    img.width = 16;
    img.height = 8;
    // Bit 1 of x ^ y gives checks of 2x2 texels: (2, 0) is white, (2, 2) is coloured. The colour
    // still changes from texel to texel, so a shift in sampling shows.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            img.pixels.push_back(((x ^ y) & 2) ? ARGB(255, 250, 250, 250) : ARGB(255, x * 16, 60, y * 32));
    return img;
}

// A soft white dot for additive particles.
CImage Dot()
{
    CImage img;
    img.width = img.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // No texel centre lies on the middle of an 8x8 image, so the four brightest texels
            // have d = 0.177 and alpha 209, not 255.
            const double d = std::hypot(x + 0.5 - 4, y + 0.5 - 4) / 4;
            img.pixels.push_back(ARGB(d >= 1 ? 0 : int((1 - d) * 255), 255, 255, 255));
        }
    return img;
}

// Builds a square sprite turned by angle radians about (cx, cy); half is half its side. Quad fills
// in the texture coordinates, depth and colour, and only the positions are replaced here. The
// corners must keep Quad's order, or the texture would be twisted: at angle 0 with cx = 40 and
// half = 16, corner 0 has x = 24 and corner 1 has x = 56.
hgeQuad Rotated(float cx, float cy, float half, float angle, HTEXTURE tex, int blend, DWORD col)
{
    hgeQuad q = Quad(0, 0, 0, 0, tex, blend, col);
    const float ox[4] = {-1, 1, 1, -1}, oy[4] = {-1, -1, 1, 1};
    const float c = std::cos(angle) * half, s = std::sin(angle) * half;
    for (int i = 0; i < 4; ++i)
    {
        q.v[i].x = cx + ox[i] * c - oy[i] * s;
        q.v[i].y = cy + ox[i] * s + oy[i] * c;
    }
    return q;
}

// Puts the four images into a store and keeps their handles. The store owns the pixels, so the
// handles are of use only while it lives. Build it once per store: frames recorded in turn share
// the same handles.
struct SceneTextures
{
    HTEXTURE back, sprite, tile, dot;
    explicit SceneTextures(CTextureStore& store)
        : back(store.Adopt(Background())), sprite(store.Adopt(Sprite())), tile(store.Adopt(Tile())),
          dot(store.Adopt(Dot()))
    {
    }
};

// Records the scene; variant moves the sprites, so that two frames differ.
void RecordScene(CRasterizer& r, const SceneTextures& t, float variant = 0)
{
    // variant is added to the first sprite's x and also to its angle, and to the y of the line's
    // end. With 7.5 the sprite's centre goes from x = 40 to 47.5 and the line ends at y = 67.5.
    const HTEXTURE back = t.back, sprite = t.sprite, tile = t.tile, dot = t.dot;
    // The scene is left open: the caller ends it with EndScene, or with StartFlush and
    // FinishFlush.
    r.BeginScene();
    r.Clear(0xFF000000);
    r.RenderQuad(Quad(0, 0, kW, kH, back)); // 1:1 copy

    // Alpha-blended sprites: rotated, scaled, tinted.
    r.RenderQuad(Rotated(40 + variant, 40, 16, 0.3f + variant, sprite, BLEND_DEFAULT, 0xFFFFFFFF));
    r.RenderQuad(Rotated(90, 45, 24, -0.8f, sprite, BLEND_DEFAULT, 0xC0FFA0A0));
    r.RenderQuad(Rotated(140, 40, 10.5f, 2.0f, sprite, BLEND_DEFAULT, 0xFF80FF80));
    hgeQuad squashed = Quad(170, 20, 240, 50, sprite);
    // Each corner gets its own colour, and the third also a lower alpha, so both vary across the
    // quad.
    squashed.v[0].col = 0xFFFF0000, squashed.v[1].col = 0xFF00FF00;
    squashed.v[2].col = 0x800000FF, squashed.v[3].col = 0xFFFFFFFF;
    r.RenderQuad(squashed);

    // Additive particles.
    for (int i = 0; i < 24; ++i)
    {
        // The dots follow a spiral of about two turns, with the radius growing from 8 to 35.6.
        // They overlap near the middle, where the sums of the additive blend build up. Green ends
        // at 120 + 23 * 5 = 235, still within a byte.
        const float a = i * 0.55f, rad = 8 + i * 1.2f;
        r.RenderQuad(Rotated(60 + rad * std::cos(a), 110 + rad * std::sin(a), 4 + (i % 3), a, dot,
                             BLEND_COLORMUL | BLEND_ALPHAADD, ARGB(200, 255, 120 + i * 5, 40)));
    }

    // Colour add: the sprite lit towards white.
    r.RenderQuad(Rotated(130, 110, 20, 0.6f, sprite, BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF606060));

    // A clipped quad and the untextured translucent backdrop.
    r.SetClipping(175, 75, 40, 30);
    // The turned sprite reaches about 39 pixels from its centre each way, so the clip cuts it on
    // all four sides.
    r.RenderQuad(Rotated(195, 90, 30, 0.4f, sprite, BLEND_DEFAULT, 0xFFFFFFFF));
    // The clip must be lifted here, because the remaining draws lie outside it.
    r.SetClipping(0, 0, 0, 0);
    r.RenderQuad(Quad(170, 115, 250, 135, 0, BLEND_COLORADD | BLEND_ALPHABLEND, 0xAA00000F));

    // The same texture scrolled by a fraction, wrapped then clamped.
    r.RenderQuad(Quad(8, 145, 120, 185, tile, BLEND_DEFAULT, 0xFFFFFFFF, 0.37f, 0.2f, 3.37f, 2.2f));
    // u runs from 0.37 to 3.37, three widths of the tile. Wrapping repeats it, while clamping
    // stretches the edge texels over everything past 1.
    r.SetTextureClamp(true);
    r.RenderQuad(Quad(136, 145, 248, 185, tile, BLEND_DEFAULT, 0xFFFFFFFF, 0.37f, 0.2f, 3.37f, 2.2f));
    // The same rasterizer may record another frame, whose first tile quad has to wrap.
    r.SetTextureClamp(false);

    // A rotated text-like block through the transform, and a line.
    r.SetTransform(0, 0, 200, 160, -0.5f, 1, 1);
    // The quad is centred on the origin, so the transform turns it about its own middle and then
    // places that at (200, 160).
    r.RenderQuad(Quad(-20, -4, 20, 4, tile, BLEND_DEFAULT, 0xFFFFFF00));
    r.SetTransform(0, 0, 0, 0, 0, 0, 0);
    r.RenderLine(10, 10, 246, 60 + variant, 0xFF00FFFF);
}

// Copies the picture out, so that it outlives the framebuffer. The rows are read as one run of
// width * height pixels.
std::vector<DWORD> Pixels(const CFramebuffer& fb)
{
    return std::vector<DWORD>(fb.Pixels(), fb.Pixels() + size_t(fb.Width()) * size_t(fb.Height()));
}

// Draws one frame with a new framebuffer, store and rasterizer, so nothing carries over between
// calls except the pixel path, which is static and set by the caller.
std::vector<DWORD> RenderScene(int threads, float variant = 0)
{
    CFramebuffer fb;
    fb.Resize(kW, kH);
    CTextureStore store;
    CRasterizer r(fb, store);
    r.SetThreadCount(threads);
    const SceneTextures textures(store);
    RecordScene(r, textures, variant);
    // The pixels may be read only after this call has ended the frame.
    r.EndScene();
    return Pixels(fb);
}
} // namespace

// Restores the pixel path a test forced.
struct PathGuard
{
    // Read when the guard is built, so the guard must come before the first SetPixelPath. The
    // destructor also runs when a failed ASSERT or a skip leaves the test early, which keeps the
    // forced path out of later tests.
    CRasterizer::PixelPath saved = CRasterizer::GetPixelPath();
    ~PathGuard() { CRasterizer::SetPixelPath(saved); }
};

TEST(ReferenceSceneTest, MatchesCommittedImage)
{
    const std::string path = std::string(TEST_REFERENCE_DIR) + "/render/scene.png";
    const char* update = std::getenv("UPDATE_REFERENCE");
    // Unset, empty and "0" all mean compare.
    if (update && *update && std::string(update) != "0")
    {
        // The reference comes from the generic path on one thread; the other paths and thread
        // counts are then held to those bytes.
        PathGuard guard;
        ASSERT_TRUE(CRasterizer::SetPixelPath(CRasterizer::PixelPath::kGeneric));
        const std::vector<DWORD> pixels = RenderScene(1);
        ASSERT_TRUE(WritePng(path, pixels.data(), kW, kH));
        GTEST_SKIP() << "wrote " << path;
    }
    CImage ref;
    ASSERT_TRUE(ReadPng(path, ref)) << "missing reference; run with UPDATE_REFERENCE=1";
    // The sizes are checked first because the loop below uses one index for both pictures.
    ASSERT_EQ(kW, ref.width);
    ASSERT_EQ(kH, ref.height);
    PathGuard guard;
    for (CRasterizer::PixelPath pixelPath : CRasterizer::AvailablePixelPaths())
    {
        ASSERT_TRUE(CRasterizer::SetPixelPath(pixelPath));
        for (int threads : {1, 2, 5, 8, 16})
        {
            SCOPED_TRACE("path " + std::to_string(int(pixelPath)) + ", " + std::to_string(threads) +
                         " threads");
            const std::vector<DWORD> pixels = RenderScene(threads);
            // first is an index into the rows laid end to end: 1000 is reported as 232,3, since
            // 1000 = 3 * 256 + 232.
            int differing = 0, first = -1;
            for (size_t i = 0; i < pixels.size(); ++i)
                if (pixels[i] != ref.pixels[i])
                {
                    ++differing;
                    first = first < 0 ? int(i) : first;
                }
            if (differing)
            {
                FAIL() << differing << " pixels differ, first at " << first % kW << "," << first / kW
                       << " (UPDATE_REFERENCE=1 writes this run's picture as the reference)";
            }
        }
    }
}

TEST(ReferenceSceneTest, BandedOutputIsIdentical)
{
    const std::vector<DWORD> one = RenderScene(1);
    for (int n : {2, 5, 8})
        EXPECT_TRUE(one == RenderScene(n)) << n << " threads";
}

// A frame recorded while the previous one is drawn gives the same bytes as frames
// drawn one after the other, and the started frame's copy is that frame alone.
TEST(ReferenceSceneTest, FrameRecordedWhileThePreviousDrawsIsIdentical)
{
    const std::vector<DWORD> first = RenderScene(1), second = RenderScene(1, 7.5f);
    // If the two frames were equal, the checks below could not tell one from the other.
    ASSERT_FALSE(first == second);
    PathGuard guard;
    for (CRasterizer::PixelPath pixelPath : CRasterizer::AvailablePixelPaths())
    {
        ASSERT_TRUE(CRasterizer::SetPixelPath(pixelPath));
        for (int threads : {1, 4, 15})
        {
            SCOPED_TRACE("path " + std::to_string(int(pixelPath)) + ", " + std::to_string(threads) +
                         " threads");
            CFramebuffer fb, copy;
            fb.Resize(kW, kH);
            CTextureStore store;
            CRasterizer r(fb, store);
            r.SetThreadCount(threads);
            const SceneTextures textures(store);
            RecordScene(r, textures);
            r.StartFlush(&copy);
            RecordScene(r, textures, 7.5f); // the states change while the first frame draws
            r.FinishFlush();
            // fb must still hold the first frame: recording the second may not touch it before its
            // own flush.
            EXPECT_TRUE(first == Pixels(copy));
            EXPECT_TRUE(first == Pixels(fb));
            // Draws the commands recorded during the first flush, into the same fb and copy.
            // Equality with the second frame drawn alone shows that nothing of the first is left.
            r.StartFlush(&copy);
            r.FinishFlush();
            EXPECT_TRUE(second == Pixels(copy));
            EXPECT_TRUE(second == Pixels(fb));
        }
    }
}

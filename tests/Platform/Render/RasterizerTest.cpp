/*
 * Draws small scenes with CRasterizer into a CFramebuffer and compares single pixels, sets of
 * covered pixels or whole pictures. Draw calls are batched, so a test has to flush, end the scene
 * or make a call that forces the drawing before it reads pixels. Coverage tests use a faint
 * additive grey, which turns a pixel drawn twice into a different value. The later tests render
 * one scene with several thread counts and pixel paths and demand bit-identical results. Textures
 * live in the store, whose write locks and frees must finish pending drawing first.
 */
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Render/Rasterizer.h"
#include "RenderTestUtil.h"

using namespace platform::render;
using rendertest::Pattern;
using rendertest::Quad;

namespace
{
// The rasterizer is built on references to fb and store, so those two are declared first and
// destroyed last.
class RasterizerTest : public ::testing::Test
{
  protected:
    RasterizerTest() : raster(fb, store) { Reset(16, 12); }

    // Fills the pixels directly, outside the batch, so earlier drawing must have been flushed.
    // BeginScene then drops the clipping and transform left by the previous case.
    void Reset(int w, int h, DWORD fill = 0xFF000000)
    {
        fb.Resize(w, h);
        std::fill(fb.Pixels(), fb.Pixels() + w * h, fill);
        raster.BeginScene();
    }
    DWORD At(int x, int y) const { return fb.Pixels()[y * fb.Width() + x]; }
    void Draw(const hgeQuad& q)
    {
        raster.RenderQuad(q);
        raster.Flush();
    }
    // The set of changed pixels, as y * width + x.
    std::set<int> Lit(DWORD background = 0xFF000000) const
    {
        std::set<int> lit;
        for (int i = 0; i < fb.Width() * fb.Height(); ++i)
            if (fb.Pixels()[i] != background)
                lit.insert(i);
        return lit;
    }
    // Half-open on both axes, so equal corners give the empty set that cases with no coverage
    // expect.
    std::set<int> Rect(int x0, int y0, int x1, int y1) const
    {
        std::set<int> r;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                r.insert(y * fb.Width() + x);
        return r;
    }

    CFramebuffer fb;
    CTextureStore store;
    CRasterizer raster;
};

constexpr DWORD kOnce = 0xFF101010; // additive grey: a pixel drawn twice shows 0x20
hgeQuad AddQuad(float x0, float y0, float x1, float y1)
{
    return Quad(x0, y0, x1, y1, 0, BLEND_ALPHAADD, kOnce);
}
// The zeroed hgeTriple has texture 0, so the triangle shows its vertex colour alone.
hgeTriple Tri(float x0, float y0, float x1, float y1, float x2, float y2, DWORD col = kOnce,
              int blend = BLEND_ALPHAADD)
{
    hgeTriple t{};
    const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int i = 0; i < 3; ++i)
        t.v[i] = hgeVertex{xs[i], ys[i], 0, col, 0, 0};
    t.blend = blend;
    return t;
}
} // namespace

TEST_F(RasterizerTest, AxisAlignedQuadCopiesTexelsExactly)
{
    // A texel grid whose width is not a power of two, drawn from a sub-rectangle,
    // through the quad path and through the triangle path.
    const HTEXTURE tex = store.Adopt(Pattern(30, 20, 255));
    const CImage* img = store.Get(tex);
    // Seven by six texels starting at (11, 3) go onto seven by six pixels starting at (3, 2), one
    // to one. Pixel (3, 2) must therefore show index 3 * 30 + 11 = 101. With a width of 30 the
    // texture coordinates are not exact in binary, so a careless rounding would pick a neighbour.
    const float u0 = 11.0f / 30, v0 = 3.0f / 20, u1 = 18.0f / 30, v1 = 9.0f / 20;
    for (int path = 0; path < 2; ++path)
    {
        SCOPED_TRACE(path ? "triangles" : "quad");
        Reset(16, 12);
        hgeQuad q = Quad(3, 2, 10, 8, tex, BLEND_DEFAULT, 0xFFFFFFFF, u0, v0, u1, v1);
        if (path == 0)
            raster.RenderQuad(q);
        else
        {
            // Both triangles contain the diagonal from v[0] to v[2]; together they must give the
            // same pixels as the quad.
            hgeTriple a{{q.v[0], q.v[1], q.v[2]}, tex, q.blend}, b{{q.v[0], q.v[2], q.v[3]}, tex, q.blend};
            raster.RenderTriple(a);
            raster.RenderTriple(b);
        }
        raster.Flush();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const bool inside = x >= 3 && x < 10 && y >= 2 && y < 8;
                const DWORD want = inside ? img->pixels[(y - 2 + 3) * 30 + (x - 3 + 11)] : 0xFF000000;
                ASSERT_EQ(want, At(x, y)) << x << "," << y;
            }
    }
}

TEST_F(RasterizerTest, SharedEdgesCoverEachPixelOnce)
{
    struct Case
    {
        const char* name;
        std::vector<hgeTriple> tris;
    };
    const float cx = 7.5f, cy = 5.5f; // a pixel centre: the shared vertex of the fan
    std::vector<hgeTriple> fan;
    // Eight slices of 45 degrees on an ellipse with radii 6 and 5, small enough to stay within
    // 16x12 so that no outer edge is clipped.
    for (int i = 0; i < 8; ++i)
    {
        const double a0 = i * M_PI / 4, a1 = (i + 1) * M_PI / 4;
        fan.push_back(Tri(cx, cy, float(cx + 6 * std::cos(a0)), float(cy + 5 * std::sin(a0)),
                          float(cx + 6 * std::cos(a1)), float(cy + 5 * std::sin(a1))));
    }
    // Neighbouring triangles share an edge that runs through pixel centres or at a slant. The fan
    // has to stay last, because the check after the loop reads the picture it leaves.
    const Case cases[] = {
        {"vertical edge on pixel centres",
         {Tri(1, 1, 5.5f, 1, 5.5f, 9), Tri(1, 1, 5.5f, 9, 1, 9), Tri(5.5f, 1, 12, 1, 12, 9),
          Tri(5.5f, 1, 12, 9, 5.5f, 9)}},
        {"horizontal edge on pixel centres",
         {Tri(1, 1.5f, 9, 1.5f, 9, 4.5f), Tri(1, 1.5f, 9, 4.5f, 1, 4.5f), Tri(1, 4.5f, 9, 4.5f, 9, 8.5f),
          Tri(1, 4.5f, 9, 8.5f, 1, 8.5f)}},
        {"slanted edge",
         {Tri(0.3f, 0.7f, 13.1f, 10.9f, 0.3f, 10.9f), Tri(0.3f, 0.7f, 13.1f, 0.7f, 13.1f, 10.9f)}},
        {"fan around a pixel centre", fan},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset(16, 12);
        for (const hgeTriple& t : c.tris)
            raster.RenderTriple(t);
        raster.Flush();
        int covered = 0;
        for (int i = 0; i < 16 * 12; ++i)
        {
            // A gap stays at the background value and is allowed here, as it cannot be told from
            // the outside; a double hit gives 0x20 per channel and fails.
            ASSERT_TRUE(fb.Pixels()[i] == 0xFF000000 || fb.Pixels()[i] == kOnce) << i;
            covered += fb.Pixels()[i] == kOnce;
        }
        // Keeps the loop above from passing on an empty picture.
        EXPECT_GT(covered, 20);
    }
    // The fan's centre pixel belongs to exactly one triangle.
    EXPECT_EQ(kOnce, At(7, 5));
}

TEST_F(RasterizerTest, TopLeftRuleTakesLeftAndTopEdgesOnly)
{
    struct Case
    {
        float x0, y0, x1, y1;
        int px0, py0, px1, py1; // covered pixels [px0, px1) x [py0, py1)
    };
    // A pixel is covered when its centre is at or past the left or top edge and before the right
    // or bottom one. From 2.5 to 6.5 the centres 2.5, 3.5, 4.5 and 5.5 count, which are pixels 2
    // to 5, while 6.5 is left out. From 2.6 to 6.4 the first centre inside is 3.5.
    const Case cases[] = {
        {2, 3, 6, 7, 2, 3, 6, 7},             // whole pixels
        {2.5f, 3.5f, 6.5f, 7.5f, 2, 3, 6, 7}, // edges through pixel centres
        {2.6f, 3.6f, 6.4f, 7.4f, 3, 4, 6, 7},
        {2.4f, 3.4f, 2.6f, 3.6f, 2, 3, 3, 4}, // a sliver around one centre
        {2.6f, 3.6f, 3.4f, 4.4f, 0, 0, 0, 0}, // no centre inside
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
        Reset(16, 12);
        Draw(AddQuad(c.x0, c.y0, c.x1, c.y1));
        EXPECT_EQ(Rect(c.px0, c.py0, c.px1, c.py1), Lit());
    }
}

TEST_F(RasterizerTest, BlendModes)
{
    const DWORD dst = 0xFF204060;
    const DWORD texel = ARGB(128, 200, 100, 50), vert = ARGB(200, 128, 255, 10);
    CImage one;
    // With a single texel any sampling position returns the same colour, so stretching cannot
    // change the expected result.
    one.width = one.height = 1;
    one.pixels = {texel};
    const HTEXTURE tex = store.Adopt(std::move(one));
    struct Case
    {
        bool textured;
        int blend;
        DWORD col, want;
    };
    // Worked for the first row: red is 200 * 128 / 255 = 100 and alpha 128 * 200 / 255 = 100, so
    // 32 + 100 * 100 / 255 = 71 = 0x47. With COLORADD the red sum of 328 stops at 255 before alpha
    // is applied, giving 32 + 100 = 132 = 0x84. The alpha written to the target stays 0xFF in each
    // row.
    const Case cases[] = {
        {true, BLEND_COLORMUL | BLEND_ALPHAADD, vert, 0xFF476761},
        {true, BLEND_COLORADD | BLEND_ALPHAADD, vert, 0xFF84A478},
        {true, BLEND_COLORMUL | BLEND_ALPHABLEND, vert, 0xFF3B4E3B},
        {true, BLEND_COLORADD | BLEND_ALPHABLEND, vert, 0xFF778B52},
        {true, BLEND_DEFAULT_Z, vert, 0xFF3B4E3B}, // the z bit changes nothing
        {true, BLEND_DEFAULT, 0xFFFFFFFF, 0xFF745249},
        {true, BLEND_DEFAULT, 0x00FFFFFF, dst},
        // untextured: the vertex colour in both colour modes
        {false, BLEND_COLORMUL | BLEND_ALPHAADD, vert, 0xFF84FF68},
        {false, BLEND_COLORADD | BLEND_ALPHAADD, vert, 0xFF84FF68},
        {false, BLEND_COLORMUL | BLEND_ALPHABLEND, vert, 0xFF6BD61D},
        {false, BLEND_COLORADD | BLEND_ALPHABLEND, vert, 0xFF6BD61D},
        {false, BLEND_COLORADD | BLEND_ALPHABLEND, 0xAA00000F, 0xFF0B152A}, // the console backdrop
        {false, BLEND_ALPHAADD, 0xFFFFFFFF, 0xFFFFFFFF},                    // saturates
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " textured " << c.textured);
        // 1:1 (copy path) and stretched (sampling path) must agree.
        for (int x1 : {1, 4})
        {
            Reset(4, 2, dst);
            Draw(Quad(0, 0, float(x1), 1, c.textured ? tex : 0, c.blend, c.col));
            EXPECT_EQ(c.want, At(0, 0));
            // The quad is one row high, so the row below must keep the fill.
            EXPECT_EQ(dst, At(0, 1));
        }
    }
}

TEST_F(RasterizerTest, InterpolatesVertexColours)
{
    Reset(8, 1);
    hgeQuad q = Quad(0, 0, 8, 1, 0, BLEND_DEFAULT);
    // Corners 0 and 3 are the left side, 1 and 2 the right, so the colour changes along x and not
    // along y.
    q.v[0].col = q.v[3].col = 0xFF000000;
    q.v[1].col = q.v[2].col = 0xFFFF0000;
    Draw(q);
    // Red rises by 255/8 per pixel, sampled at pixel centres.
    for (int x = 0; x < 8; ++x)
    {
        // Pixel 0 expects 0.5 * 255 / 8, rounded to 16, and pixel 7 expects 239; the pure end
        // colours 0 and 255 fall outside the pixel centres.
        const int want = int(std::lround((x + 0.5) * 255 / 8));
        EXPECT_NEAR(want, int(GETR(At(x, 0))), 1) << x;
        EXPECT_EQ(0u, At(x, 0) & 0xFFFF);
    }
    EXPECT_LT(GETR(At(3, 0)), GETR(At(4, 0)));
}

TEST_F(RasterizerTest, ClippingRectangle)
{
    struct Case
    {
        int x, y, w, h;
        int px0, py0, px1, py1;
    };
    // Four zeros mean no clipping, whereas a zero width at another position means that nothing is
    // drawn. For (-5, -5, 8, 9) the right edge is -5 + 8 = 3 and the bottom -5 + 9 = 4, so the
    // part off screen shortens the rectangle and does not move it.
    const Case cases[] = {
        {2, 3, 4, 5, 2, 3, 6, 8},         {0, 0, 0, 0, 0, 0, 16, 12}, // whole screen
        {-5, -5, 8, 9, 0, 0, 3, 4},                                   // intersected with the screen
        {10, 8, 100, 100, 10, 8, 16, 12}, {3, 3, 0, 5, 0, 0, 0, 0},   // empty: nothing
        {3, 3, -4, 5, 0, 0, 0, 0},        {20, 20, 5, 5, 0, 0, 0, 0}, // off screen
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // Clear must obey the same rectangle as a quad, so each case runs through both.
        for (bool clear : {false, true})
        {
            Reset(16, 12);
            raster.SetClipping(5, 5, 1, 1); // replaced, not nested
            raster.SetClipping(c.x, c.y, c.w, c.h);
            if (clear)
            {
                raster.Clear(0x00123456);
                raster.Flush();
            }
            else
                Draw(AddQuad(-10, -10, 30, 30));
            EXPECT_EQ(Rect(c.px0, c.py0, c.px1, c.py1), Lit());
            // An empty rectangle has no pixel to read.
            if (clear && c.px1 > c.px0)
            {
                EXPECT_EQ(0xFF123456, At(c.px0, c.py0)); // alpha stays 0xFF
            }
        }
    }
    // BeginScene resets clipping; the transform does not move the clip.
    Reset(16, 12);
    raster.SetClipping(2, 2, 3, 3);
    // Moves the quad from -4..4 to 2..10. The clip stays at 2..5; had it moved along, other pixels
    // would be lit.
    raster.SetTransform(0, 0, 6, 6, 0, 1, 1);
    Draw(AddQuad(-4, -4, 4, 4));
    EXPECT_EQ(Rect(2, 2, 5, 5), Lit());
    raster.SetClipping(2, 2, 3, 3);
    raster.SetTransform(0, 0, 6, 6, 0, 1, 1);
    // BeginScene has to drop the transform as well as the clip: with the transform kept, the quad
    // would light 2..10 instead of 0..4.
    Reset(16, 12); // BeginScene
    Draw(AddQuad(-4, -4, 4, 4));
    EXPECT_EQ(Rect(0, 0, 4, 4), Lit());
}

TEST_F(RasterizerTest, WrapAndClampScroll)
{
    CImage row;
    row.width = 4;
    row.height = 1;
    row.pixels = {0xFF000011, 0xFF000022, 0xFF000033, 0xFF000044};
    const HTEXTURE tex = store.Adopt(std::move(row));
    struct Case
    {
        bool clamp;
        float u0;
        float scale; // screen pixels per texel
        std::vector<DWORD> want;
    };
    // A shift of 0.5 is two texels, so the row starts at 0x33; 5.5 must look the same because
    // whole repeats cancel out. A shift of -0.25 starts one texel before the row, which is 0x44
    // when wrapping and 0x11 when clamping. In the 2x cases pixel 0 samples at texel position
    // 0.25, a quarter of the way towards the neighbour on the left: 0.75 * 0x11 + 0.25 * 0x44
    // rounds to 0x1E when wrapping, while clamping leaves 0x11.
    const Case cases[] = {
        {false, 0.5f, 1, {0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22}},
        {false, 5.5f, 1, {0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22}},
        {false, -0.25f, 1, {0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33}},
        {true, 0.5f, 1, {0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}},
        {true, -0.25f, 1, {0x11, 0x11, 0x22, 0x33, 0x44, 0x44, 0x44, 0x44}},
        // Magnified 2x: bilinear between texel centres, edges wrap or clamp.
        {false, 0.0f, 2, {0x1E, 0x15, 0x1E, 0x26, 0x2F, 0x37, 0x40, 0x37}},
        {true, 0.0f, 2, {0x11, 0x15, 0x1E, 0x26, 0x2F, 0x37, 0x40, 0x44}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.clamp ? "clamp " : "wrap ") << c.u0 << " x" << c.scale);
        Reset(8, 1);
        raster.SetTextureClamp(c.clamp);
        EXPECT_EQ(c.clamp, raster.GetTextureClamp());
        // Eight pixels take 8 / scale texels of a row of 4, so u advances by 2 at scale 1 and by 1
        // at scale 2.
        const float u1 = c.u0 + 8 / (4 * c.scale);
        Draw(Quad(0, 0, 8, 1, tex, BLEND_DEFAULT, 0xFFFFFFFF, c.u0, 0, u1, 1));
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(0xFF000000 | c.want[x], At(x, 0)) << x;
    }
}

TEST_F(RasterizerTest, TransformRotatesCounterClockwiseAndScales)
{
    struct Case
    {
        float x, y, dx, dy, rot, hs, vs;
        int px0, py0, px1, py1;
    };
    // The quad covers x 2..4, y -1..1 around the origin.
    const float q = float(M_PI / 2);
    // The point (x, y) ends up at (x + dx, y + dy), and scaling and rotation work about it. In the
    // second row x 2..4 becomes y -2..-4 relative to (8, 6), hence rows 2 to 3, as y grows
    // downwards. In the fifth the centre lands on (3 + 5, 6). In the last the offset (8, 6) is
    // dropped too, and the half of the quad above row 0 is cut off.
    const Case cases[] = {
        {0, 0, 8, 6, 0, 1, 1, 10, 5, 12, 7},
        {0, 0, 8, 6, q, 1, 1, 7, 2, 9, 4},   // right of the centre turns to above it
        {0, 0, 8, 6, -q, 1, 1, 7, 8, 9, 10}, // negative: below
        {0, 0, 8, 6, 0, 2, 1, 12, 5, 16, 7}, // horizontal scale
        {3, 0, 5, 6, q, 1, 1, 7, 5, 9, 7},   // rotation about (3, 0), moved by (5, 6)
        {0, 0, 8, 6, 0, 0, 0, 2, 0, 4, 1},   // zero scales: identity
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rot " << c.rot << " at " << c.x << "," << c.y);
        Reset(16, 12);
        raster.SetTransform(c.x, c.y, c.dx, c.dy, c.rot, c.hs, c.vs);
        Draw(AddQuad(2, -1, 4, 1));
        EXPECT_EQ(Rect(c.px0, c.py0, c.px1, c.py1), Lit());
    }
}

TEST_F(RasterizerTest, UntexturedAndMissingTexturesUseVertexColour)
{
    // 987654 is a handle that the store never gave out; it must draw like 0, with the plain vertex
    // colour.
    for (HTEXTURE tex : {HTEXTURE(0), HTEXTURE(987654)})
    {
        Reset(4, 4);
        Draw(Quad(0, 0, 4, 4, tex, BLEND_DEFAULT, 0xFF336699));
        EXPECT_EQ(0xFF336699, At(2, 2));
    }
}

TEST_F(RasterizerTest, MalformedGeometryIsHarmless)
{
    const float inf = INFINITY, nan = NAN;
    Reset(16, 12);
    // Nothing is checked until all the bad shapes are drawn, so a single stray pixel from any of
    // them shows up in the Lit test.
    Draw(AddQuad(nan, 0, 4, 4));
    Draw(AddQuad(0, 0, inf, 4));
    Draw(AddQuad(3, 3, 3, 9));                 // zero area
    Draw(AddQuad(1e30f, 1e30f, 2e30f, 2e30f)); // far away
    raster.RenderLine(2, 2, 2, 2, 0xFFFFFFFF); // zero length
    raster.SetTransform(0, 0, 0, 0, nan, 1, 1);
    Draw(AddQuad(0, 0, 4, 4));
    // Zero scales put the identity back after the NaN rotation, which the two large quads below
    // depend on.
    raster.SetTransform(0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Lit().empty());
    // A huge quad still covers the screen.
    const HTEXTURE tex = store.Adopt(Pattern(3, 3));
    Draw(Quad(-1e7f, -1e7f, 1e7f, 1e7f, tex, BLEND_DEFAULT, 0xFFFFFFFF, -1e6f, -1e6f, 1e6f, 1e6f));
    // The additive grey changes every pixel whatever the texture left there, so the count at the
    // end proves full coverage by this quad.
    Draw(AddQuad(-1e9f, -1e9f, 1e9f, 1e9f));
    for (int i = 0; i < 16 * 12; ++i)
        ASSERT_EQ(0xFFu, fb.Pixels()[i] >> 24);
    EXPECT_EQ(size_t(16 * 12), Lit().size());
}

TEST_F(RasterizerTest, LineCoversOnePixelWidth)
{
    Reset(16, 12);
    // At y 4.5 a line one pixel wide fills row 4 exactly. Pixel 10 is not lit, as the end is
    // exclusive.
    raster.RenderLine(2, 4.5f, 10, 4.5f, 0xFF00FF00);
    raster.Flush();
    EXPECT_EQ(Rect(2, 4, 10, 5), Lit());
}

TEST_F(RasterizerTest, WriteLockFlushesBatchedDrawsFirst)
{
    CImage white;
    white.width = white.height = 2;
    white.pixels.assign(4, 0xFFFFFFFF);
    const HTEXTURE tex = store.Adopt(std::move(white));
    Reset(4, 1);
    // Left in the batch without a flush, so the locks below decide when it is drawn.
    raster.RenderQuad(Quad(0, 0, 2, 1, tex));
    // A read lock does not flush; a write lock does, so the batched quad shows the old texels.
    ASSERT_NE(nullptr, store.Lock(tex, true, 0, 0, 0, 0));
    store.Unlock(tex);
    EXPECT_EQ(0xFF000000, At(0, 0));
    // Drawing has to happen inside this call, before the caller gets the pointer; otherwise the
    // quad would pick up the red written below.
    DWORD* p = store.Lock(tex, false, 0, 0, 0, 0);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0xFFFFFFFF, At(0, 0));
    std::fill(p, p + 4, 0xFFFF0000);
    store.Unlock(tex);
    Draw(Quad(2, 0, 4, 1, tex));
    // The quad already drawn keeps its white pixels; the new texels show only in what is drawn
    // after the unlock.
    EXPECT_EQ(0xFFFFFFFF, At(1, 0));
    EXPECT_EQ(0xFFFF0000, At(2, 0));
    // Freeing a texture draws what was batched with it first.
    raster.RenderQuad(Quad(0, 0, 1, 1, tex));
    // The pixel is read before any Flush, so it can have turned red only through Free. A quad
    // drawn after the texture was gone would show its vertex colour instead.
    store.Free(tex);
    EXPECT_EQ(0xFFFF0000, At(0, 0));
    raster.Flush();
}

TEST_F(RasterizerTest, BandsGiveIdenticalOutput)
{
    const int w = 300, h = 200;
    const HTEXTURE sprite = store.Adopt(Pattern(37, 29, -1, 7));
    const HTEXTURE back = store.Adopt(Pattern(w, h, 255, 3));
    // Everything is derived from the loop index, so two calls with the same clamp draw the same
    // scene. The result is copied out because the next call overwrites the framebuffer.
    auto scene = [&](int threads, bool clamp)
    {
        raster.SetThreadCount(threads);
        EXPECT_EQ(threads, raster.GetThreadCount());
        Reset(w, h);
        raster.SetTextureClamp(clamp);
        raster.RenderQuad(Quad(0, 0, float(w), float(h), back));
        for (int i = 0; i < 120; ++i)
        {
            const float cx = float((i * 73) % w), cy = float((i * 41) % h), r = 10.0f + i % 30;
            const float a = i * 0.37f;
            // Texture coordinates run outside 0 to 1 on each side, so the clamp setting matters
            // for the picture; the blend values 0 to 3 take turns.
            hgeQuad q = Quad(0, 0, 0, 0, sprite, i % 4, 0xFFFFFFFF, -0.3f, -0.2f, 1.4f, 1.3f);
            for (int k = 0; k < 4; ++k)
            {
                // Four corners a quarter turn apart give a rotated square, so its slanted edges
                // cross band borders at changing positions.
                const float ang = a + float(k * M_PI / 2);
                q.v[k].x = cx + r * std::cos(ang);
                q.v[k].y = cy + r * std::sin(ang);
                q.v[k].col = ARGB(200 + (k * 17 + i) % 56, 255 - k * 40, 128 + k * 30, 90 * k % 256);
            }
            raster.RenderQuad(q);
        }
        raster.EndScene();
        return std::vector<DWORD>(fb.Pixels(), fb.Pixels() + w * h);
    };
    // The pixel path is static state of CRasterizer and outlives this fixture, so it must be put
    // back for later tests.
    const CRasterizer::PixelPath saved = CRasterizer::GetPixelPath();
    for (CRasterizer::PixelPath path : CRasterizer::AvailablePixelPaths())
    {
        ASSERT_TRUE(CRasterizer::SetPixelPath(path));
        for (bool clamp : {false, true})
        {
            // The single-threaded picture is the reference for its own path and clamp setting;
            // paths are compared with each other in the next test.
            const std::vector<DWORD> one = scene(1, clamp);
            for (int n : {2, 3, 8, 16})
                EXPECT_TRUE(one == scene(n, clamp))
                    << n << " threads, clamp " << clamp << ", path " << int(path);
        }
    }
    CRasterizer::SetPixelPath(saved);
}

TEST_F(RasterizerTest, PixelPathsGiveIdenticalOutput)
{
    const std::vector<CRasterizer::PixelPath> paths = CRasterizer::AvailablePixelPaths();
    if (paths.size() < 2)
        GTEST_SKIP() << "only the generic pixel path runs on this processor";
    const CRasterizer::PixelPath saved = CRasterizer::GetPixelPath();
    const int w = 320, h = 240;
    // Random alpha with a transparent band and an opaque band, to reach every blend branch.
    CImage sprite = Pattern(64, 32, -1, 11);
    // Columns 0 to 19 become fully transparent, 44 to 63 opaque, and the 24 between keep their
    // random alpha.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
        {
            DWORD& p = sprite.pixels[size_t(y) * 64 + x];
            if (x < 20)
                p &= 0x00FFFFFF;
            else if (x >= 44)
                p |= 0xFF000000;
        }
    const HTEXTURE tex = store.Adopt(CImage(sprite));
    const HTEXTURE odd = store.Adopt(Pattern(37, 29, -1, 5));
    const HTEXTURE narrow = store.Adopt(Pattern(2, 3, -1, 9)); // every group at a border, both ways
    const HTEXTURE back = store.Adopt(Pattern(w, h, -1, 3));
    const DWORD colours[] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF40C0FF, 0x00FFFFFF};
    const int blends[] = {BLEND_DEFAULT, BLEND_COLORMUL | BLEND_ALPHAADD, BLEND_COLORADD | BLEND_ALPHABLEND,
                          BLEND_COLORADD | BLEND_ALPHAADD};
    auto scene = [&](CRasterizer::PixelPath path, int threads, bool clamp)
    {
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda
        // returning a vector cannot do.
        EXPECT_TRUE(CRasterizer::SetPixelPath(path));
        raster.SetThreadCount(threads);
        Reset(w, h, 0xFF336699);
        raster.SetTextureClamp(clamp);
        raster.RenderQuad(Quad(0, 0, float(w), float(h), back, BLEND_DEFAULT, 0xC0FFE0A0)); // 1:1, tinted
        // Still one texel per pixel, 65 by 37 of each, but starting 5 pixels left of the screen,
        // so the copy must skip the first texels of a row.
        raster.RenderQuad(Quad(-5, 3, 60, 40, back, BLEND_ALPHAADD, 0xFFFFFFFF, 0, 0, 65.f / w, 37.f / h));
        raster.RenderQuad(Quad(70, 3, 140, 40, back, BLEND_COLORADD | BLEND_ALPHABLEND, 0x90402010, 0, 0,
                               70.f / w, 37.f / h));
        for (int i = 0; i < 180; ++i)
        {
            const float cx = float((i * 73) % w), cy = float((i * 41) % h);
            // Magnified, minified and far minified (many texels a pixel), with uv beyond the texture.
            const float r = i % 5 == 0 ? 3.0f : 6.0f + float(i % 60);
            // Quad 35, for instance, has radius 3 and scale 40: 40 * 64 = 2560 texels fall on a
            // side of about 4.2 pixels, so the step between neighbouring pixels is some 600
            // texels.
            const float uvScale = i % 7 == 0 ? 40.0f : (i % 3 == 0 ? 2.5f : 1.0f);
            const HTEXTURE t = i % 11 == 0 ? odd : (i % 13 == 0 ? narrow : tex);
            // Blend mode changes with each quad and colour with each fourth, so 16 quads in a row
            // meet all 16 pairs.
            hgeQuad q = Quad(0, 0, 0, 0, t, blends[i % 4], colours[(i / 4) % 4], -0.3f, -0.2f, uvScale - 0.3f,
                             uvScale - 0.2f);
            const float a = i * 0.37f;
            for (int k = 0; k < 4; ++k)
            {
                const float ang = a + float(k * M_PI / 2);
                q.v[k].x = cx + r * std::cos(ang);
                q.v[k].y = cy + r * std::sin(ang);
            }
            raster.RenderQuad(q);
        }
        raster.EndScene();
        return std::vector<DWORD>(fb.Pixels(), fb.Pixels() + w * h);
    };
    for (bool clamp : {false, true})
    {
        // One picture from the generic path on one thread is the yardstick for the AVX2 path,
        // alone and with 8 threads.
        const std::vector<DWORD> generic = scene(CRasterizer::PixelPath::kGeneric, 1, clamp);
        for (int threads : {1, 8})
            EXPECT_TRUE(generic == scene(CRasterizer::PixelPath::kAvx2, threads, clamp))
                << threads << " threads, clamp " << clamp;
    }
    CRasterizer::SetPixelPath(saved);
}

TEST_F(RasterizerTest, StartedFlushIsDoneBeforeAnyOtherCall)
{
    const int w = 256, h = 192;
    const HTEXTURE back = store.Adopt(Pattern(w, h, 255, 3));
    const HTEXTURE sprite = store.Adopt(Pattern(40, 40, -1, 9));
    // The opaque background covers the whole screen, so a frame does not depend on the one before
    // it. The index shifts the sprite by a pixel and makes the pictures differ.
    auto frame = [&](int i)
    {
        raster.RenderQuad(Quad(0, 0, float(w), float(h), back));
        raster.RenderQuad(Quad(10.5f + i, 20, 200, 150, sprite, BLEND_DEFAULT, 0xC0FFFFFF));
    };
    raster.SetThreadCount(4);
    // Reference: plain flushes.
    Reset(w, h);
    frame(0);
    raster.Flush();
    const std::vector<DWORD> first(fb.Pixels(), fb.Pixels() + w * h);
    frame(1);
    raster.Flush();
    const std::vector<DWORD> second(fb.Pixels(), fb.Pixels() + w * h);

    // Started flushes, each followed by a different call that must see the finished batch.
    Reset(w, h);
    frame(0);
    raster.StartFlush();
    raster.FinishFlush();
    EXPECT_TRUE(first == std::vector<DWORD>(fb.Pixels(), fb.Pixels() + w * h));
    raster.StartFlush(); // nothing batched
    frame(1);            // waits for nothing, then batches
    raster.StartFlush();
    // The comparison below is made while the lock is held, so it shows that the started drawing
    // was complete when Lock returned.
    DWORD* p = store.Lock(sprite, false, 0, 0, 0, 0); // a write lock finishes the drawing first
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(second == std::vector<DWORD>(fb.Pixels(), fb.Pixels() + w * h));
    std::fill(p, p + 40 * 40, 0u);
    store.Unlock(sprite);
    frame(2);
    raster.StartFlush();
    // The frame must be finished before the clear is drawn; in the other order the background
    // would still show at (0, 0).
    raster.Clear(0xFF000000); // waits, then batches the clear
    raster.Flush();
    EXPECT_EQ(0xFF000000, At(0, 0));
    raster.StartFlush();
    raster.FinishFlush();
    raster.FinishFlush(); // twice is harmless
}

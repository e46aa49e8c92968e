// Drawing, textures, snapshots, the loader and the cursor rule through the engine.
#include <SDL2/SDL.h>

#include <thread>

#include "EngineTestSupport.h"
#include "Platform/Render/ImageCodec.h"

using namespace enginetest;
namespace test = platform::test;

namespace
{
// Draws into the fixture's 64 x 48 screen and reads the results back from the framebuffer, from
// texture locks or from files on disk. Drawing needs Start() first and then a scene between
// Gfx_BeginScene and Gfx_EndScene; pixels are sampled after the scene has ended. Quad builds the
// vertices, RedBlue gives a texture whose two texels can be told apart, and Pixel reads one spot,
// so the colour found tells which texel landed there. Loading files and creating textures work
// without a screen. The cursor test runs a real frame loop, because the window counts as active
// only inside System_Start.
const DWORD kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// Corners go round from the top left: (x0, y0), (x1, y0), (x1, y1), (x0, y1), with texture
// coordinates in the same order. A u1 or v1 above 1 runs past the texture's edge, which makes
// clamping and wrapping visible.
hgeQuad Quad(float x0, float y0, float x1, float y1, DWORD color, HTEXTURE tex = 0, float u1 = 1,
             float v1 = 1)
{
    hgeQuad q = {};
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {0, u1, u1, 0}, vs[4] = {0, 0, v1, v1};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {xs[i], ys[i], 0.5f, color, us[i], vs[i]};
    q.tex = tex;
    q.blend = BLEND_DEFAULT;
    return q;
}

// Pixels are stored row by row, so (8, 8) on a 64 wide screen is index 8 * 64 + 8 = 520. A missing
// framebuffer or a spot beyond the right or bottom edge gives 0, which differs from the opaque
// kBlack, so a failed read cannot pass for a black pixel. Coordinates must not be negative.
DWORD Pixel(int x, int y)
{
    int w = 0, h = 0;
    const DWORD* p = test::FramebufferPixels(&w, &h);
    return p && x < w && y < h ? p[y * w + x] : 0;
}

class Graphics : public EngineFixture
{
  protected:
    // A 2 x 1 texture: red, blue.
    HTEXTURE RedBlue()
    {
        const HTEXTURE tex = hge->Texture_Create(2, 1);
        DWORD* p = hge->Texture_Lock(tex, false);
        EXPECT_NE(nullptr, p);
        if (p)
            p[0] = kRed, p[1] = kBlue;
        hge->Texture_Unlock(tex);
        return tex;
    }
    // Four pixels across a texture repeated twice: wrap gives red blue red blue.
    DWORD ThirdPixelOfScroll(HTEXTURE tex)
    {
        EXPECT_TRUE(hge->Gfx_BeginScene());
        hge->Gfx_Clear(kBlack);
        // u runs from 0 to 2 over four pixels, so the centre of pixel 2 has u = 2.5 / 4 * 2 =
        // 1.25. Wrapped, that is 0.25, the middle of the red texel; clamped, it stays at the right
        // edge, which is blue.
        const hgeQuad q = Quad(0, 0, 4, 1, 0xFFFFFFFF, tex, 2, 1);
        hge->Gfx_RenderQuad(&q);
        hge->Gfx_EndScene();
        return Pixel(2, 0);
    }
};

TEST_F(Graphics, AnUntexturedRedQuadShowsRedInTheFramebuffer)
{
    EXPECT_FALSE(hge->Gfx_BeginScene()); // no screen yet
    Start();
    int w = 0, h = 0;
    ASSERT_NE(nullptr, test::FramebufferPixels(&w, &h));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    EXPECT_FALSE(hge->Gfx_BeginScene(1)); // render targets are not offered
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(kBlack);
    const hgeQuad q = Quad(8, 8, 24, 24, kRed);
    hge->Gfx_RenderQuad(&q);
    hge->Gfx_EndScene();
    // The left and top edges belong to the quad, the right and bottom ones do not: 8 to 24 covers
    // pixels 8 to 23.
    EXPECT_EQ(kRed, Pixel(8, 8));
    EXPECT_EQ(kRed, Pixel(23, 23));
    EXPECT_EQ(kBlack, Pixel(24, 24));
    EXPECT_EQ(kBlack, Pixel(7, 8));
}

TEST_F(Graphics, GfxFromAnotherThreadIsIgnoredWhileTexturesWork)
{
    Start();
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(kBlack);
    HTEXTURE made = 0;
    std::thread worker(
        [&]
        {
            // If this clear got through, pixel (0, 0) would be red at the end of the scene.
            hge->Gfx_Clear(kRed);
            made = hge->Texture_Create(8, 8);
        });
    // The join comes before the checks so that made is completely written when this thread reads
    // it.
    worker.join();
    hge->Gfx_EndScene();
    EXPECT_EQ(kBlack, Pixel(0, 0));
    EXPECT_NE(0u, made);
    EXPECT_EQ(8, hge->Texture_GetWidth(made));
}

TEST_F(Graphics, TextureClampSetBeforeTheDeviceTakesEffectAtCreation)
{
    hge->System_SetState(HGE_TEXTURECLAMP, true);
    Start();
    const HTEXTURE tex = RedBlue();
    EXPECT_EQ(kBlue, ThirdPixelOfScroll(tex)); // clamped: the last texel repeats
    // The change acts at once on a texture that already exists; neither the device nor the texture
    // is created again.
    hge->System_SetState(HGE_TEXTURECLAMP, false);
    EXPECT_EQ(kRed, ThirdPixelOfScroll(tex)); // wrapped: the image repeats
}

TEST_F(Graphics, TexturesLoadFromFilesAndFromMemory)
{
    const std::string dir = NewFolder();
    const DWORD pixels[4] = {kRed, kBlue, kBlue, kRed};
    ASSERT_TRUE(platform::render::WritePng(dir + "Pic.png", pixels, 2, 2));
    const HTEXTURE fromFile = hge->Texture_Load((dir + "pic.PNG").c_str()); // any letter case
    ASSERT_NE(0u, fromFile);
    EXPECT_EQ(2, hge->Texture_GetWidth(fromFile, true));
    EXPECT_EQ(2, hge->Texture_GetHeight(fromFile));
    DWORD size = 0;
    void* bytes = hge->Resource_Load((dir + "Pic.png").c_str(), &size);
    ASSERT_NE(nullptr, bytes);
    const HTEXTURE fromMemory = hge->Texture_Load(static_cast<const char*>(bytes), size);
    // The file's bytes are released before the texels are read, so the texture must not depend on
    // the caller's block.
    hge->Resource_Free(bytes);
    ASSERT_NE(0u, fromMemory);
    const DWORD* texels = hge->Texture_Lock(fromMemory);
    ASSERT_NE(nullptr, texels);
    EXPECT_EQ(kBlue, texels[1]);
    hge->Texture_Unlock(fromMemory);

    EXPECT_EQ(0u, hge->Texture_Load((dir + "missing.png").c_str()));
    // With a size given, the first argument is the file's content and not a path: these are 12
    // bytes that no decoder accepts.
    EXPECT_EQ(0u, hge->Texture_Load("not an image", 12));
    EXPECT_EQ(0, hge->Texture_GetWidth(0));
}

TEST_F(Graphics, TextureFreeIsSafeForZeroUnknownTwiceAndAfterShutdown)
{
    Start();
    const HTEXTURE tex = RedBlue();
    hge->Texture_Free(0);
    hge->Texture_Free(tex + 1000);
    hge->Texture_Free(tex);
    hge->Texture_Free(tex);
    // This texture is deliberately still held at the shutdown, so that its handle is freed late.
    const HTEXTURE kept = RedBlue();
    hge->System_Shutdown();
    hge->Texture_Free(kept);
    EXPECT_EQ(nullptr, hge->Texture_Lock(kept));
}

TEST_F(Graphics, SnapshotsTakeTheNextFreeNumberBesideTheLog)
{
    const std::string dir = NewFolder();
    // The log's folder decides where the snapshots go.
    hge->System_SetState(HGE_LOGFILE, (dir + "app.log").c_str());
    hge->System_Snapshot(); // no screen yet: logged, nothing written
    EXPECT_FALSE(Exists(dir + "shot000.bmp"));
    Start();
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(kRed);
    hge->Gfx_EndScene();
    hge->System_Snapshot();
    hge->System_Snapshot();
    const std::string first = ReadFile(dir + "shot000.bmp");
    // A BMP starts with a 14 byte file header and a 40 byte info header, so pixel data begins at
    // byte 54.
    ASSERT_GE(first.size(), 54u);
    EXPECT_EQ("BM", first.substr(0, 2));
    EXPECT_EQ(24, first[28]); // bits per pixel
    // BMP rows are padded to a multiple of 4 bytes. 64 * 3 = 192 already is one, so the size is 54
    // + 192 * 48 = 9270.
    EXPECT_EQ(54u + 64 * 3 * 48, first.size());
    // The cast matters where char is signed: the byte reads as -1 there and would not equal the
    // int 0xFF.
    EXPECT_EQ(char(0xFF), first[54 + 2]); // the first pixel's red byte (B, G, R order)
    EXPECT_TRUE(Exists(dir + "shot001.bmp"));
    EXPECT_FALSE(Exists(dir + "shot002.bmp"));
}

TEST_F(Graphics, TheLoaderHandsOutBlocksAndRefusesBadFreesAndPacks)
{
    const std::string dir = NewFolder();
    WriteFile(dir + "Data.txt", "hello");
    // 99 is neither result expected below, so a size that was never written would be noticed.
    DWORD size = 99;
    char* block = static_cast<char*>(hge->Resource_Load((dir + "data.txt").c_str(), &size));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(5u, size);
    // The reported size stays 5: the closing zero is extra and lets text be used as a C string.
    EXPECT_STREQ("hello", block); // zero after the data
    hge->Resource_Free(block);
    int notOurs = 0;
    hge->Resource_Free(&notOurs); // ignored, the heap stays intact
    hge->Resource_Free(nullptr);
    size = 99;
    EXPECT_EQ(nullptr, hge->Resource_Load((dir + "none.txt").c_str(), &size));
    EXPECT_EQ(0u, size);
    EXPECT_FALSE(hge->Resource_AttachPack((dir + "Data.txt").c_str(), "pw")); // not a zip
}

TEST_F(Graphics, TheWindowGetsTheTitleInUtf8AndTheIconById)
{
    const std::string log = NewFolder() + "app.log";
    hge->System_SetState(HGE_LOGFILE, log.c_str());
    hge->System_SetState(HGE_TITLE, "Caf\xE9 \x80");
    hge->System_SetState(HGE_ICON, MAKEINTRESOURCE(101));
    Start();
    // \x80 becomes the euro sign, E2 82 AC, so the title is read as Windows-1252; as Latin-1 it
    // would have become C2 80.
    EXPECT_STREQ("Caf\xC3\xA9 \xE2\x82\xAC", SDL_GetWindowTitle(test::Window()));
    EXPECT_EQ("", ReadFile(log)); // the icon was found
    hge->System_SetState(HGE_ICON, MAKEINTRESOURCE(999));
    // With the window up, a new icon is looked up at once, and a failed lookup ends in the log.
    EXPECT_NE(std::string::npos, ReadFile(log).find("Icon resource 999 not found"));
}

HGE* g_hge;
int g_frame;

TEST_F(Graphics, TheCursorHidesOnlyOverTheActiveWindowWithHideMouse)
{
    g_hge = hge;
    g_frame = 0;
    hge->System_SetState(HGE_DONTSUSPEND, true);
    Start();
    EXPECT_FALSE(test::IsCursorHidden()); // not active outside System_Start
    hge->System_SetState(HGE_FRAMEFUNC,
                         []
                         {
                             ++g_frame;
                             // Each step is set in one frame and checked in the next, so the loop
                             // has a turn in between to apply the new mouse position.
                             if (g_frame == 1)
                                 test::SetMouseOver(true);
                             if (g_frame == 2)
                             {
                                 EXPECT_TRUE(test::IsCursorHidden());
                                 // A change of this state, in contrast, shows within the same
                                 // frame, in both directions.
                                 g_hge->System_SetState(HGE_HIDEMOUSE, false);
                                 EXPECT_FALSE(test::IsCursorHidden());
                                 g_hge->System_SetState(HGE_HIDEMOUSE, true);
                                 EXPECT_TRUE(test::IsCursorHidden());
                                 test::SetMouseOver(false);
                             }
                             if (g_frame == 3)
                             {
                                 // HGE_HIDEMOUSE is still true here; the mouse leaving the window
                                 // is enough to show the cursor again.
                                 EXPECT_FALSE(test::IsCursorHidden());
                             }
                             return g_frame == 3;
                         });
    hge->System_Start();
    EXPECT_EQ(3, g_frame);
}
} // namespace

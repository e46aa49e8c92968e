// Frames handed from the rasterizer to the presenter: each is shown, in order, and
// the first at once, while the next one is recorded.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Render/FrameQueue.h"
#include "Platform/Render/Presenter.h"
#include "Platform/Render/Rasterizer.h"
#include "RenderTestUtil.h"

using namespace platform::render;
using rendertest::Quad;

namespace
{
DWORD ShownPixel(CPresenter& presenter, int x, int y)
{
    SDL_Surface* surface = SDL_GetWindowSurface(presenter.Window());
    if (!surface)
        return 0;
    SDL_LockSurface(surface);
    const Uint32 raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                        y * surface->pitch + x * 4);
    Uint8 r, g, b;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    SDL_UnlockSurface(surface);
    return DWORD(r) << 16 | DWORD(g) << 8 | b;
}
} // namespace

TEST(FrameQueueTest, ShowsEveryFrameInOrderAndTheFirstAtOnce)
{
    setenv("HOLLOWMERE_PRESENT", "surface", 1);
    CPresenter presenter;
    const bool open = presenter.Open("Frames", 256, 192, true);
    unsetenv("HOLLOWMERE_PRESENT");
    if (!open)
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    CFramebuffer fb;
    fb.Resize(256, 192);
    CTextureStore store;
    CRasterizer raster(fb, store);
    raster.SetThreadCount(4);
    CFrameQueue frames;
    // Frame i: the whole screen in colour i, and a translucent square over the last
    // frame's picture (so a frame drawn over a stale buffer would show).
    auto frame = [&](DWORD rgb)
    {
        raster.BeginScene();
        raster.Clear(0xFF000000 | rgb);
        raster.RenderQuad(Quad(10, 10, 200, 150, 0, BLEND_DEFAULT, 0x80FFFFFF));
        frames.EndFrame(raster, presenter);
    };
    auto blended = [](DWORD rgb)
    {
        DWORD out = 0;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const DWORD c = (rgb >> shift) & 0xFF;
            const DWORD t = 255 * 0x80 + c * (255 - 0x80) + 128;
            out |= ((t + (t >> 8)) >> 8) << shift;
        }
        return out;
    };
    const DWORD colours[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0};
    frame(colours[0]);
    EXPECT_EQ(colours[0], ShownPixel(presenter, 250, 180)) << "the first frame is shown at once";
    EXPECT_EQ(blended(colours[0]), ShownPixel(presenter, 100, 100));
    frame(colours[1]); // drawing; the first is still shown
    EXPECT_EQ(colours[0], ShownPixel(presenter, 250, 180));
    for (int i = 2; i < 5; ++i)
    {
        frame(colours[i]);
        EXPECT_EQ(colours[i - 1], ShownPixel(presenter, 250, 180)) << "frame " << i - 1;
        EXPECT_EQ(blended(colours[i - 1]), ShownPixel(presenter, 100, 100)) << "frame " << i - 1;
    }
    raster.FinishFlush();
    EXPECT_EQ(0xFF000000 | colours[4], fb.Pixels()[191 * 256 + 255]);
    frames.Reset();
}

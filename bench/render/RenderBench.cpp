// The sprite scene: a 1024x768 background copied 1:1, then 2000 rotated,
// alpha-blended 64 px sprites, in frames per second; one thread and banded.
// SpriteScene records a frame, then draws it; SpriteSceneOverlapped records each
// frame while the previous one draws, as the game does (Gfx_EndScene).
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Render/Rasterizer.h"

using namespace platform::render;

namespace
{
// Builds two textures in memory, scatters sprites from a fixed seed and times the rasterizer as it
// queues and draws them. Both benchmarks run the same Scene function, and its flag only picks how
// a frame ends: EndScene, or StartFlush with a second framebuffer. Textures and placements are
// made before the timed loop, so their cost doesn't count.
constexpr int kWidth = 1024, kHeight = 768, kSprites = 2000, kSpriteSize = 64;

CImage Background()
{
    CImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.pixels[size_t(y) * kWidth + x] = ARGB(255, x & 255, y & 255, (x ^ y) & 255);
    return image;
}

// A soft disc: opaque centre, transparent corners, a blended rim.
CImage Sprite()
{
    CImage image;
    image.width = image.height = kSpriteSize;
    image.pixels.resize(kSpriteSize * kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x)
        {
            // The half pixel measures from pixel centres, which keeps the disc symmetric: x = 0
            // gives -31.5 and x = 63 gives 31.5.
            const double dx = x + 0.5 - kSpriteSize / 2.0, dy = y + 0.5 - kSpriteSize / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy) / (kSpriteSize / 2.0);
            // Alpha falls linearly between d = 0.7 and d = 1; d = 0.85 gives 0.15 / 0.3 * 255, cut
            // to 127.
            const int a = d >= 1 ? 0 : (d < 0.7 ? 255 : int((1 - d) / 0.3 * 255));
            // x and y stop at 63, so the colour channels reach 66, 191 and 252 there and stay
            // within a byte.
            image.pixels[y * kSpriteSize + x] = ARGB(a, 255 - x * 3, 128 + y, x * 4);
        }
    return image;
}

struct Placed
{
    float x, y, angle;
};

void Scene(benchmark::State& state, bool overlapped)
{
    CFramebuffer fb;
    fb.Resize(kWidth, kHeight);
    CTextureStore store;
    CRasterizer raster(fb, store);
    raster.SetThreadCount(int(state.range(0)));
    const HTEXTURE back = store.Adopt(Background());
    const HTEXTURE sprite = store.Adopt(Sprite());

    std::vector<Placed> placed(kSprites);
    unsigned seed = 12345;
    auto next = [&seed]
    {
        // Unsigned arithmetic wraps and the seed is fixed, so each run places the sprites alike.
        // Dropping the low 8 bits leaves 24, which the division maps to a value from 0 up to, but
        // not including, 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (Placed& p : placed)
        p = Placed{float(next() * kWidth), float(next() * kHeight), float(next() * 6.283)};

    hgeQuad bg{};
    const float bx[4] = {0, kWidth, kWidth, 0}, by[4] = {0, 0, kHeight, kHeight};
    for (int i = 0; i < 4; ++i)
        bg.v[i] = hgeVertex{bx[i], by[i], 0.5f, 0xFFFFFFFF, bx[i] / kWidth, by[i] / kHeight};
    bg.tex = back;
    bg.blend = BLEND_DEFAULT;

    CFramebuffer finished; // the overlapped frames' copies, as the game presents them
    int frame = 0;
    for (auto _ : state)
    {
        raster.BeginScene();
        raster.RenderQuad(bg);
        const float turn = frame++ * 0.01f;
        for (const Placed& p : placed)
        {
            hgeQuad q{};
            // Half the side is already folded into c and s: at angle 0 they are 32 and 0, so the
            // corners lie 32 px from the centre on each axis.
            const float c = std::cos(p.angle + turn) * kSpriteSize / 2,
                        s = std::sin(p.angle + turn) * kSpriteSize / 2;
            const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i)
                q.v[i] = hgeVertex{p.x + cx[i] * c - cy[i] * s,
                                   p.y + cx[i] * s + cy[i] * c,
                                   0.5f,
                                   0xFFFFFFFF,
                                   (cx[i] + 1) / 2,
                                   (cy[i] + 1) / 2};
            q.tex = sprite;
            q.blend = BLEND_DEFAULT;
            raster.RenderQuad(q);
        }
        if (overlapped)
            raster.StartFlush(&finished);
        else
            raster.EndScene();
        benchmark::DoNotOptimize(fb.Pixels()[0]);
    }
    // Ends a flush the last overlapped frame may have left running; finished is declared after
    // raster and so is destroyed before it.
    raster.FinishFlush();
    // kIsRate divides the frame count by elapsed time, which is wall time because both
    // registrations ask for UseRealTime.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
void SpriteScene(benchmark::State& state)
{
    Scene(state, false);
}

void SpriteSceneOverlapped(benchmark::State& state)
{
    Scene(state, true);
}
} // namespace

// The last run uses every hardware thread, as the game does by default.
BENCHMARK(SpriteScene)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(int(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SpriteSceneOverlapped)
    ->ArgName("threads")
    ->Arg(8)
    ->Arg(int(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();

// The rasterizer records without a lock while another thread makes, writes and
// frees textures: a started frame's textures are never written or freed under it,
// and a draw recorded with a texture freed before its flush is left out
// (ThreadSanitizer runs this suite).
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Render/Rasterizer.h"

using namespace platform::render;

namespace
{
hgeQuad Sprite(float x, float y, float size, HTEXTURE tex)
{
    hgeQuad q{};
    const float xs[4] = {x, x + size, x + size, x}, ys[4] = {y, y, y + size, y + size};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, 0xFFFFFFFF, us[i], vs[i]};
    q.tex = tex;
    q.blend = BLEND_DEFAULT;
    return q;
}
} // namespace

TEST(RasterizerThreadsTest, TexturesChangeOnAnotherThreadWhileFramesDraw)
{
    CFramebuffer fb, copy;
    fb.Resize(320, 240);
    CTextureStore store;
    CRasterizer raster(fb, store);
    raster.SetThreadCount(4);
    // Textures both threads use; the loader rewrites and replaces them.
    std::mutex shared;
    std::vector<HTEXTURE> live;
    for (int i = 0; i < 4; ++i)
        live.push_back(store.Create(32, 32));
    std::atomic<bool> stop{false};
    std::atomic<int> started{0}; // frames handed to the workers
    std::thread loader(
        [&]
        {
            for (int round = 0; !stop.load(); ++round)
            {
                HTEXTURE fresh = store.Create(32, 32);
                if (DWORD* p = store.Lock(fresh, false, 0, 0, 0, 0))
                {
                    for (int k = 0; k < 32 * 32; ++k)
                        p[k] = 0x80000000u | DWORD(round * 977 + k);
                    store.Unlock(fresh);
                }
                HTEXTURE old = 0;
                {
                    std::lock_guard<std::mutex> lock(shared);
                    const size_t slot = size_t(round) % live.size();
                    old = live[slot];
                    live[slot] = fresh;
                }
                // Every other round the old texture is freed at once: a frame being
                // recorded with it leaves those draws out, a started one is waited for.
                // Else it is written first, once the frame that may have been recorded
                // with it has started (nothing records it any more): the write lock
                // waits for that frame.
                if (round % 2)
                {
                    const int at = started.load();
                    while (started.load() <= at && !stop.load())
                        std::this_thread::yield();
                    if (DWORD* p = store.Lock(old, false, 0, 0, 0, 0))
                    {
                        std::fill(p, p + 32 * 32, 0xFFFFFFFFu);
                        store.Unlock(old);
                    }
                }
                store.Free(old);
            }
        });
    for (int frame = 0; frame < 200; ++frame)
    {
        std::vector<HTEXTURE> textures;
        {
            std::lock_guard<std::mutex> lock(shared);
            textures = live;
        }
        raster.BeginScene();
        raster.Clear(0xFF000000);
        for (int i = 0; i < 60; ++i)
            raster.RenderQuad(Sprite(float((i * 37 + frame) % 300), float((i * 53) % 220), 40,
                                     textures[size_t(i) % textures.size()]));
        raster.StartFlush(&copy);
        started.fetch_add(1);
    }
    raster.FinishFlush();
    stop.store(true);
    loader.join();
    ASSERT_EQ(320, copy.Width());
    ASSERT_EQ(240, copy.Height());
    for (int i = 0; i < 320 * 240; ++i)
        ASSERT_EQ(0xFF000000u, copy.Pixels()[i] & 0xFF000000u) << i; // the screen stays opaque
}

/*
 * Checks the texture store, which hands out handles for images it creates, adopts or decodes, and
 * lends their pixels through Lock and Unlock. A handle of 0 means failure, and calls on unknown or
 * freed handles do nothing or return 0 or null. A texture can be locked once at a time. A hook
 * runs before a write lock or a free, so that draws still waiting on the old pixels can be done
 * first.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/TextureStore.h"
#include "RenderTestUtil.h"

using namespace platform::render;

TEST(TextureStoreTest, CreateAdoptAndFree)
{
    CTextureStore store;
    const HTEXTURE a = store.Create(5, 3);
    ASSERT_NE(0u, a);
    EXPECT_EQ(5, store.Width(a));
    EXPECT_EQ(3, store.Height(a));
    const CImage* img = store.Get(a);
    ASSERT_NE(nullptr, img);
    for (DWORD p : img->pixels)
        EXPECT_EQ(0u, p);

    // The last size asks for 10,000,000,000 texels, more than 32 bits can count, and must be
    // refused like the zero and negative ones.
    for (auto size : {std::pair<int, int>{0, 4}, {4, 0}, {-1, 4}, {4, -7}, {100000, 100000}})
        EXPECT_EQ(0u, store.Create(size.first, size.second)) << size.first << "x" << size.second;

    CImage bad;
    bad.width = 2;
    bad.height = 2;
    bad.pixels.resize(3); // fewer texels than the size says
    EXPECT_EQ(0u, store.Adopt(std::move(bad)));
    const HTEXTURE b = store.Adopt(rendertest::Pattern(2, 2));
    ASSERT_NE(0u, b);
    EXPECT_NE(a, b);

    EXPECT_EQ(0, store.Width(0));
    EXPECT_EQ(0, store.Height(12345));
    EXPECT_EQ(nullptr, store.Get(0));
    store.Free(0);
    store.Free(12345);
    store.Free(a);
    store.Free(a); // already freed
    EXPECT_EQ(0, store.Width(a));
    // Freeing a, even twice, leaves b as it was.
    EXPECT_EQ(2, store.Width(b));
    store.FreeAll();
    EXPECT_EQ(0u, store.Count());
    EXPECT_EQ(0, store.Width(b));
    // Handles are not reused.
    EXPECT_NE(a, store.Create(1, 1));
}

TEST(TextureStoreTest, LoadDecodesOrGivesZero)
{
    CTextureStore store;
    const rendertest::TempFolder folder;
    const std::string& dir = folder.path;
    const CImage img = rendertest::Pattern(3, 2);
    ASSERT_TRUE(WriteBmp24(dir + "/t.bmp", img.pixels.data(), 3, 2));
    FILE* f = fopen((dir + "/t.bmp").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    // Load takes the bytes of a file, not its path, so the file is read back here. The buffer is
    // ample for 3x2 pixels and is then cut to the length read.
    std::vector<unsigned char> bytes(4096);
    bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
    fclose(f);
    const HTEXTURE tex = store.Load(bytes.data(), bytes.size());
    ASSERT_NE(0u, tex);
    EXPECT_EQ(3, store.Width(tex));
    EXPECT_EQ(0u, store.Load("not an image", 12));
    EXPECT_EQ(0u, store.Load(nullptr, 0));
    // The two failed loads leave no entry behind.
    EXPECT_EQ(1u, store.Count());
}

TEST(TextureStoreTest, LockRectangles)
{
    CTextureStore store;
    const HTEXTURE tex = store.Adopt(rendertest::Pattern(8, 6));
    // Lock must return pointers into the stored image itself, so each result is compared with this
    // address.
    const DWORD* base = store.Get(tex)->pixels.data();
    struct Case
    {
        int left, top, w, h;
        int offset; // texels from the start; -1 = null
    };
    // The offset is top * 8 + left: (3, 2) gives 19 and (7, 5) gives 47, the last texel. When w or
    // h is 0, left and top are ignored too.
    const Case cases[] = {
        {0, 0, 0, 0, 0},   {3, 2, 0, 5, 0}, // w or h of 0: the whole texture
        {3, 2, 2, 2, 19},  {0, 0, 8, 6, 0},   {7, 5, 1, 1, 47},  {6, 0, 3, 1, -1},
        {0, 5, 1, 2, -1}, // past the right or bottom edge
        {-1, 0, 2, 2, -1}, {0, -1, 2, 2, -1}, {2, 2, -1, 3, -1}, {8, 0, 1, 1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.w << "x" << c.h);
        for (bool readOnly : {true, false})
        {
            DWORD* p = store.Lock(tex, readOnly, c.left, c.top, c.w, c.h);
            if (c.offset < 0)
            {
                EXPECT_EQ(nullptr, p);
                // A refused lock must not leave the texture locked, or the cases after it would
                // fail as well.
                EXPECT_FALSE(store.IsLocked(tex));
            }
            else
            {
                EXPECT_EQ(base + c.offset, p);
                // Needed before the next round, as a second lock of the same texture is refused.
                store.Unlock(tex);
            }
        }
    }
    EXPECT_EQ(nullptr, store.Lock(0, true, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, store.Lock(999, true, 0, 0, 0, 0));
}

TEST(TextureStoreTest, LockStateAndWriteHook)
{
    CTextureStore store;
    const HTEXTURE a = store.Create(4, 4), b = store.Create(2, 2);
    // Collects the handles in the order the hook is called.
    std::vector<HTEXTURE> flushed;
    store.SetBeforeWriteLock([&](HTEXTURE t) { flushed.push_back(t); });

    // A read lock does not call the hook; a second lock of the same texture fails.
    ASSERT_NE(nullptr, store.Lock(a, true, 0, 0, 0, 0));
    EXPECT_TRUE(flushed.empty());
    EXPECT_EQ(nullptr, store.Lock(a, true, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, store.Lock(a, false, 0, 0, 0, 0));
    // A write lock on another texture may be held at the same time.
    DWORD* w = store.Lock(b, false, 0, 0, 0, 0);
    ASSERT_NE(nullptr, w);
    // a is missing here: the refused write lock on it did not call the hook either.
    EXPECT_EQ(std::vector<HTEXTURE>{b}, flushed);
    w[3] = 0xFF00FF00;
    store.Unlock(b);
    store.Unlock(b); // not locked: no-op
    store.Unlock(a);
    // The write went straight into the stored image; Unlock has nothing to copy back.
    EXPECT_EQ(0xFF00FF00, store.Get(b)->pixels[3]);
    ASSERT_NE(nullptr, store.Lock(a, false, 1, 1, 2, 2));
    store.Unlock(a);
    // Freeing lets the renderer draw what it batched with the texture first.
    store.Free(b);
    // In order: the write lock of b, the write lock of a, and the freeing of b.
    EXPECT_EQ((std::vector<HTEXTURE>{b, a, b}), flushed);
    store.Unlock(b); // freed: no-op
}

TEST(TextureStoreTest, ConcurrentCreateAndFree)
{
    CTextureStore store;
    // Each thread touches only the textures it created, so what they share is the store's own
    // table of handles.
    auto churn = [&store]
    {
        for (int i = 0; i < 500; ++i)
        {
            const HTEXTURE t = store.Create(4, 4);
            DWORD* p = store.Lock(t, false, 0, 0, 0, 0);
            if (p)
                p[0] = 1;
            store.Unlock(t);
            store.Free(t);
        }
    };
    std::thread other(churn);
    churn();
    other.join();
    // Counted after the join, when both threads have freed all 500 of their textures.
    EXPECT_EQ(0u, store.Count());
}

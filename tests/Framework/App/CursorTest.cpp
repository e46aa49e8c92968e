// The drawn cursor: where each display mode puts the image, and that a paused
// animation keeps its frame while a playing one advances.
#include <gtest/gtest.h>

#include "Base/GameApp.h"
#include "Framework/Core/Cursor.h"
#include "Framework/Harness/GameHarness.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Test/TestApi.h"

#include <algorithm>

namespace
{
// A 4x4 opaque red texture, so drawn pixels are easy to find on the black screen.
HTEXTURE RedTexture(HGE* hge)
{
    HTEXTURE tex = hge->Texture_Create(4, 4);
    // False asks for write access; HGE locks a texture for reading only by default.
    DWORD* texels = hge->Texture_Lock(tex, false);
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFFFF0000;
    // The texels must be unlocked before the texture can be drawn. The caller has to free the
    // returned texture.
    hge->Texture_Unlock(tex);
    return tex;
}

bool RedAt(const std::vector<DWORD>& pixels, int width, int x, int y)
{
    // The mask drops the alpha byte, so only the colour counts. There is no bounds check: x and y
    // must lie inside the picture.
    return (pixels[static_cast<size_t>(y) * width + x] & 0x00FFFFFF) == 0x00FF0000;
}
} // namespace

TEST(Cursor, DrawTableByModeAndFlag)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    HGE* hge = harness.Hge();
    HTEXTURE tex = RedTexture(hge);
    // Declared outside the loop so that it outlives the cursors that point to it.
    hgeAnimation animation(tex, 1, 1, 0, 0, 4, 4);
    // In these rows mode 1 draws at the mouse position whatever the flag says, mode 4 draws only
    // with the flag and then 20 right and 15 down, and modes 0, 2 and 3 draw nothing. Without an
    // animation even mode 1 leaves the screen empty.
    struct
    {
        int mode;
        bool beside;
        bool withAnimation;
        int expectX, expectY; // -1: nothing drawn
    } cases[] = {
        {0, false, true, -1, -1},  {1, false, true, 100, 100}, {1, true, true, 100, 100},
        {2, true, true, -1, -1},   {3, true, true, -1, -1},    {4, false, true, -1, -1},
        {4, true, true, 120, 115}, {1, false, false, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.beside ? " beside" : "") +
                     (c.withAnimation ? "" : " no animation"));
        CCursor cursor; // never held by a CPointer, so the stack owns it
        cursor.SetShowBesideSystemCursor(c.beside);
        cursor.SetAnimation(c.withAnimation ? &animation : nullptr);
        hge->Gfx_BeginScene();
        // Clears what the case before has drawn; otherwise its red pixels would be counted here.
        hge->Gfx_Clear(0xFF000000);
        DrawCursor(static_cast<ECursorDisplayMode>(c.mode), &cursor, 100, 100);
        hge->Gfx_EndScene();
        std::vector<DWORD> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(harness.Framebuffer(pixels, w, h));
        int redCount = 0;
        for (DWORD p : pixels)
            redCount += (p & 0x00FFFFFF) == 0x00FF0000;
        // The pixel looked at lies one step inside the image, for example (121, 116) for an image
        // at (120, 115), so rounding at the image's edge cannot decide the result.
        if (c.expectX < 0)
            EXPECT_EQ(redCount, 0);
        else
            EXPECT_TRUE(RedAt(pixels, w, c.expectX + 1, c.expectY + 1));
    }
    hge->Texture_Free(tex);
}

TEST(Cursor, PausedAnimationKeepsItsFramePlayingOneAdvances)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    HGE* hge = harness.Hge();
    HTEXTURE tex = RedTexture(hge);
    // At 10 frames per second each frame lasts 0.1 seconds, so the single update of 0.1 below
    // moves exactly one frame on.
    hgeAnimation* animation = new hgeAnimation(tex, 4, 10, 0, 0, 1, 1); // 4 frames at 10 fps
    CCursor* cursor = new CCursor();
    cursor->SetAnimation(animation);
    harness.App()->SetCurrentCursor(cursor);

    animation->Play();
    harness.App()->Update(0.1f);
    EXPECT_EQ(animation->GetFrame(), 1);
    animation->Stop();
    // Long enough for two more frames if the animation were still playing.
    harness.App()->Update(0.25f);
    EXPECT_EQ(animation->GetFrame(), 1);

    // The application must let go of the cursor before the animation is deleted, because the
    // cursor still points to it.
    harness.App()->SetCurrentCursor(nullptr);
    delete animation;
    hge->Texture_Free(tex);
}

namespace
{
const DWORD kMark = 0xFF12FE34; // a colour no screen of the game uses

HTEXTURE MarkTexture(HGE* hge, int size)
{
    HTEXTURE tex = hge->Texture_Create(size, size);
    DWORD* texels = hge->Texture_Lock(tex, false);
    for (int i = 0; i < size * size; ++i)
        texels[i] = kMark;
    hge->Texture_Unlock(tex);
    return tex;
}

// The bounding box of the marked pixels; w = 0 when there are none.
struct SBox
{
    int x = 0, y = 0, w = 0, h = 0;
};
SBox MarkedBox(const std::vector<DWORD>& pixels, int width, int height)
{
    // The limits start inverted, so the first marked pixel sets all four; x1 stays -1 when there
    // is none, which the test below relies on.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[static_cast<size_t>(y) * width + x] & 0x00FFFFFF) == (kMark & 0x00FFFFFF))
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    SBox box;
    // Both limits are inclusive, hence the + 1: columns 100 to 139 make a width of 40.
    if (x1 >= 0)
        box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return box;
}
} // namespace

TEST(Cursor, TheSmallCopyBesideTheArrowIsSeventyPercent)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    HGE* hge = harness.Hge();
    HTEXTURE tex = MarkTexture(hge, 40);
    hgeAnimation animation(tex, 1, 1, 0, 0, 40, 40);
    // The flag is on in both cases, so the mode alone decides: full size at the mouse, or 40 * 0.7
    // = 28 at an offset of (20, 15), the same offset that the 4x4 image gets in the table above.
    const struct
    {
        ECursorDisplayMode mode;
        SBox expected;
    } cases[] = {{CursorImage, {100, 100, 40, 40}}, {CursorSystemWithImage, {120, 115, 28, 28}}};
    for (const auto& c : cases)
    {
        CCursor cursor;
        cursor.SetShowBesideSystemCursor(true);
        cursor.SetAnimation(&animation);
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF000000);
        DrawCursor(c.mode, &cursor, 100, 100);
        hge->Gfx_EndScene();
        std::vector<DWORD> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(harness.Framebuffer(pixels, w, h));
        const SBox box = MarkedBox(pixels, w, h);
        EXPECT_EQ(box.x, c.expected.x) << "mode " << c.mode;
        EXPECT_EQ(box.y, c.expected.y) << "mode " << c.mode;
        // The position must match exactly, while the size may differ by one pixel for rounding at
        // the far edges of the scaled image.
        EXPECT_NEAR(box.w, c.expected.w, 1) << "mode " << c.mode;
        EXPECT_NEAR(box.h, c.expected.h, 1) << "mode " << c.mode;
    }
    hge->Texture_Free(tex);
}

// The application draws its cursor only while the window is active.
TEST(Cursor, NothingIsDrawnWhileTheWindowIsInactive)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    HGE* hge = harness.Hge();
    HTEXTURE tex = MarkTexture(hge, 16);
    hgeAnimation* animation = new hgeAnimation(tex, 1, 1, 0, 0, 16, 16);
    CCursor* cursor = new CCursor();
    cursor->SetAnimation(animation);
    harness.App()->SetCurrentCursor(cursor);
    harness.App()->SetCursorMode(CursorImage);

    // Uses EXPECT_TRUE because ASSERT_TRUE returns without a value, which a lambda returning bool
    // does not allow.
    const auto drawn = [&]
    {
        std::vector<DWORD> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(harness.Framebuffer(pixels, w, h));
        return MarkedBox(pixels, w, h).w > 0;
    };
    // One run: each turn starts with the frame of the turn before on the screen.
    namespace test = platform::test;
    // The starting values are the opposite of what is expected, so a turn that was never reached
    // fails the test.
    bool active = false, inactive = true, activeAgain = false;
    harness.RunFrames(12,
                      [&](int turn)
                      {
                          // Repeated in every turn so that the pointer stays at a known place
                          // inside the window throughout the run.
                          test::InjectMouseMove(300, 200);
                          if (turn == 4)
                          {
                              // The picture must be read before the event is pushed: it still
                              // shows the active window. The next reading waits until turn 7,
                              // which leaves time for the focus loss to be handled and a new frame
                              // drawn.
                              active = drawn();
                              test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                          }
                          if (turn == 7)
                          {
                              inactive = drawn();
                              test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                          }
                          if (turn == 10)
                              activeAgain = drawn();
                      });
    EXPECT_TRUE(active) << "active: the cursor follows the mouse";
    EXPECT_FALSE(inactive) << "inactive: no cursor image";
    EXPECT_TRUE(activeAgain) << "active again";

    // Same order as above: the cursor goes first, then its animation, then the texture the
    // animation draws from.
    harness.App()->SetCurrentCursor(nullptr);
    delete animation;
    hge->Texture_Free(tex);
}

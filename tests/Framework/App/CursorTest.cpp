// The drawn cursor: where each display mode puts the image, and that a paused
// animation keeps its frame while a playing one advances.
#include <gtest/gtest.h>

#include "Base/GameApp.h"
#include "Framework/Core/Cursor.h"
#include "Framework/Harness/GameHarness.h"
#include "Platform/Hge/Animation.h"

namespace
{
// A 4x4 opaque red texture, so drawn pixels are easy to find on the black screen.
HTEXTURE RedTexture(HGE* hge)
{
    HTEXTURE tex = hge->Texture_Create(4, 4);
    DWORD* texels = hge->Texture_Lock(tex, false);
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFFFF0000;
    hge->Texture_Unlock(tex);
    return tex;
}

bool RedAt(const std::vector<DWORD>& pixels, int width, int x, int y)
{
    return (pixels[static_cast<size_t>(y) * width + x] & 0x00FFFFFF) == 0x00FF0000;
}
} // namespace

TEST(Cursor, DrawTableByModeAndFlag)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    HGE* hge = harness.Hge();
    HTEXTURE tex = RedTexture(hge);
    hgeAnimation animation(tex, 1, 1, 0, 0, 4, 4);
    struct
    {
        int mode;
        bool beside;
        bool withAnimation;
        int expectX, expectY; // -1: nothing drawn
    } cases[] = {
        {0, false, true, -1, -1}, {1, false, true, 100, 100}, {1, true, true, 100, 100}, {2, true, true, -1, -1},
        {3, true, true, -1, -1},  {4, false, true, -1, -1},   {4, true, true, 120, 115}, {1, false, false, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.beside ? " beside" : "") +
                     (c.withAnimation ? "" : " no animation"));
        CCursor cursor; // never held by a CPointer, so the stack owns it
        cursor.SetShowBesideSystemCursor(c.beside);
        cursor.SetAnimation(c.withAnimation ? &animation : nullptr);
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF000000);
        DrawCursor(static_cast<ECursorDisplayMode>(c.mode), &cursor, 100, 100);
        hge->Gfx_EndScene();
        std::vector<DWORD> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(harness.Framebuffer(pixels, w, h));
        int redCount = 0;
        for (DWORD p : pixels)
            redCount += (p & 0x00FFFFFF) == 0x00FF0000;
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
    hgeAnimation* animation = new hgeAnimation(tex, 4, 10, 0, 0, 1, 1); // 4 frames at 10 fps
    CCursor* cursor = new CCursor();
    cursor->SetAnimation(animation);
    harness.App()->SetCurrentCursor(cursor);

    animation->Play();
    harness.App()->Update(0.1f);
    EXPECT_EQ(animation->GetFrame(), 1);
    animation->Stop();
    harness.App()->Update(0.25f);
    EXPECT_EQ(animation->GetFrame(), 1);

    harness.App()->SetCurrentCursor(nullptr);
    delete animation;
    hge->Texture_Free(tex);
}

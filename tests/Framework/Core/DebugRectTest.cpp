/*
 * Draws one debug rectangle on a cleared white 32 by 32 frame and reads pixels back at its corners
 * and just past its edges.
 */
#include <gtest/gtest.h>

#include "Framework/Core/RenderContext.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Test/TestApi.h"
#include "TempFolder.h"

namespace
{
struct SRect
{
    float x, y, w, h;
};

DWORD Pixel(int x, int y)
{
    int w = 0, h = 0;
    const DWORD* p = platform::test::FramebufferPixels(&w, &h);
    // A missing framebuffer or a coordinate past the right or bottom edge reads as 0, a value that
    // none of the checks below accepts.
    return p && x < w && y < h ? p[y * w + x] : 0;
}

int Channel(DWORD color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFF);
}

TEST(DebugRect, DrawsTheTranslucentDarkBandOverItsRectangleOnly)
{
    CTempFolder folder;
    platform::test::ResetAll();
    HGE* hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(nullptr, hge);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, 32);
    hge->System_SetState(HGE_SCREENHEIGHT, 32);
    ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();

    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(0xFFFFFFFF);
    DrawDebugRect(SRect{4, 8, 10, 6});
    hge->Gfx_EndScene();

    // 0xAA00000F at alpha 2/3 over white: (85, 85, 95); not a white stand-in texel.
    const DWORD inside = Pixel(4, 8);
    EXPECT_NEAR(85, Channel(inside, 16), 2);
    EXPECT_NEAR(85, Channel(inside, 8), 2);
    EXPECT_NEAR(95, Channel(inside, 0), 2);
    // The far edges are exclusive: x covers 4 to 13 and y covers 8 to 13, so (13, 13) is the last
    // pixel drawn and 14 is already outside.
    EXPECT_EQ(inside, Pixel(13, 13));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(3, 8) | 0xFF000000u);
    EXPECT_EQ(0xFFFFFFFFu, Pixel(14, 8) | 0xFF000000u);
    EXPECT_EQ(0xFFFFFFFFu, Pixel(4, 14) | 0xFF000000u);

    hge->System_Shutdown();
    hge->Release();
    platform::test::ResetAll();
}
} // namespace

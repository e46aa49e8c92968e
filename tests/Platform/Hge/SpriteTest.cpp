/*
 * Checks the geometry, texture coordinates and colours of hgeSprite through the quads it produces.
 * GetQuad shows the quad a sprite keeps, while the fake engine's list holds the quads that Render
 * calls submitted, the newest last. Corners run from top left to top right, bottom right and
 * bottom left, with y growing downwards. The texture is created first because its size turns pixel
 * positions into texture coordinates.
 */
#include <cmath>

#include "FakeEngine.h"
#include "Platform/Hge/Sprite.h"

namespace
{
const float kPi = 3.14159265f;

// Takes x, y pairs in corner order, so corner 2 is compared with xy[4] and xy[5]. The tolerance
// absorbs float rounding, for example from a rotation by an inexact pi.
void ExpectCorners(const hgeQuad& q, const float (&xy)[8])
{
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(q.v[i].x, xy[2 * i], 1e-4f) << "corner " << i;
        EXPECT_NEAR(q.v[i].y, xy[2 * i + 1], 1e-4f) << "corner " << i;
    }
}

class SpriteTest : public HgeTest
{
  protected:
    HTEXTURE Texture(int w, int h) { return engine().Texture_Create(w, h); }
};
} // namespace

TEST_F(SpriteTest, RenderPutsHotSpotOnPositionWithTextureRelativeCoordinates)
{
    hgeSprite sprite(Texture(64, 32), 16, 8, 32, 16);
    EXPECT_EQ(sprite.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(sprite.GetBlendMode(), BLEND_DEFAULT);
    sprite.SetHotSpot(4, 2);
    sprite.Render(100, 50);
    ASSERT_EQ(engine().quads.size(), 1u);
    const hgeQuad& q = engine().quads[0];
    // The hot spot is subtracted from the position: 100 - 4 = 96 and 50 - 2 = 48. Adding the 32 by
    // 16 size gives 128 and 64.
    ExpectCorners(q, {96, 48, 128, 48, 128, 64, 96, 64});
    // 16 / 64 and 8 / 32 are both 0.25; the far corner is (16 + 32) / 64 and (8 + 16) / 32, both
    // 0.75.
    EXPECT_FLOAT_EQ(q.v[0].tx, 0.25f);
    EXPECT_FLOAT_EQ(q.v[0].ty, 0.25f);
    EXPECT_FLOAT_EQ(q.v[2].tx, 0.75f);
    EXPECT_FLOAT_EQ(q.v[2].ty, 0.75f);
    EXPECT_EQ(q.tex, sprite.GetTexture());
}

// With a size of one by one the division changes nothing, so the coordinates are plain pixels: 2 +
// 4 = 6 and 3 + 5 = 8.
TEST_F(SpriteTest, TextureZeroCountsAsOneByOne)
{
    hgeSprite sprite(0, 2, 3, 4, 5);
    const hgeQuad& q = sprite.GetQuad();
    EXPECT_FLOAT_EQ(q.v[0].tx, 2.0f);
    EXPECT_FLOAT_EQ(q.v[0].ty, 3.0f);
    EXPECT_FLOAT_EQ(q.v[2].tx, 6.0f);
    EXPECT_FLOAT_EQ(q.v[2].ty, 8.0f);
}

TEST_F(SpriteTest, RenderExTurnsClockwiseAndScalesAboutHotSpot)
{
    hgeSprite sprite(Texture(16, 16), 0, 0, 10, 10);
    // The top-right corner of an unrotated sprite turns down on screen.
    sprite.RenderEx(100, 100, kPi / 2);
    // The top right corner, at (10, 0) from the hot spot, turns to (0, 10) and lands on (100,
    // 110).
    ExpectCorners(engine().quads.back(), {100, 100, 100, 110, 90, 110, 90, 100});

    sprite.SetHotSpot(5, 5);
    sprite.RenderEx(50, 50, 0, 2); // vertical scale follows
    // The corners lie 5 from the hot spot, doubled to 10, so the square runs from 40 to 60 both
    // ways.
    ExpectCorners(engine().quads.back(), {40, 40, 60, 40, 60, 60, 40, 60});
    sprite.RenderEx(50, 50, 0, 2, 1);
    ExpectCorners(engine().quads.back(), {40, 45, 60, 45, 60, 55, 40, 55});
    sprite.RenderEx(50, 50, 0, 2, 0); // an explicit 0 is honoured
    // The height collapses onto y = 50. Were 0 taken to mean "same as horizontal", the square from
    // 40 to 60 would come back.
    ExpectCorners(engine().quads.back(), {40, 50, 60, 50, 60, 50, 40, 50});
}

TEST_F(SpriteTest, RenderStretchIgnoresHotSpot)
{
    hgeSprite sprite(Texture(16, 16), 0, 0, 10, 10);
    sprite.SetHotSpot(5, 5);
    // The last two arguments are the opposite corner, not a width and height.
    sprite.RenderStretch(10, 20, 110, 70);
    ExpectCorners(engine().quads.back(), {10, 20, 110, 20, 110, 70, 10, 70});
}

TEST_F(SpriteTest, FlipMirrorsTextureAndOptionallyHotSpot)
{
    hgeSprite sprite(Texture(100, 100), 10, 20, 30, 40);
    sprite.SetHotSpot(5, 8);
    sprite.SetFlip(true, false, true);
    // Kept as a reference, so the later checks on q read the sprite's quad as it is after each
    // SetFlip.
    const hgeQuad& q = sprite.GetQuad();
    EXPECT_FLOAT_EQ(q.v[0].tx, 0.4f); // left edge now samples the right
    EXPECT_FLOAT_EQ(q.v[1].tx, 0.1f);
    EXPECT_FLOAT_EQ(q.v[0].ty, 0.2f); // y untouched
    float hx, hy;
    sprite.GetHotSpot(&hx, &hy);
    // Mirrored within the width: 30 - 5 = 25. The y stays at 8 because only x is flipped.
    EXPECT_FLOAT_EQ(hx, 25.0f);
    EXPECT_FLOAT_EQ(hy, 8.0f);
    sprite.Render(100, 100);
    EXPECT_FLOAT_EQ(engine().quads.back().v[0].x, 75.0f);

    // The state is absolute: repeating it changes nothing, clearing it undoes it.
    sprite.SetFlip(true, false, true);
    // A toggle would have brought the hot spot back to 5 here.
    sprite.GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, 25.0f);
    sprite.SetFlip(false, true, false);
    sprite.GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, 5.0f);
    EXPECT_FLOAT_EQ(hy, 8.0f);
    EXPECT_FLOAT_EQ(q.v[0].tx, 0.1f);
    // With y flipped, the top edge samples the bottom of the rect: (20 + 40) / 100.
    EXPECT_FLOAT_EQ(q.v[0].ty, 0.6f);
}

TEST_F(SpriteTest, TextureRectWithAndWithoutSizeAdjustment)
{
    hgeSprite sprite(Texture(64, 64), 0, 0, 16, 16);
    sprite.SetTextureRect(32, 0, 32, 8, false);
    EXPECT_FLOAT_EQ(sprite.GetWidth(), 16.0f);
    // The size on screen stays 16 while the texture rect already ends at (32 + 32) / 64 = 1.
    EXPECT_FLOAT_EQ(sprite.GetQuad().v[1].tx, 1.0f);
    sprite.SetTextureRect(32, 0, 32, 8);
    EXPECT_FLOAT_EQ(sprite.GetWidth(), 32.0f);
    EXPECT_FLOAT_EQ(sprite.GetHeight(), 8.0f);
    float x, y, w, h;
    sprite.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 32.0f);
    EXPECT_EQ(w, 32.0f);
}

TEST_F(SpriteTest, ColoursPerVertexAndDeepCopy)
{
    hgeSprite sprite(Texture(8, 8), 0, 0, 8, 8);
    sprite.SetColor(0x80FF0000);
    // With an index one corner changes; without one, as in the line above, all four do.
    sprite.SetColor(0xFF00FF00, 2);
    EXPECT_EQ(sprite.GetColor(0), 0x80FF0000u);
    EXPECT_EQ(sprite.GetColor(2), 0xFF00FF00u);
    EXPECT_EQ(sprite.GetQuad().v[2].col, 0xFF00FF00u);

    hgeSprite copy(sprite);
    sprite.SetColor(0x11111111);
    sprite.SetHotSpot(3, 3);
    EXPECT_EQ(copy.GetColor(0), 0x80FF0000u);
    float hx, hy;
    copy.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 0.0f);

    // Starts without a texture and with another size and colour, so the equalities below can only
    // come from the assignment.
    hgeSprite assigned(0, 0, 0, 1, 1);
    assigned = sprite;
    EXPECT_EQ(assigned.GetColor(3), 0x11111111u);
    EXPECT_EQ(assigned.GetTexture(), sprite.GetTexture());
}

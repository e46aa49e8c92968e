#include "Framework/Core/SpritePixel.h"

#include <gtest/gtest.h>

#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Sprite.h"

namespace
{
// A 4x4 texture: the left half opaque, the right half clear; texel (3,3)
// opaque black, to show that only the alpha byte counts.
class SpritePixelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(m_hge, nullptr);
        m_texture = m_hge->Texture_Create(4, 4);
        ASSERT_NE(m_texture, 0u);
        DWORD* pixels = m_hge->Texture_Lock(m_texture, false);
        ASSERT_NE(pixels, nullptr);
        const int pitch = m_hge->Texture_GetWidth(m_texture);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels[y * pitch + x] = x < 2 ? 0xFF336699u : 0x00FFFFFFu;
        pixels[3 * pitch + 3] = 0x01000000u;
        m_hge->Texture_Unlock(m_texture);
    }
    void TearDown() override
    {
        if (m_hge)
        {
            if (m_texture)
                m_hge->Texture_Free(m_texture);
            m_hge->Release();
        }
    }

    HGE* m_hge = nullptr;
    HTEXTURE m_texture = 0;
};
} // namespace

TEST_F(SpritePixelTest, ReadsTheTexelUnderTheHotSpotRelativePoint)
{
    // The sprite shows texels (1..2, 1..2); its hot spot is its bottom-right corner.
    hgeSprite sprite(m_texture, 1, 1, 2, 2);
    sprite.SetHotSpot(2, 2);
    const struct
    {
        float x, y;
        bool opaque;
    } cases[] = {
        {-2.0f, -2.0f, true},   // texel (1,1)
        {-0.5f, -1.5f, false},  // texel (2,1)
        {-1.01f, -0.01f, true}, // texel (1,2): the integer part of the position
        {0.0f, -1.0f, false},   // px = width: outside
        {-2.0f, 0.0f, false},   // py = height: outside
        {-2.5f, -1.0f, false},  // px < 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSpritePixelOpaque(&sprite, c.x, c.y), c.opaque) << c.x << ", " << c.y;

    hgeSprite corner(m_texture, 3, 3, 1, 1);
    EXPECT_TRUE(IsSpritePixelOpaque(&corner, 0.0f, 0.0f)) << "alpha 1 on black counts as opaque";
    EXPECT_FALSE(IsSpritePixelOpaque(nullptr, 0.0f, 0.0f));
}

TEST_F(SpritePixelTest, ARectangleReachingPastTheTextureReadsNothingOutside)
{
    hgeSprite sprite(m_texture, 2, 2, 8, 8);
    EXPECT_FALSE(IsSpritePixelOpaque(&sprite, 0.0f, 0.0f)); // texel (2,2): clear
    EXPECT_TRUE(IsSpritePixelOpaque(&sprite, 1.0f, 1.0f));  // texel (3,3)
    EXPECT_FALSE(IsSpritePixelOpaque(&sprite, 2.0f, 0.0f)); // column 4 does not exist
    EXPECT_FALSE(IsSpritePixelOpaque(&sprite, 7.5f, 7.5f));

    hgeSprite noTexture(0, 0, 0, 4, 4);
    EXPECT_FALSE(IsSpritePixelOpaque(&noTexture, 1.0f, 1.0f));
}

// Frame animations: the colour texts, texture scrolling, frame and rectangle
// operations, and the texture reference an animation holds.
#include "Framework/Animation/Animation.h"

#include <cmath>

#include "Framework/Core/TextureLoader.h"
#include "Framework/Resources/ResourceTestSupport.h"

namespace
{
using namespace restest;

class AnimationTest : public CResourceTest
{
  protected:
    bool Alive(HTEXTURE tex) { return m_hge->Texture_GetWidth(tex) > 0; }

    // The region currently shown (the sprite's view), not frame 0's.
    static void ShownRect(const hgeAnimation& a, float* x, float* y, float* w, float* h)
    {
        static_cast<const hgeSprite&>(a).GetTextureRect(x, y, w, h);
    }
};

struct ColorCase
{
    const char* text;
    unsigned long expected;
};
} // namespace

TEST(ParseColorStringTest, ReadsHexAndDecimalTextsAndNeverAnUnsetValue)
{
    const ColorCase cases[] = {
        {"0xFF00FF00", 0xFF00FF00ul},
        {"0x80ffffff", 0x80FFFFFFul}, // lower-case digits
        {"4278190335", 0xFF0000FFul},
        {"0xFF", 0xFFFul}, // the prefix's x counts as a digit 15
        {"0x0000000A", 0x0000000Aul},
        {"0x1FF00FF00", 0xFF00FF00ul}, // only eight digits survive
        {"  255 trailing", 255ul},     // leading blanks skipped, stops at a non-digit
        {"red", 0ul},
        {"", 0ul},
        {"99999999999", 0xFFFFFFFFul}, // beyond 32 bits saturates
        {"-1", 0xFFFFFFFFul},
    };
    for (const ColorCase& c : cases)
        EXPECT_EQ(c.expected, ParseColorString(c.text)) << '"' << c.text << '"';
}

TEST_F(AnimationTest, ColorTextRoundTripsThroughAllFourVertices)
{
    hgeAnimation a(0, 1, 1.0f, 0, 0, 8, 8);
    SetAnimationColor(a, "0x0000000A");
    EXPECT_EQ("0x0000000A", GetAnimationColorStr(a));
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(0x0000000Au, a.GetColor(v)) << v;
    SetAnimationColor(a, "0");
    EXPECT_EQ("0x00000000", GetAnimationColorStr(a));
    SetAnimationColor(a, "0x80ffffff");
    EXPECT_EQ("0x80FFFFFF", GetAnimationColorStr(a));
}

TEST_F(AnimationTest, ChangeTextureRectWrapsIntoTheImage)
{
    const HTEXTURE tex = m_hge->Texture_Create(256, 128);
    ASSERT_NE(0u, tex);
    struct Case
    {
        float x, y, dx, dy, expectedX, expectedY;
    };
    const Case cases[] = {
        {5, 0, -10, 0, 251, 0},
        {250, 10, 10, -20, 4, 118},
        {0, 0, 512, 256, 0, 0},  // whole turns land on the origin
        {0, 0, -1e-8f, 0, 0, 0}, // never the image width itself
    };
    for (const Case& c : cases)
    {
        hgeAnimation a(tex, 1, 1.0f, c.x, c.y, 16, 8);
        ChangeAnimationTextureRect(a, c.dx, c.dy);
        float x, y, w, h;
        a.GetTextureRect(&x, &y, &w, &h);
        EXPECT_FLOAT_EQ(c.expectedX, x) << c.x << " + " << c.dx;
        EXPECT_FLOAT_EQ(c.expectedY, y) << c.y << " + " << c.dy;
        EXPECT_EQ(16.0f, w);
        EXPECT_EQ(8.0f, h);
        EXPECT_EQ(16.0f, a.GetWidth());
    }
    m_hge->Texture_Free(tex);
}

TEST_F(AnimationTest, ChangeTextureRectWithoutATextureMovesWithoutWrapping)
{
    hgeAnimation a(0, 1, 1.0f, 5, 5, 0, 0);
    ChangeAnimationTextureRect(a, -10, 3);
    float x, y, w, h;
    a.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(-5.0f, x);
    EXPECT_EQ(8.0f, y);
}

TEST_F(AnimationTest, RewindFramesAndTextureRect)
{
    const HTEXTURE tex = m_hge->Texture_Create(256, 16);
    hgeAnimation a(tex, 12, 10.0f, 0, 0, 16, 16);
    RewindAnimation(a, true);
    EXPECT_EQ(11, a.GetFrame());
    RewindAnimation(a, false);
    EXPECT_EQ(0, a.GetFrame());

    // A count below 1 is refused: the frame arithmetic divides by it.
    SetAnimationFrames(a, 0);
    SetAnimationFrames(a, -3);
    EXPECT_EQ(12, a.GetFrames());
    a.SetFrame(3);
    EXPECT_EQ(3, a.GetFrame());
    SetAnimationFrames(a, 2);
    EXPECT_EQ(2, a.GetFrames());

    // The new rectangle is frame 0; the current frame is shown again from it.
    a.SetFrames(12);
    a.SetFrame(2);
    SetAnimationTextureRect(a, 0, 0, 10, 10);
    float x, y, w, h;
    ShownRect(a, &x, &y, &w, &h);
    EXPECT_EQ(2, a.GetFrame());
    EXPECT_EQ(20.0f, x);
    EXPECT_EQ(10.0f, w);
    EXPECT_EQ(10.0f, a.GetWidth());
    m_hge->Texture_Free(tex);
}

TEST_F(AnimationTest, ConstructorKeepsItsOwnReferenceAndDropsItFirst)
{
    WritePng(Path("strip.png"), 64, 16, Solid(0xFFFF0000));
    TextureHandle handle = CResourceManager::GetInstance()->GetTexture(Path("strip.png"));
    ASSERT_FALSE(handle.IsEmpty());
    const HTEXTURE tex = HTEXTURE(handle.Get());
    {
        CAnimation a(handle, 4, 8.0f, 0, 0, 16, 16);
        EXPECT_EQ(2, handle.GetHolder()->GetRefCount());
        EXPECT_EQ(tex, a.GetTexture());
        EXPECT_EQ(4, a.GetFrames());
        EXPECT_FLOAT_EQ(8.0f, a.GetSpeed());
    }
    EXPECT_EQ(1, handle.GetHolder()->GetRefCount());
    EXPECT_TRUE(Alive(tex));

    // The animation holding the last reference frees the texture.
    CAnimation* last = new CAnimation(handle, 1, 1.0f, 0, 0, 64, 16);
    handle.Reset();
    EXPECT_TRUE(Alive(tex));
    delete last;
    EXPECT_FALSE(Alive(tex));

    // An empty handle gives an animation on texture 0.
    CAnimation none(TextureHandle(), 1, 1.0f, 0, 0, 4, 4);
    EXPECT_EQ(0u, none.GetTexture());
}

TEST_F(AnimationTest, FactoryCoversTheWholeImageAndHoldsTheOnlyReference)
{
    WritePng(Path("pic.png"), 300, 200, Solid(0xFF00FF00));
    CAnimation* a = CreateAnimationByTextureName(Path("pic.png"));
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(300.0f, a->GetWidth());
    EXPECT_EQ(200.0f, a->GetHeight());
    EXPECT_EQ(1, a->GetFrames());
    EXPECT_FLOAT_EQ(1.0f, a->GetSpeed());
    EXPECT_EQ(150.0f, GetAnimationHotX(*a));
    EXPECT_EQ(100.0f, GetAnimationHotY(*a));
    float x, y, w, h;
    a->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
    EXPECT_EQ(300.0f, w);
    EXPECT_EQ(200.0f, h);
    ASSERT_FALSE(a->m_texture.IsEmpty());
    EXPECT_EQ(1, a->m_texture.GetHolder()->GetRefCount());

    const HTEXTURE tex = a->GetTexture();
    ASSERT_TRUE(Alive(tex));
    delete a;
    EXPECT_FALSE(Alive(tex)) << "nothing else held the texture";
}

TEST_F(AnimationTest, FactoryFailures)
{
    // No file at all: the cache's exception, nothing made.
    EXPECT_THROW(CreateAnimationByTextureName(Path("missing.png")), CTextureNameError);

    // A file the engine cannot read: 0 x 0 on texture 0, hot spot at the origin.
    WriteBytes(Path("broken.png"), "not an image");
    CAnimation* a = CreateAnimationByTextureName(Path("broken.png"));
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(0u, a->GetTexture());
    EXPECT_TRUE(a->m_texture.IsEmpty());
    EXPECT_EQ(0.0f, a->GetWidth());
    EXPECT_EQ(0.0f, a->GetHeight());
    EXPECT_EQ(0.0f, GetAnimationHotX(*a));
    EXPECT_EQ(0.0f, GetAnimationHotY(*a));
    // Scrolling it must not produce NaN.
    ChangeAnimationTextureRect(*a, 3, 4);
    float x, y, w, h;
    a->GetTextureRect(&x, &y, &w, &h);
    EXPECT_FALSE(std::isnan(x) || std::isnan(y));
    delete a;
}

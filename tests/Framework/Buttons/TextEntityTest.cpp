// The text entity: where its text lands for each alignment, box and angle,
// its colours and hover, clipping, width, and the shared font left as found.
// Drawn into the engine's framebuffer with a font on a white bitmap, so
// every glyph is a solid rectangle of the text colour.
#include "Framework/Entities/TextEntity.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "Framework/Core/TempFolder.h"
#include "Framework/Core/Utils.h"
#include "Framework/Entities/EntityFixture.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Platform/Hge/Font.h"
#include "Platform/Test/TestApi.h"

namespace
{
struct SBox
{
    int x1, y1, x2, y2; // inclusive-exclusive; all -1 when nothing is lit
};

// Keeps an engine running between SetUp and TearDown. m_font is the font object the texts draw
// with, so a test can set its state first and look at it again after a draw.
class TextEntityTest : public EntityFixture
{
  protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        platform::test::ResetAll();
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
        // "A" 10 x 20, "%" 6 x 20, blank 5 x 20.
        restest::WritePng(m_temp / "glyphs.png", 16, 32, restest::Solid(0xFFFFFFFFu));
        m_fontPath = m_temp / "glyphs.fnt";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before GetFont reads it. The glyphs share the bitmap's top left corner, which
        // works because the bitmap is white all over.
        std::ofstream(m_fontPath) << "[HGEFONT]\n"
                                  << "Bitmap=glyphs.png\n"
                                  << "Char=\"A\",0,0,10,20\n"
                                  << "Char=\"%\",0,0,6,20\n"
                                  << "Char=\" \",0,0,5,20\n";
        m_font = CResourceManager::GetInstance()->GetFont(m_fontPath, true).Get();
        ASSERT_NE(nullptr, m_font);
        ASSERT_TRUE(m_font->IsLoaded());
    }

    void TearDown() override
    {
        // The texts go while the engine still runs; left to the member's own destructor they would
        // outlive the engine and the base fixture's TearDown.
        m_owned.clear();
        m_hge->System_Shutdown();
        m_hge->Release();
        platform::test::ResetAll();
        EntityFixture::TearDown();
    }

    // A text at (200, 100) in the test font.
    CTextEntity* MakeText(const std::string& text)
    {
        // m_owned keeps the text until TearDown, so the returned pointer is borrowed, and a text
        // attached to a parent local to the test must be detached before that parent goes. SetFont
        // takes over the font's colour at this moment, so a test sets that colour before the call.
        CTextEntity* t = new CTextEntity("t");
        m_owned.emplace_back(t);
        t->SetFont(m_fontPath);
        t->SetText(text);
        t->SetXY(200, 100);
        return t;
    }

    void Draw(CTextEntity* t)
    {
        ASSERT_TRUE(m_hge->Gfx_BeginScene());
        m_hge->Gfx_Clear(0xFF000000u);
        t->Render();
        m_hge->Gfx_EndScene();
    }

    DWORD Pixel(int x, int y) const
    {
        int w = 0, h = 0;
        const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
        // Alpha is masked off, and a place outside the frame reads as 0, just like black.
        return pixels && x >= 0 && y >= 0 && x < w && y < h ? pixels[y * w + x] & 0x00FFFFFFu : 0;
    }

    SBox LitBox() const
    {
        int w = 0, h = 0;
        const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
        SBox box = {-1, -1, -1, -1};
        for (int y = 0; pixels && y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixels[y * w + x] & 0x00FFFFFFu)
                {
                    // The far edges can start at -1 and take a plain max, while the near ones need
                    // a test for "not set yet". One lit pixel at (5, 7) gives {5, 7, 6, 8}.
                    if (box.x1 < 0 || x < box.x1)
                        box.x1 = x;
                    if (box.y1 < 0 || y < box.y1)
                        box.y1 = y;
                    box.x2 = std::max(box.x2, x + 1);
                    box.y2 = std::max(box.y2, y + 1);
                }
        return box;
    }

    CTempFolder m_temp;
    std::string m_fontPath;
    hgeFont* m_font = nullptr;
    HGE* m_hge = nullptr;
    std::vector<std::unique_ptr<CTextEntity>> m_owned;
};
} // namespace

TEST_F(TextEntityTest, TextLandsWhereAlignmentBoxAndAngleSay)
{
    // This is pi / 2 radians, or 90 degrees: 40 x 20 of text becomes 20 x 40.
    const float halfTurn = static_cast<float>(M_PI / 2);
    const struct
    {
        const char* name;
        const char* text;
        // The low two bits choose left 0, right 1 or centre 2; 10 is centre plus 8 for the
        // vertical middle.
        int alignment;
        float angle;
        // A size of -1 stands for no box.
        float boxW, boxH;
        // Worked out from the glyph sizes: "AA" is 20 x 20, so centred on (200, 100) it covers 190
        // to 210 and 90 to 110. "A%A" is 10 + 6 + 10 = 26 wide, from 187 to 213. "AAAA AA" needs
        // 65, more than the box's 45, so it breaks into lines of 40 and 20.
        SBox expected;
    } cases[] = {
        {"centre: the line centred on the position", "AA", 2, 0, -1, -1, {190, 90, 210, 110}},
        {"left", "AA", 0, 0, -1, -1, {200, 90, 220, 110}},
        {"right", "AA", 1, 0, -1, -1, {180, 90, 200, 110}},
        {"three lines, middle: the block centred", "A\nA\nA", 10, 0, -1, -1, {195, 70, 205, 130}},
        {"three lines, top: the first line centred", "A\nA\nA", 2, 0, -1, -1, {195, 90, 205, 150}},
        {"a percent sign is drawn as it stands", "A%A", 2, 0, -1, -1, {187, 90, 213, 110}},
        {"rotated a quarter turn about the position", "AAAA", 2, halfTurn, -1, -1, {190, 80, 210, 120}},
        {"boxed: centred in the box, never rotated", "AAAA", 2, halfTurn, 100, 60, {180, 90, 220, 110}},
        {"boxed, left: from the position", "AAAA", 0, 0, 100, 60, {200, 90, 240, 110}},
        {"boxed: wrapped at the blank", "AAAA AA", 0, 0, 45, 60, {200, 90, 240, 130}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTextEntity* t = MakeText(c.text);
        t->SetTextAlignment(c.alignment);
        t->SetAngle(c.angle);
        t->SetBorderSize(c.boxW, c.boxH);
        Draw(t);
        const SBox box = LitBox();
        EXPECT_NEAR(c.expected.x1, box.x1, 1);
        EXPECT_NEAR(c.expected.y1, box.y1, 1);
        EXPECT_NEAR(c.expected.x2, box.x2, 1);
        EXPECT_NEAR(c.expected.y2, box.y2, 1);
    }
}

TEST_F(TextEntityTest, ScaleOpacityAndColourApplyAndTheSharedFontIsLeftAsFound)
{
    // The text below gets another colour, tracking, spacing and blend mode, so one of these left
    // behind on the font would show in the checks after the draw.
    m_font->SetColor(0xFF112233u);
    m_font->SetScale(1.0f);
    m_font->SetTracking(0.0f);
    m_font->SetSpacing(1.0f);
    m_font->SetBlendMode(BLEND_DEFAULT);

    CEntity parent;
    parent.SetOpacity(0.5f);
    parent.SetScale(2);
    CTextEntity* t = MakeText("AA");
    t->AttachTo(&parent);
    t->SetXY(100, 50); // screen (200, 100)
    t->SetColorValue(static_cast<uint32_t>(HexToInt("FF00FF00")));
    t->SetFontScale(0.5f); // with the parent's 2: drawn at scale 1
    t->SetTracking(4);
    t->SetSpacing(3);
    t->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE);
    Draw(t);
    const SBox box = LitBox();
    // 2 * (10 + 4) = 28 centred on 200 runs from 186 to 214; the last 4 are blank, so the light
    // stops at 210.
    EXPECT_NEAR(186, box.x1, 1) << "two glyphs with tracking 4: 28 wide";
    EXPECT_NEAR(210, box.x2, 1) << "the tracking after the last glyph is blank";
    EXPECT_NEAR(90, box.y1, 1);
    const DWORD lit = Pixel(195, 100);
    EXPECT_EQ(0u, lit & 0xFF00FFu) << "green only";
    EXPECT_NEAR(0x7F, static_cast<int>((lit >> 8) & 0xFF), 2) << "at half alpha over black";

    EXPECT_EQ(0xFF112233u, m_font->GetColor());
    EXPECT_EQ(1.0f, m_font->GetScale());
    EXPECT_EQ(0.0f, m_font->GetTracking());
    EXPECT_EQ(1.0f, m_font->GetSpacing());
    EXPECT_EQ(BLEND_DEFAULT, m_font->GetBlendMode());
    t->Detach();
    m_font->SetColor(0xFFFFFFFFu);

    // An empty text draws nothing.
    t->SetText("");
    Draw(t);
    EXPECT_EQ(-1, LitBox().x1);
}

TEST_F(TextEntityTest, HoverSwitchesColoursAndSetFontLeavesTheDrawnColour)
{
    m_font->SetColor(0xFFFF0000u);
    CTextEntity* t = MakeText("AA"); // SetFont: the normal colour is the font's red
    // The text has its own copy of the colour: the font turns white, GetColor stays red. The red
    // is drawn once the end of a hover puts the normal colour in force.
    m_font->SetColor(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFF0000u, t->GetColor());
    Draw(t);
    EXPECT_EQ(0xFFFFFFu, Pixel(200, 100)) << "still white until a colour change applies";

    t->SetHighlightColorValue(0xFF0000FFu);
    t->OnMouseOver(true);
    Draw(t);
    EXPECT_EQ(0x0000FFu, Pixel(200, 100));
    t->OnMouseOver(false);
    Draw(t);
    EXPECT_EQ(0xFF0000u, Pixel(200, 100)) << "back to the normal colour";

    // The text is stopped while the normal red is current; had the hover been taken, the current
    // colour would be the blue highlight.
    t->Stop();
    t->OnMouseOver(true);
    EXPECT_EQ(0xFFFF0000u, t->GetCurrentColor()) << "paused: hover ignored";
}

TEST_F(TextEntityTest, ClippingIsFixedInScreenSpaceWhenEnabled)
{
    CEntity parent;
    parent.SetXY(100, 50);
    CTextEntity* t = MakeText("AAAAAAAAAA"); // 100 wide
    t->AttachTo(&parent);
    t->SetXY(100, 50); // screen (200, 100): x 150 .. 250, y 90 .. 110
    // With the parent at (100, 50) the corner becomes (100 + 10, 50 + 45) = (110, 95). It is
    // worked out in this call, so moving the parent afterwards leaves it alone.
    t->EnableClipping(10, 45, 120, 50);
    parent.SetXY(0, 0);
    t->SetXY(200, 100); // the same screen place under the moved parent
    const CRectF& clip = t->GetClipRect();
    EXPECT_EQ(110.0f, clip.x);
    EXPECT_EQ(95.0f, clip.y);
    EXPECT_EQ(120.0f, clip.w);
    EXPECT_EQ(50.0f, clip.h);

    Draw(t);
    const SBox box = LitBox();
    EXPECT_NEAR(150, box.x1, 1);
    EXPECT_NEAR(230, box.x2, 1) << "cut at the clip's right edge (110 + 120)";
    EXPECT_NEAR(95, box.y1, 1) << "cut at the clip's top edge";
    EXPECT_NEAR(110, box.y2, 1);
    t->Detach();

    // Clipping is off again for whatever draws next.
    CTextEntity* other = MakeText("AA");
    // This place is far outside the clip, 110 to 230 by 95 to 145, so a clip left on would hide
    // the text.
    other->SetXY(600, 600);
    Draw(other);
    EXPECT_NE(0u, Pixel(600, 600));
}

TEST_F(TextEntityTest, WidthIsTheBoxOrTheWidestLineAtTheScreenScale)
{
    CEntity parent;
    parent.SetScale(2);
    CTextEntity* t = MakeText("AA\nAAA");
    t->AttachTo(&parent);
    t->SetFontScale(3); // not counted
    t->SetTracking(10); // not counted: the font's own tracking is
    // The widest line, "AAA", is 30, and the parent's scale of 2 makes it 60; with the text's own
    // 3 it would be 180.
    EXPECT_FLOAT_EQ(60.0f, t->GetWidth());
    EXPECT_EQ(1.0f, m_font->GetScale()) << "the font's scale is put back";
    t->SetBorderSize(120, 40);
    EXPECT_FLOAT_EQ(120.0f, t->GetWidth()) << "the box, unscaled";

    EXPECT_FLOAT_EQ(1.0f, t->GetSpacing()) << "the font's own until set";
    t->SetSpacing(1.5f);
    EXPECT_FLOAT_EQ(1.5f, t->GetSpacing());
    t->Detach();
}

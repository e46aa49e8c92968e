/*
 * Loads small fonts from the fake engine's files or from memory and checks parsing, measuring and
 * drawing by means of the recorded quads. SetUp registers kFont and its bitmap for each test. The
 * expected numbers follow from it: a glyph starts at pen + pre, and the pen then moves by pre + w
 * + post plus tracking, times the scale. Tests that index the quads of a second print clear the
 * list first, so that indices count from the latest one.
 */
#include <cmath>
#include <string>

#include "FakeEngine.h"
#include "Platform/Hge/Font.h"

namespace
{
const float kPi = 3.14159265f;

// Glyph advances (pre + w + post): ' ' 8, 'A' 13, 'B' 12, 0xC9 10. Height 24.
const char kFont[] = "[HGEFONT]\n"
                     "; a comment line\n"
                     "Bitmap=main.png\n"
                     "Char=\" \",0,0,8,20,0,0\n"
                     "Char=\"A\",10,0,10,20,1,2\n"
                     "Char=42,30,0,12,16,0,0\n"
                     "Char=C9,50,0,10,24,-1,1\n";

class FontTest : public HgeTest
{
  protected:
    void SetUp() override
    {
        // Has to run first: its Reset forgets files and images, so a font added earlier would be
        // lost.
        HgeTest::SetUp();
        engine().AddFile("data/Font/main.fnt", kFont);
        engine().AddImage("data/Font/main.png", 128, 64);
    }
    // The x of each drawn glyph's top-left corner.
    std::vector<float> Lefts() const
    {
        std::vector<float> xs;
        for (const hgeQuad& q : FakeEngine::Get().quads)
            xs.push_back(q.v[0].x);
        return xs;
    }
};
} // namespace

TEST_F(FontTest, FileFontLoadsBitmapBesideItAndMeasures)
{
    hgeFont font("data/Font/main.fnt");
    ASSERT_TRUE(font.IsLoaded());
    // The file names just main.png; the font's own directory is put in front.
    EXPECT_EQ(engine().textureLoads, std::vector<std::string>{"data/Font/main.png"});
    // The height is that of the tallest glyph, 24 for 0xC9, not the 20 of 'A'.
    EXPECT_EQ(font.GetHeight(), 24.0f);
    EXPECT_EQ(font.GetScale(), 1.0f);
    EXPECT_EQ(font.GetTracking(), 0.0f);
    EXPECT_EQ(font.GetSpacing(), 1.0f);
    EXPECT_EQ(font.GetBlendMode(), 2);
    EXPECT_EQ(font.GetRotation(), 0.0f);
    EXPECT_EQ(font.GetColor(), 0xFFFFFFFFu);

    EXPECT_FLOAT_EQ(font.GetStringWidth("A"), 13.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 25.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("Az\x01"), 13.0f) << "bytes without a glyph are skipped";
    // Where char is signed this byte is negative, so the glyph lookup has to treat it as unsigned.
    EXPECT_FLOAT_EQ(font.GetStringWidth("\xC9"), 10.0f);
    // The widest line counts, 25 against 13. With false as second argument measuring ends at the
    // line feed.
    EXPECT_FLOAT_EQ(font.GetStringWidth("A\nAB"), 25.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth("A\nAB", false), 13.0f);
    font.SetScale(2.0f);
    font.SetTracking(-3.0f);
    // Tracking is added after each glyph, the last one included, and is scaled with the rest: (10
    // + 9) * 2 = 38.
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), (13 - 3 + 12 - 3) * 2.0f);
    EXPECT_FLOAT_EQ(font.GetHeight(), 24.0f) << "height is unscaled";
}

TEST_F(FontTest, FontFreesItsBitmap)
{
    {
        hgeFont font("data/Font/main.fnt");
        EXPECT_EQ(engine().LiveTextures(), 1);
    }
    EXPECT_EQ(engine().LiveTextures(), 0);
}

TEST_F(FontTest, CrLfAndBackslashPathsAreAccepted)
{
    std::string text(kFont);
    // The line feed now sits at p + 1, so the search goes on at p + 2. From p + 1 it would find
    // the same one again and never end.
    for (size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 2))
        text.replace(p, 1, "\r\n");
    engine().AddFile("data\\Font\\crlf.fnt", text);
    // The bitmap is stored under the backslash path alone. It is found just when the directory is
    // split at the backslash and kept as written.
    engine().AddImage("data\\Font\\main.png", 128, 64);
    hgeFont font("data\\Font\\crlf.fnt");
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 25.0f);
    EXPECT_NE(font.GetTexture(), 0u);
}

TEST_F(FontTest, UnreadableOrMalformedFilesGiveAnEmptyFont)
{
    // The marker goes on with an X where the bracket should close, and a valid Char line follows.
    // A check of the first letters alone would accept the file and give 'A' a width.
    engine().AddFile("bad.fnt", "[HGEFONTX]\nChar=\"A\",0,0,8,8,0,0\n");
    engine().AddFile("empty.fnt", "");
    for (const char* name : {"missing.fnt", "bad.fnt", "empty.fnt"})
    {
        hgeFont font(name);
        EXPECT_FALSE(font.IsLoaded()) << name;
        EXPECT_EQ(font.GetStringWidth("A"), 0.0f) << name;
        EXPECT_EQ(font.GetHeight(), 0.0f) << name;
        // Printing with an empty font must do nothing, neither draw nor fail.
        font.printf(0, 0, HGETEXT_LEFT, "A");
        EXPECT_TRUE(engine().quads.empty()) << name;
        EXPECT_TRUE(engine().Logged(name)) << name;
    }
    EXPECT_TRUE(engine().Logged("Font bad.fnt has incorrect format."));
}

TEST_F(FontTest, MalformedCharLinesAreSkippedAndLogged)
{
    engine().AddFile("odd.fnt", "[HGEFONT]\n"
                                "Bitmap=x.png\n"
                                "Char=\"A\",0,0,8\n"    // too few numbers
                                "Char=\"B\",0,0,-8,8\n" // negative size
                                "Char=ZZ,0,0,8,8,0,0\n" // not hex
                                "Char=\"\"\",0,0,6,9\n" // a quote; pre and post left out
                                "Unknown=1\n");
    hgeFont font("odd.fnt");
    // A bad Char line costs that glyph alone, and neither it nor the missing bitmap makes the
    // whole font count as not loaded.
    EXPECT_TRUE(font.IsLoaded());
    EXPECT_FALSE(font.HasGlyph('A'));
    EXPECT_FALSE(font.HasGlyph('B'));
    // In the line with three quotes the middle one is the character. Its pre and post count as 0,
    // so the advance is just the width 6.
    EXPECT_FLOAT_EQ(font.GetStringWidth("\""), 6.0f);
    EXPECT_EQ(font.GetHeight(), 9.0f);
    EXPECT_TRUE(engine().Logged("line 3"));
    EXPECT_TRUE(engine().Logged("x.png")) << "a missing bitmap is logged";
}

TEST_F(FontTest, MemoryFontUsesGivenTextureAndChecksMarker)
{
    const HTEXTURE tex = engine().Texture_Create(512, 512);
    // The last line has no line feed, so the parser must end at the given length. The unknown text
    // must not spoil the glyphs before it.
    const std::string text = std::string(kFont) + "trailing garbage without newline";
    {
        hgeFont font("SystemFont", text.data(), text.size(), tex);
        EXPECT_TRUE(font.IsLoaded());
        EXPECT_EQ(font.GetTexture(), tex);
        EXPECT_TRUE(engine().textureLoads.empty()) << "Bitmap is ignored";
        font.printf(0, 0, HGETEXT_LEFT, "A");
        ASSERT_EQ(engine().quads.size(), 1u);
        // The right edge of 'A' is at 10 + 10 = 20 and is divided by the width of the given
        // texture, not by the 128 of main.png.
        EXPECT_FLOAT_EQ(engine().quads[0].v[1].tx, 20.0f / 512.0f);
    }
    EXPECT_EQ(engine().LiveTextures(), 1) << "the caller's texture stays";

    const char bad[] = "HGEFONT\nChar=\"A\",0,0,8,8,0,0\n";
    // sizeof counts the terminating zero, which is not part of the text.
    hgeFont broken("SystemFont", bad, sizeof(bad) - 1, tex);
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_TRUE(engine().Logged("Font SystemFont has incorrect format."));
    // Only the given length is read: the marker cut short is not a marker.
    hgeFont cut("Cut", kFont, 5, tex);
    EXPECT_FALSE(cut.IsLoaded());
}

TEST_F(FontTest, PrintfAlignsEachLineHorizontally)
{
    hgeFont font("data/Font/main.fnt");
    font.printf(100, 50, HGETEXT_LEFT, "AB");
    ASSERT_EQ(engine().quads.size(), 2u);
    // Refers into the recorded list, so it must not be used after the clear in the loop below.
    const hgeQuad& a = engine().quads[0];
    // The pen starts at 100 and pre is 1, so 'A' spans 101 to 111. It advances by 13, and 'B' with
    // pre 0 starts at 113.
    EXPECT_FLOAT_EQ(a.v[0].x, 101.0f);
    EXPECT_FLOAT_EQ(a.v[2].x, 111.0f);
    EXPECT_FLOAT_EQ(a.v[0].y, 50.0f);
    EXPECT_FLOAT_EQ(a.v[2].y, 70.0f);
    EXPECT_FLOAT_EQ(a.v[0].tx, 10.0f / 128.0f);
    EXPECT_EQ(a.blend, 2);
    EXPECT_FLOAT_EQ(engine().quads[1].v[0].x, 113.0f);

    struct Case
    {
        int align;
        float firstLine, secondLine; // left edge of the first glyph
    };
    // "AB\nA": widths 25 and 13.
    const Case cases[] = {{HGETEXT_LEFT, 101, 101},
                          {HGETEXT_RIGHT, 76, 88},
                          {HGETEXT_CENTER, 88.5f, 94.5f},
                          {HGETEXT_CENTER | HGETEXT_MIDDLE, 88.5f, 94.5f},
                          {HGETEXT_RIGHT | HGETEXT_BOTTOM, 76, 88}};
    // Each line is shifted by its own width, then pre is added. Right: 100 - 25 + 1 = 76 and 100 -
    // 13 + 1 = 88. Centre: 100 - 12.5 + 1 = 88.5 and 100 - 6.5 + 1 = 94.5.
    for (const Case& c : cases)
    {
        engine().quads.clear();
        font.printf(100, 50, c.align, "%s\n%s", "AB", "A");
        ASSERT_EQ(engine().quads.size(), 3u);
        EXPECT_FLOAT_EQ(engine().quads[0].v[0].x, c.firstLine) << "align " << c.align;
        // Quad 2 is the 'A' of the second line, since the line feed draws nothing.
        EXPECT_FLOAT_EQ(engine().quads[2].v[0].x, c.secondLine) << "align " << c.align;
        EXPECT_FLOAT_EQ(engine().quads[0].v[0].y, 50.0f) << "vertical bits are ignored";
    }
}

TEST_F(FontTest, LineFeedMovesDownByWholePixels)
{
    hgeFont font("data/Font/main.fnt");
    // The step is height * scale * spacing with the fraction cut off: 24 * 0.7 = 16.8 gives 16.
    const float cases[][3] = {// scale, spacing, step
                              {1.0f, 1.0f, 24},
                              {1.0f, 0.7f, 16},
                              {1.5f, 1.0f, 36},
                              {0.5f, 0.5f, 6}};
    for (const auto& c : cases)
    {
        engine().quads.clear();
        font.SetScale(c[0]);
        font.SetSpacing(c[1]);
        font.Render(0, 10, HGETEXT_LEFT, "A\n\nA");
        ASSERT_EQ(engine().quads.size(), 2u);
        // The empty line counts too, so there are two steps. The cut is made for each: 10 + 2 * 16
        // = 42, where cutting the sum 10 + 33.6 would give 43.
        EXPECT_FLOAT_EQ(engine().quads[1].v[0].y, 10 + 2 * c[2]) << c[0] << " " << c[1];
    }
}

TEST_F(FontTest, HugeScaleOrSpacingKeepsTheLineStepDefined)
{
    hgeFont font("data/Font/main.fnt");
    // 24 * 3e38 overflows to infinity, and converting that to an integer is undefined in C++. The
    // step is therefore limited to a million pixels either way. 1e7 gives a finite 2.4e8, which is
    // limited as well.
    for (float spacing : {3e38f, -3e38f, 1e7f})
    {
        engine().quads.clear();
        font.SetSpacing(spacing);
        font.Render(0, 10, HGETEXT_LEFT, "A\nA");
        ASSERT_EQ(engine().quads.size(), 2u);
        EXPECT_FLOAT_EQ(engine().quads[1].v[0].y, spacing > 0 ? 10 + 1e6f : 10 - 1e6f) << spacing;
    }
}

TEST_F(FontTest, PrintfFormatsIntoA1023CharacterBuffer)
{
    hgeFont font("data/Font/main.fnt");
    // The terminating zero takes the last of 1024 places; the rest of the 2000 letters is dropped
    // without an error.
    font.printf(0, 0, HGETEXT_LEFT, "%s", std::string(2000, 'A').c_str());
    EXPECT_EQ(engine().quads.size(), 1023u);
    engine().quads.clear();
    font.printf(0, 0, HGETEXT_LEFT, "%d%%", 5); // no glyphs for digits or '%'
    EXPECT_TRUE(engine().quads.empty());
}

TEST_F(FontTest, RotationTurnsGlyphsAboutTextOrigin)
{
    hgeFont font("data/Font/main.fnt");
    font.SetRotation(kPi / 2);
    font.printf(100, 50, HGETEXT_LEFT, "A");
    ASSERT_EQ(engine().quads.size(), 1u);
    const hgeQuad& q = engine().quads[0];
    // Unrotated TL (101, 50) and BR (111, 70), turned clockwise about (100, 50).
    EXPECT_NEAR(q.v[0].x, 100.0f, 1e-4f);
    // With y pointing down, a clockwise quarter turn takes an offset (dx, dy) to (-dy, dx): (1, 0)
    // becomes (0, 1), and (11, 20) becomes (-20, 11). The tolerance is needed because the cosine
    // of the rounded angle is not exactly 0.
    EXPECT_NEAR(q.v[0].y, 51.0f, 1e-4f);
    EXPECT_NEAR(q.v[2].x, 80.0f, 1e-4f);
    EXPECT_NEAR(q.v[2].y, 61.0f, 1e-4f);
}

TEST_F(FontTest, PrintfbWrapsWordsAndPlacesTheBlock)
{
    hgeFont font("data/Font/main.fnt");
    // "A A" is 34 wide: in 30 every word gets its own line.
    font.printfb(10, 20, 30, 100, HGETEXT_LEFT | HGETEXT_BOTTOM, "A A A");
    // The spaces at the breaks draw no quad, which leaves one per word. The box ends at 20 + 100 =
    // 120, so the block starts at 120 - 3 * 24 = 48.
    std::vector<float> ys;
    for (const hgeQuad& q : engine().quads)
        ys.push_back(q.v[0].y);
    // Three lines of 24 at the bottom of the 100 high box.
    EXPECT_EQ(ys, (std::vector<float>{48, 72, 96}));

    // A word wider than the box stands alone; a line feed breaks too.
    engine().quads.clear();
    // The first word is 39 wide and runs past the 20 of the box without being split. A box height
    // of 0 cuts nothing off: all three lines are drawn.
    font.printfb(0, 0, 20, 0, HGETEXT_LEFT, "AAA A\nA");
    std::vector<std::pair<float, float>> at;
    for (const hgeQuad& q : engine().quads)
        at.emplace_back(q.v[0].x, q.v[0].y);
    EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{1, 0}, {14, 0}, {27, 0}, {1, 24}, {1, 48}}));

    // Centred and middle: the block of one 13 wide line sits in the box's middle.
    engine().quads.clear();
    font.printfb(0, 0, 100, 50, HGETEXT_CENTER | HGETEXT_MIDDLE, "A");
    ASSERT_EQ(engine().quads.size(), 1u);
    EXPECT_FLOAT_EQ(engine().quads[0].v[0].x, 50 - 6.5f + 1);
    // The block is as high as the font's line, 24, not as the glyph, 20: (50 - 24) / 2 = 13.
    EXPECT_FLOAT_EQ(engine().quads[0].v[0].y, 13.0f);

    engine().quads.clear();
    font.printfb(0, 0, 100, 50, HGETEXT_RIGHT, "A");
    EXPECT_FLOAT_EQ(engine().quads[0].v[0].x, 100 - 13 + 1);
}

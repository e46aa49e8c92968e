/*
 * These tests drive the resource cache through handles and check what outlives them: a texture
 * goes with its last handle unless it was requested as permanent, while fonts stay for good. Image
 * and font files are written into the fixture's folder, requested by path, and then judged by
 * holder identity, reference counts, engine texture sizes and the log text. The last test needs no
 * engine, as it only parses the system font's description.
 */
#include "Framework/Core/ResourceManager.h"

#include "Framework/Core/SystemFont.h"
#include "Framework/Core/TextureLoader.h"
#include "Platform/Hge/Font.h"
#include "Common/FreshProcess.h"
#include "ResourceTestSupport.h"

namespace
{
using namespace restest;

class ResourceManagerTest : public CResourceTest
{
  protected:
    CResourceManager* Cache() { return CResourceManager::GetInstance(); }
    // Relies on the engine reporting width 0 for an id it has released. Handles give the id as an
    // unsigned long, hence the cast.
    bool Alive(unsigned long tex) { return m_hge->Texture_GetWidth(HTEXTURE(tex)) > 0; }
};
} // namespace

TEST_F(ResourceManagerTest, ATextureIsSharedFreedWithItsLastHandleAndLoadedAgain)
{
    WritePng(Path("pic.png"), 3, 2, Solid(0xFF112233));
    const std::string name = Path("pic.png");

    unsigned long first = 0;
    {
        TextureHandle a = Cache()->GetTexture(name);
        TextureHandle b = Cache()->GetTexture(name);
        ASSERT_FALSE(a.IsEmpty());
        EXPECT_EQ(a.GetHolder(), b.GetHolder());
        // Two handles make exactly 2, so the cache's own entry does not count as a reference; if
        // it did, the texture could never be freed by its handles.
        EXPECT_EQ(a.GetHolder()->GetRefCount(), 2);
        // The bare number holds no reference, so it can be probed after the handles are gone
        // without keeping the texture alive.
        first = a.Get();
        a.Reset();
        EXPECT_TRUE(Alive(first)) << "one handle is left";
    }
    EXPECT_FALSE(Alive(first)) << "the last handle frees the texture";

    TextureHandle again = Cache()->GetTexture(name);
    ASSERT_FALSE(again.IsEmpty());
    EXPECT_NE(again.Get(), first) << "a new load";
    EXPECT_EQ(m_hge->Texture_GetWidth(HTEXTURE(again.Get())), 3);
}

TEST_F(ResourceManagerTest, KeepForeverOutlivesEveryHandle)
{
    WritePng(Path("kept.png"), 2, 2, Solid(0xFFFFFFFF));
    unsigned long tex = 0;
    {
        // The second argument asks for permanence. The handle dies at the closing brace, so from
        // there on only the cache keeps the texture.
        TextureHandle h = Cache()->GetTexture(Path("kept.png"), true);
        tex = h.Get();
    }
    EXPECT_TRUE(Alive(tex));
    // Asked for without the flag, the same id must come back, which shows that the entry was
    // reused and not loaded anew.
    EXPECT_EQ(Cache()->GetTexture(Path("kept.png")).Get(), tex);
}

TEST_F(ResourceManagerTest, NamesAreCachedAsRequestedAndCaseSensitively)
{
    WriteJpg(Path("B.rgb.jpg"), 4, 4, Solid(0xFF808080));
    // WriteJpg drops the alpha byte, so this image is plain black; used as the alpha half, black
    // means alpha 0. The colour half has no alpha channel, so the 0 checked below can only come
    // from this file.
    WriteJpg(Path("B.alpha.jpg"), 4, 4, Solid(0xFF000000));

    TextureHandle a = Cache()->GetTexture(Path("B.png"));
    TextureHandle b = Cache()->GetTexture(Path("B.png"));
    TextureHandle c = Cache()->GetTexture(Path("b.PNG")); // resolves to the same file: a second entry
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_FALSE(c.IsEmpty());
    EXPECT_EQ(a.GetHolder(), b.GetHolder());
    EXPECT_NE(a.GetHolder(), c.GetHolder());
    EXPECT_EQ(GETA(PixelAt(HTEXTURE(a.Get()), 0, 0)), 0u) << "the merged split image";
}

TEST_F(ResourceManagerTest, AnUnresolvableNameIsLoggedAndRethrown)
{
    const std::string name = Path("nothing.png");
    for (int attempt = 0; attempt < 2; ++attempt) // nothing is cached: the second call fails the same way
    {
        EXPECT_THROW(Cache()->GetTexture(name), CTextureNameError);
    }
    const std::string log = Log();
    // Log() returns the raw file, so the pattern spells out CR LF here; LogHas would convert a
    // bare line feed itself.
    EXPECT_NE(log.find("Info:</FONT>\r\n\t\t</STRONG></FONT>Texture not found (1):" + name),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("TextureLoad: Specified wrong texture file name"), std::string::npos);
    // Message (2) belongs to a file that was found but could not be loaded, as in the next test.
    // Its absence shows that the failure came from resolving the name.
    EXPECT_EQ(log.find("Texture not found (2):"), std::string::npos);
}

TEST_F(ResourceManagerTest, AnUnreadableFileGivesAnEmptyHandleAndIsTriedAgain)
{
    const std::string name = Path("broken.png");
    // The file exists, so the name resolves and nothing is thrown; only decoding fails, which
    // yields an empty handle.
    WriteBytes(name, "garbage");
    TextureHandle empty = Cache()->GetTexture(name);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(LogHas("Info:</FONT>\n\t\t</STRONG></FONT>Texture not found (2):" + name));

    // Overwrites the same path while the empty handle is still held. Width 5 then proves that the
    // failure was not cached.
    WritePng(name, 5, 1, Solid(0xFF000000));
    TextureHandle loaded = Cache()->GetTexture(name);
    ASSERT_FALSE(loaded.IsEmpty());
    EXPECT_EQ(m_hge->Texture_GetWidth(HTEXTURE(loaded.Get())), 5);
}

TEST_F(ResourceManagerTest, TheSystemFontNeedsNoDataFileAndStaysLoaded)
{
    // The font is built once per process, on the engine of its first use: an
    // earlier test's engine (and its textures) may be gone.
    RunInFreshProcess(
        [this]
        {
            FontHandle font = Cache()->GetFont("SystemFont");
            ASSERT_FALSE(font.IsEmpty());
            hgeFont* f = font.Get();
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->IsLoaded());
            EXPECT_FLOAT_EQ(f->GetHeight(), 32.0f);
            // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
            // would never end.
            for (int code = 32; code < 256; ++code)
                EXPECT_TRUE(f->HasGlyph(static_cast<unsigned char>(code))) << code;
            EXPECT_GT(f->GetStringWidth("Hello"), f->GetStringWidth("Hi"));

            const HTEXTURE tex = f->GetTexture();
            ASSERT_NE(tex, 0u);
            EXPECT_EQ(m_hge->Texture_GetWidth(tex), kSystemFontTextureSize);
            EXPECT_EQ(m_hge->Texture_GetHeight(tex), kSystemFontTextureSize);
            int covered = 0, strays = 0;
            for (DWORD pixel : Pixels(tex))
            {
                covered += GETA(pixel) > 0;
                // White everywhere, coverage in four levels of alpha.
                const DWORD a = GETA(pixel);
                // Valid alphas are multiples of 85, a third of 255. Colour is checked even where
                // alpha is 0, so a transparent black pixel counts as a stray.
                strays += (pixel & 0xFFFFFF) != 0xFFFFFF || (a != 0 && a != 85 && a != 170 && a != 255);
            }
            EXPECT_GT(covered, 5000) << "glyph shapes are drawn";
            EXPECT_EQ(strays, 0);

            // Kept as a raw pointer across Reset, which drops the only handle; the comparisons
            // below hold only if the manager still owns the font.
            CValueHolder<hgeFont*>* holder = font.GetHolder();
            font.Reset();
            FontHandle again = Cache()->GetFont("SystemFont");
            EXPECT_EQ(again.GetHolder(), holder);
            EXPECT_EQ(again.Get(), f);
            EXPECT_EQ(m_hge->Texture_GetWidth(tex), kSystemFontTextureSize);
        },
        [this] { TearDown(); });
}

TEST_F(ResourceManagerTest, FontsAreReadOnceAndNeverFreed)
{
    WritePng(Path("tiny.png"), 8, 8, Solid(0xFFFFFFFF));
    // After the character come x, y, width, height and the spacing before and after it: a 4 by 8
    // cell at the top left corner of the 8 by 8 bitmap.
    WriteBytes(Path("tiny.fnt"), "[HGEFONT]\nBitmap=tiny.png\nChar=\"A\",0,0,4,8,0,1\n");

    hgeFont* font = nullptr;
    {
        FontHandle h = Cache()->GetFont(Path("tiny.fnt"));
        font = h.Get();
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsLoaded());
        EXPECT_TRUE(font->HasGlyph('A'));
        EXPECT_NE(font->GetTexture(), 0u);
    }
    FontHandle again = Cache()->GetFont(Path("tiny.fnt"));
    EXPECT_EQ(again.Get(), font);
    EXPECT_EQ(again.GetHolder()->GetRefCount(), 1) << "counts up from 0 again";
    // Reaches the texture through the font, so it shows that the bitmap survived the first handle
    // as well as the font object.
    EXPECT_NE(m_hge->Texture_GetWidth(font->GetTexture()), 0);

    FontHandle missing = Cache()->GetFont(Path("missing.fnt"));
    ASSERT_NE(missing.Get(), nullptr) << "an empty font object";
    EXPECT_FALSE(missing.Get()->IsLoaded());
    // A failed font load is cached, unlike a failed texture load: the second request returns the
    // same unloaded object.
    EXPECT_EQ(Cache()->GetFont(Path("missing.fnt")).Get(), missing.Get());
}

TEST(SystemFontTest, DescribesEveryCodeInOneLineOfCellsInsideTheTexture)
{
    const std::string description = GetSystemFontDescription();
    ASSERT_EQ(description.compare(0, 9, "[HGEFONT]"), 0);
    int count = 0;
    size_t pos = 0;
    while ((pos = description.find("Char=", pos)) != std::string::npos)
    {
        unsigned code = 0;
        int x = 0, y = 0, w = 0, h = 0, pre = 0, post = 0;
        ASSERT_EQ(std::sscanf(description.c_str() + pos, "Char=%2X,%d,%d,%d,%d,%d,%d", &code, &x, &y, &w, &h,
                              &pre, &post),
                  7);
        // Ties each entry to its position, so a gap, a duplicate or a swapped pair of codes fails
        // here even if the total is right.
        EXPECT_EQ(code, unsigned(kSystemFontFirstCode + count));
        EXPECT_EQ(h, kSystemFontHeight);
        EXPECT_GT(w, 0);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, kSystemFontTextureSize);
        EXPECT_LE(y + h, kSystemFontTextureSize);
        ++count;
        // Moves past the start of this match; without it find would return the same position
        // forever.
        ++pos;
    }
    EXPECT_EQ(count, kSystemFontCodeCount);
}

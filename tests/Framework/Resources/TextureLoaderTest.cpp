/*
 * Runs TextureLoad, ResolveTextureFile and MergeAlphaTexture on image files and textures that the
 * tests make themselves. A name that exists is loaded as it stands; a missing one is resolved by
 * trying other extensions, and a resolved "rgb.jpg" gets its alpha from a second image. Results
 * are judged by the reported path, by the image width, which identifies the file, and by the
 * pixels. A name that leads to no file must log a row and throw. Handles gathered in m_loaded are
 * freed in TearDown.
 */
#include "Framework/Core/TextureLoader.h"

#include "ResourceTestSupport.h"

namespace
{
using namespace restest;

class TextureLoaderTest : public CResourceTest
{
  protected:
    // Frees every texture a test loaded.
    void TearDown() override
    {
        // The frees come before the base TearDown because they still need m_hge, which this class
        // neither creates nor releases.
        for (HTEXTURE tex : m_loaded)
            m_hge->Texture_Free(tex);
        CResourceTest::TearDown();
    }

    // Stands in for TextureLoad and records the handle for TearDown. If TextureLoad throws, the
    // exception passes through to the test and nothing is recorded.
    STextureLoadResult Load(const std::string& name, const std::string& alphaPath = std::string())
    {
        STextureLoadResult result = TextureLoad(name, alphaPath);
        if (result.texture)
            m_loaded.push_back(result.texture);
        return result;
    }

    // For textures taken directly from m_hge. The handle is returned so that the call can be
    // nested, as in Pixels(Keep(...)); a 0 passes through without being recorded.
    HTEXTURE Keep(HTEXTURE tex)
    {
        if (tex)
            m_loaded.push_back(tex);
        return tex;
    }

    // One writer per extension; the image's width tells which file was loaded.
    void WriteImage(const std::string& path, const std::string& extension, int width)
    {
        const PixelFunction fill = Solid(0xFF808080);
        // "rgb.jpg" and "jpeg" get JPEG data and "dib" gets BMP data. An extension not listed here
        // writes no file.
        if (extension == "png")
            WritePng(path, width, 2, fill);
        else if (extension == "jpg" || extension == "rgb.jpg" || extension == "jpeg")
            WriteJpg(path, width, 2, fill);
        else if (extension == "dds")
            WriteDds(path, width, 2, fill);
        else if (extension == "bmp" || extension == "dib")
            WriteBmp(path, width, 2, fill);
        else if (extension == "tga")
            WriteTga(path, width, 2, fill);
    }

    // Non-zero handles waiting to be freed. A test must not free one of these itself, or TearDown
    // would free it a second time.
    std::vector<HTEXTURE> m_loaded;
};

// The order matters. The last entry that is present is the file expected to win, and position plus
// one is the width given to its image: "png" 1, "dds" 4, "tga" 8.
const char* const kAllExtensions[] = {"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"};
} // namespace

TEST_F(TextureLoaderTest, AMissingNameResolvesToTheLastExtensionFound)
{
    // The requested file is absent in each row, so the loader has to search. An empty requested
    // means a name with no dot at all.
    const struct
    {
        std::vector<std::string> present;
        const char* requested; // extension of the missing name
        const char* expected;
    } cases[] = {
        {{"png", "dds"}, "jpg", "dds"},
        {{"png", "tga"}, "png2", "tga"},
        {{"jpg", "jpeg"}, "", "jpeg"},
        {{"bmp", "dib"}, "tga", "dib"},
        {{"png"}, "PNG8", "png"},
        {{"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"}, "gif", "tga"},
    };
    int folder = 0;
    for (const auto& c : cases)
    {
        // Each row gets its own folder; otherwise a B file left by one row could be found by the
        // next.
        const std::string dir = Path("case" + std::to_string(folder++));
        std::filesystem::create_directory(dir);
        std::string expectedPath;
        for (const std::string& extension : c.present)
        {
            // Counts the entries before this extension: "dds" has "png", "jpg" and "rgb.jpg" ahead
            // of it, so its width is 4.
            int width = 1;
            for (const char* e : kAllExtensions)
                if (extension != e)
                    ++width;
                else
                    break;
            WriteImage(dir + "/B." + extension, extension, width);
            if (extension == c.expected)
                expectedPath = dir + "/B." + extension;
        }
        const std::string name = dir + "/B" + (*c.requested ? std::string(".") + c.requested : "");
        const STextureLoadResult result = Load(name);
        // The path shows what the loader reports; the width below shows which image it really
        // read.
        EXPECT_EQ(result.path, expectedPath) << name;
        ASSERT_NE(result.texture, 0u) << name;
        int expectedWidth = 1;
        for (const char* e : kAllExtensions)
            if (std::string(c.expected) != e)
                ++expectedWidth;
            else
                break;
        EXPECT_EQ(m_hge->Texture_GetWidth(result.texture), expectedWidth) << name;
    }
}

TEST_F(TextureLoaderTest, AnExistingNameIsLoadedAsNamedAndFoldersNeverCount)
{
    // B.tga comes later in the search order, so it would win with width 8 if an existing name were
    // searched for as well. Width 1 shows that B.png was taken directly.
    WriteImage(Path("B.png"), "png", 1);
    WriteImage(Path("B.tga"), "tga", 8);
    // "tga" is last in the search order, so this folder would be chosen over C.png if folders
    // counted as files.
    std::filesystem::create_directory(Path("C.tga"));
    WriteImage(Path("C.png"), "png", 3);

    const STextureLoadResult named = Load(Path("B.png"));
    EXPECT_EQ(named.path, Path("B.png"));
    EXPECT_EQ(m_hge->Texture_GetWidth(named.texture), 1);

    const STextureLoadResult resolved = Load(Path("C.bmp"));
    EXPECT_EQ(resolved.path, Path("C.png"));
    EXPECT_EQ(m_hge->Texture_GetWidth(resolved.texture), 3);

    // Data names use either separator and any letter case.
    const STextureLoadResult backslashed = Load(m_dir + "\\c.BMP");
    // The path keeps the request's lower-case "c", although the file on disk is "C.png", and the
    // backslash has become a slash. Width 3 shows that the right image was still read.
    EXPECT_EQ(backslashed.path, m_dir + "/c.png");
    EXPECT_EQ(m_hge->Texture_GetWidth(backslashed.texture), 3);

    // Asked directly, the resolver reports a miss through found; the exception is tested through
    // Load instead.
    const SResolvedTextureFile none = ResolveTextureFile(m_dir, "Nothing");
    EXPECT_FALSE(none.found);
}

TEST_F(TextureLoaderTest, ANameThatResolvesToNoFileIsLoggedAndThrows)
{
    // Gives the "Bare.jpg" row a namesake under another extension, which a name without a folder
    // must not pick up.
    WriteImage(Path("Bare.png"), "png", 1);
    // The last three strings are the parts that the log row must show for the name. For a name
    // ending in a slash, extension and base name are empty and the directory loses that slash.
    const struct
    {
        std::string name, extension, baseName, directory;
    } cases[] = {
        {Path("Missing.png"), "png", "Missing", m_dir}, // nothing under any extension
        {"Bare.jpg", "jpg", "Bare", ""},                // no folder: never resolved
        {m_dir + "/", "", "", m_dir},                   // no base name
    };
    for (const auto& c : cases)
    {
        // The flag is needed because a Load that returned normally would skip the catch block and
        // its check.
        bool thrown = false;
        try
        {
            Load(c.name);
        }
        catch (const std::runtime_error& e)
        {
            thrown = true;
            EXPECT_STREQ(e.what(), "Specified wrong texture file name");
        }
        EXPECT_TRUE(thrown) << c.name;
        const std::string row =
            "Error:</FONT>\n\t\t</STRONG></FONT>TextureLoad: Specified wrong texture file name \"" + c.name +
            "\" \nfileExists: false\nfileExt:\t \"" + c.extension + "\"\nfileName:\t \"" + c.baseName +
            "\"\nfilePath:\t \"" + c.directory + "\"\n";
        EXPECT_TRUE(LogHas(row)) << c.name << "\n" << Log();
    }
}

TEST_F(TextureLoaderTest, OutsideTextInTheErrorRowIsEscaped)
{
    const std::string name = Path("<b>x&y.png");
    EXPECT_THROW(Load(name), CTextureNameError);
    // Finding no raw text would also hold for an empty log, so the next line asks for the escaped
    // form as well.
    EXPECT_EQ(Log().find("<b>x&y"), std::string::npos);
    EXPECT_TRUE(LogHas("&lt;b&gt;x&amp;y"));
}

TEST_F(TextureLoaderTest, ASplitColourImageTakesItsAlphaFromTheRedChannel)
{
    // Colour: a gradient; alpha: red varies, green and blue are noise that must not count.
    WriteJpg(Path("B.rgb.jpg"), 16, 16, [](int x, int y) { return ARGB(255, x * 16, y * 16, 128); });
    // Red runs from 0 to (15 + 15) * 8 = 240 and so fits in a byte without wrapping.
    WriteJpg(Path("B.alpha.jpg"), 16, 16,
             [](int x, int y) { return ARGB(255, (x + y) * 8, 255 - y * 16, x * 16); });

    // B.png does not exist, so the name resolves to B.rgb.jpg, and B.alpha.jpg beside it supplies
    // the alpha. The reported path names both, the second in brackets.
    const STextureLoadResult merged = Load(Path("B.png"));
    ASSERT_NE(merged.texture, 0u);
    EXPECT_EQ(merged.path, Path("B.rgb.jpg") + " (" + Path("B.alpha.jpg") + ")");

    // The same decoder gives the reference pixels.
    const std::vector<DWORD> colour = Pixels(Keep(m_hge->Texture_Load(Path("B.rgb.jpg").c_str())));
    const std::vector<DWORD> alpha = Pixels(Keep(m_hge->Texture_Load(Path("B.alpha.jpg").c_str())));
    const std::vector<DWORD> result = Pixels(merged.texture);
    // 16 x 16 pixels. The three size checks also protect the indexing in the loop.
    ASSERT_EQ(result.size(), 256u);
    ASSERT_EQ(colour.size(), 256u);
    ASSERT_EQ(alpha.size(), 256u);
    // If the alpha image decoded to one flat value, the loop's comparisons could all pass without
    // showing much; this demands at least two different alphas.
    bool alphaVaries = false;
    for (size_t i = 0; i < result.size(); ++i)
    {
        EXPECT_EQ(result[i] & 0x00FFFFFF, colour[i] & 0x00FFFFFF) << i;
        EXPECT_EQ(GETA(result[i]), GETR(alpha[i])) << i;
        alphaVaries = alphaVaries || GETA(result[i]) != GETA(result[0]);
    }
    EXPECT_TRUE(alphaVaries);
}

TEST_F(TextureLoaderTest, OnlyAResolvedSplitImageIsMerged)
{
    WriteJpg(Path("B.rgb.jpg"), 4, 4, Solid(0xFF204060));
    // Black has red 0, so a merge with this image would make the picture fully transparent. An
    // alpha of 255 below therefore means that no merge took place.
    WriteJpg(Path("B.alpha.jpg"), 4, 4, Solid(0xFF000000));
    WriteJpg(Path("C.rgb.jpg"), 4, 4, Solid(0xFF204060)); // no alpha image
    WriteJpg(Path("D.rgb.jpg"), 4, 4, Solid(0xFF204060));
    WriteJpg(Path("other.jpg"), 2, 2, Solid(0xFF404040)); // red 0x40

    const STextureLoadResult direct = Load(Path("B.rgb.jpg")); // extension "jpg"
    EXPECT_EQ(direct.path, Path("B.rgb.jpg"));
    EXPECT_EQ(GETA(PixelAt(direct.texture, 1, 1)), 255u);

    const STextureLoadResult noAlpha = Load(Path("C.png"));
    EXPECT_EQ(noAlpha.path, Path("C.rgb.jpg"));
    ASSERT_NE(noAlpha.texture, 0u);
    EXPECT_EQ(GETA(PixelAt(noAlpha.texture, 1, 1)), 255u);

    // D has no alpha image of its own; the second argument supplies one from another name.
    const STextureLoadResult given = Load(Path("D"), Path("other.jpg"));
    EXPECT_EQ(given.path, Path("D.rgb.jpg") + " (" + Path("other.jpg") + ")");
    // The 2 x 2 alpha image is stretched over 4 x 4 pixels, and its red is 0x40 throughout. The
    // margin of 2 allows for JPEG loss.
    EXPECT_NEAR(int(GETA(PixelAt(given.texture, 3, 3))), 0x40, 2);
}

TEST_F(TextureLoaderTest, UnreadableSplitImagesNeitherCrashNorChangeTheColour)
{
    WriteJpg(Path("B.rgb.jpg"), 4, 4, Solid(0xFF204060));
    // The file exists and is therefore picked as the alpha image, but cannot be decoded. The
    // colour texture must still be returned, opaque.
    WriteBytes(Path("B.alpha.jpg"), "not an image");
    WriteBytes(Path("C.rgb.jpg"), "not an image either");
    WriteJpg(Path("C.alpha.jpg"), 4, 4, Solid(0xFF000000));

    const STextureLoadResult badAlpha = Load(Path("B.png"));
    ASSERT_NE(badAlpha.texture, 0u);
    for (DWORD pixel : Pixels(badAlpha.texture))
        EXPECT_EQ(GETA(pixel), 255u);

    const STextureLoadResult badColour = Load(Path("C.png"));
    // An unreadable colour image gives a 0 texture and no exception, unlike a name that leads to
    // no file. The path still names both images.
    EXPECT_EQ(badColour.texture, 0u);
    EXPECT_EQ(badColour.path, Path("C.rgb.jpg") + " (" + Path("C.alpha.jpg") + ")");
}

TEST_F(TextureLoaderTest, MergeResamplesTheAlphaImageByNearestNeighbour)
{
    // Covers alpha images smaller and larger than the colour image, and sides that do not divide
    // evenly.
    const struct
    {
        int w, h, aw, ah;
    } sizes[] = {
        {256, 256, 128, 128}, // every alpha pixel covers a 2 x 2 block
        {3, 3, 2, 2},
        {2, 5, 4, 3},
        {7, 1, 1, 9},
    };
    for (const auto& s : sizes)
    {
        const HTEXTURE colour = Keep(m_hge->Texture_Create(s.w, s.h));
        const HTEXTURE alpha = Keep(m_hge->Texture_Create(s.aw, s.ah));
        DWORD* c = m_hge->Texture_Lock(colour, false);
        ASSERT_NE(c, nullptr);
        // The odd multiplier gives each index its own low 24 bits, and unsigned overflow simply
        // wraps. The starting alpha 0x11 has to be replaced by the merge.
        for (int i = 0; i < s.w * s.h; ++i)
            c[i] = 0x11000000u | DWORD(i * 2654435761u & 0x00FFFFFF);
        m_hge->Texture_Unlock(colour);
        DWORD* a = m_hge->Texture_Lock(alpha, false);
        ASSERT_NE(a, nullptr);
        // Red carries the texel's index modulo 256, so the resulting alpha tells which texel was
        // read. Green and blue are constants that would show up if they were used.
        for (int i = 0; i < s.aw * s.ah; ++i)
            a[i] = ARGB(7, i & 0xFF, 0xAA, 0x55); // only red may count
        m_hge->Texture_Unlock(alpha);
        const std::vector<DWORD> before = Pixels(colour);

        ASSERT_TRUE(MergeAlphaTexture(colour, alpha));
        const std::vector<DWORD> after = Pixels(colour);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
            {
                // Integer division picks the source texel: from 2 to 3 columns, x = 0, 1, 2 read
                // columns 0, 0, 1.
                const int ax = x * s.aw / s.w;
                const int ay = y * s.ah / s.h;
                const size_t i = size_t(y) * s.w + x;
                EXPECT_EQ(after[i] & 0x00FFFFFF, before[i] & 0x00FFFFFF);
                // An assert, so that a wrong merge stops at the first bad pixel and does not
                // report up to 65536 of them.
                ASSERT_EQ(GETA(after[i]), DWORD((ay * s.aw + ax) & 0xFF))
                    << s.w << "x" << s.h << " <- " << s.aw << "x" << s.ah << " at " << x << "," << y;
            }
    }
}

TEST_F(TextureLoaderTest, MergeWithAMissingOrLockedTextureChangesNothing)
{
    const HTEXTURE colour = Keep(m_hge->Texture_Create(2, 2));
    const HTEXTURE alpha = Keep(m_hge->Texture_Create(2, 2));
    const std::vector<DWORD> before = Pixels(colour);

    EXPECT_FALSE(MergeAlphaTexture(colour, 0));
    EXPECT_FALSE(MergeAlphaTexture(0, alpha));
    // The lock is held across the next call so that the merge cannot get at the alpha pixels.
    ASSERT_NE(m_hge->Texture_Lock(alpha, true), nullptr);
    EXPECT_FALSE(MergeAlphaTexture(colour, alpha)); // the alpha texture is busy
    m_hge->Texture_Unlock(alpha);
    EXPECT_EQ(Pixels(colour), before);
    // A merge that fails on the alpha texture must also give back any lock it took on the colour
    // texture; a new lock would otherwise fail.
    EXPECT_NE(m_hge->Texture_Lock(colour, false), nullptr) << "the colour texture was left locked";
    m_hge->Texture_Unlock(colour);
}

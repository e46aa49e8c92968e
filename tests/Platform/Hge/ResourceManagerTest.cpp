/*
 * Runs hgeResourceManager on script text served by a fake engine, then checks both the objects it
 * returns and what the engine recorded: texture loads, log lines and live textures. The fixture
 * registers a shared script with its images and files before each test, and some tests add a
 * script of their own. A file has to be registered before the manager that reads it is built.
 * Loading is lazy, so load counts only mean something after the request or Precache that should
 * have caused them, and their order within a test matters.
 */
#include <string>

#include "FakeEngine.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Hge/Font.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"
#include "Platform/Hge/StringTable.h"

namespace
{
// The load counts and group tests depend on these entries, so a changed group or texture shifts
// their numbers. Group 1 touches two images, gui and the font's bitmap. Group 3 holds only the
// texture `broken` and a sprite on it. Map leaves out some semicolons on purpose, because a line
// end also finishes a value.
const char kScript[] =
    "; Resources for the tests\n"
    "Texture gui { filename = data\\Texture\\gui.png; resgroup = 1 }\n"
    "Texture level { filename = data/Texture/level.png; resgroup = 2 }\n"
    "Texture broken { filename = data/Texture/missing.png; resgroup = 3 }\n"
    "\n"
    "Sprite Cursor { texture = gui; rect = 0,0,32,32; hotspot = 1,1; blendmode = 2; resgroup = 1 }\n"
    "Sprite Glow { texture = gui; rect = 32,0,32,32; blendmode = COLORMUL,ALPHAADD,NOZWRITE; color = "
    "0x80FF0000 }\n"
    "Sprite Add { texture = gui; rect = 0,0,1,1; blendmode = BLEND_COLORADD,ALPHABLEND; resgroup = 1 }\n"
    "Sprite Whole { texture = data/Texture/free.png; resgroup = 2 }\n"
    "Sprite Map {\n"
    "  texture = level;\n"
    "; a comment line inside a block\n"
    "  rect = 0, 0, 64, 64\n"
    "  shininess = 3\n"
    "  hotspot = one,two\n"
    "  resgroup = 2\n"
    "}\n"
    "Animation CursorDefault { texture = gui; rect = 0,32,32,32; frames = 8; fps = 12; mode = 4; hotspot = "
    "1,1;"
    " resgroup = 1 }\n"
    "Animation Bounce { texture = gui; rect = 0,0,16,16; frames = 3; fps = 5; mode = PINGPONG,LOOP }\n"
    "Font Main { filename = data/Font/main.fnt; tracking = -3; resgroup = 1 }\n"
    "Particle Hint { filename = data/ParticleSystem/HintNew.psi; sprite = Cursor; resgroup = 1 }\n"
    "StringTable Texts { filename = data/text/English.txt; resgroup = 1 }\n"
    "Music Theme { filename = theme.ogg }\n"
    "Sprite Broken { texture = broken; rect = 0,0,8,8; resgroup = 3 }\n";

class ResourceManagerTest : public HgeTest
{
  protected:
    void SetUp() override
    {
        HgeTest::SetUp();
        engine().AddFile("data/Resource/main.res", kScript);
        // Spelled with backslashes as in the script. Loads compares whole strings, so the counts
        // for gui also show that the name reaches the engine unchanged.
        engine().AddImage("data\\Texture\\gui.png", 256, 128);
        // The script's data/Texture/missing.png gets no image here, and that is what makes group 3
        // fail.
        engine().AddImage("data/Texture/level.png", 512, 512);
        engine().AddImage("data/Texture/free.png", 40, 30);
        engine().AddImage("data/Font/main.png", 64, 64);
        // The bitmap is named without a directory but is loaded as data/Font/main.png, so it is
        // looked up beside the font description.
        engine().AddFile("data/Font/main.fnt", "[HGEFONT]\nBitmap=main.png\nChar=\"A\",0,0,10,20,0,0\n");
        // The count-and-character constructor keeps all 128 zero bytes, where a literal would end
        // at the first one.
        engine().AddFile("data/ParticleSystem/HintNew.psi", std::string(128, '\0'));
        engine().AddFile("data/text/English.txt", "HELLO=\"Hello\"\n");
    }
    // Counts load attempts, not successes: a file without an image still counts once when the
    // engine is asked for it. The match is exact, so slashes and case must be as the script has
    // them.
    int Loads(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : FakeEngine::Get().textureLoads)
            n += s == name;
        return n;
    }
};
} // namespace

TEST_F(ResourceManagerTest, SpritesFromBlocksWithTheirKeys)
{
    hgeResourceManager rm("data/Resource/main.res");
    EXPECT_TRUE(engine().textureLoads.empty()) << "nothing loads before use";

    hgeSprite* cursor = rm.GetSprite("Cursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetTexture(), rm.GetTexture("gui"));
    EXPECT_EQ(cursor->GetWidth(), 32.0f);
    // Corner 2 is the bottom right, so its tx is the right edge of the rect: 32 of 256 pixels, or
    // 0.125.
    EXPECT_FLOAT_EQ(cursor->GetQuad().v[2].tx, 32.0f / 256.0f);
    float hx, hy;
    cursor->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 1.0f);
    // A blend mode may be given as a plain number as well as by the names tried below.
    EXPECT_EQ(cursor->GetBlendMode(), 2);

    // Names are accepted with and without the BLEND_ prefix and are combined with OR. NOZWRITE in
    // Glow adds no bit to the expected value.
    const struct
    {
        const char* name;
        int blend;
    } blends[] = {{"Glow", BLEND_COLORMUL | BLEND_ALPHAADD}, {"Add", BLEND_COLORADD | BLEND_ALPHABLEND}};
    for (const auto& b : blends)
    {
        hgeSprite* s = rm.GetSprite(b.name);
        ASSERT_NE(s, nullptr) << b.name;
        EXPECT_EQ(s->GetBlendMode(), b.blend) << b.name;
    }
    // Reading the last corner shows that the colour key reaches beyond the first vertex.
    EXPECT_EQ(rm.GetSprite("Glow")->GetColor(3), 0x80FF0000u);

    // A texture key naming a file; no rect: the whole texture.
    hgeSprite* whole = rm.GetSprite("Whole");
    ASSERT_NE(whole, nullptr);
    // No texture is declared under that name, so it is taken as a file, and the size is the 40 by
    // 30 registered in SetUp.
    EXPECT_EQ(whole->GetWidth(), 40.0f);
    EXPECT_EQ(whole->GetHeight(), 30.0f);

    // Multi-line block: comment lines, ';' after a value, bad and unknown keys.
    hgeSprite* map = rm.GetSprite("Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWidth(), 64.0f);
    EXPECT_EQ(map->GetTexture(), rm.GetTexture("level"));
    // hx still holds 1 from Cursor, so the 0 read next is really Map's value: a hot spot that is
    // not numeric leaves the default in place.
    map->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 0.0f);
    EXPECT_TRUE(engine().Logged("shininess"));
    EXPECT_TRUE(engine().Logged("hotspot = one,two"));
    // A block of a type the manager does not handle is reported by type and name, and the entries
    // after it are still read.
    EXPECT_TRUE(engine().Logged("Music Theme"));
    EXPECT_EQ(Loads("data\\Texture\\gui.png"), 1) << "one texture for every sprite on it";
}

// Pointer equality together with the kept colour shows that the manager hands out its own object
// and not a copy, so a change made by one caller is seen by the next.
TEST_F(ResourceManagerTest, SameNameSameObjectUndeclaredNullCaseSensitive)
{
    hgeResourceManager rm("data/Resource/main.res");
    hgeSprite* cursor = rm.GetSprite("Cursor");
    cursor->SetColor(0xFF00FF00); // shared: recoloured in place
    EXPECT_EQ(rm.GetSprite("Cursor"), cursor);
    EXPECT_EQ(rm.GetSprite("Cursor")->GetColor(), 0xFF00FF00u);
    EXPECT_EQ(rm.GetSprite("cursor"), nullptr);
    EXPECT_EQ(rm.GetSprite("Nothing"), nullptr);
    EXPECT_EQ(rm.GetSprite(nullptr), nullptr);
    EXPECT_EQ(rm.GetAnimation("Cursor"), nullptr) << "types have their own names";
    EXPECT_EQ(rm.GetFont("Nothing"), nullptr);
    // One object per name: found, and the same one every time.
    hgeAnimation* animation = rm.GetAnimation("CursorDefault");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(rm.GetAnimation("CursorDefault"), animation);
    hgeFont* font = rm.GetFont("Main");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(rm.GetFont("Main"), font);
}

TEST_F(ResourceManagerTest, AnimationsFontsParticlesAndTables)
{
    hgeResourceManager rm("data/Resource/main.res");
    hgeAnimation* anim = rm.GetAnimation("CursorDefault");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetFrames(), 8);
    EXPECT_EQ(anim->GetSpeed(), 12.0f);
    // The script gives this mode as the number 4, while Bounce below uses a list of names; both
    // forms must end in the same flags.
    EXPECT_EQ(anim->GetMode(), HGEANIM_LOOP);
    float x, y, w, h;
    anim->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(y, 32.0f);
    EXPECT_EQ(rm.GetAnimation("Bounce")->GetMode(), HGEANIM_PINGPONG | HGEANIM_LOOP);

    hgeFont* font = rm.GetFont("Main");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_EQ(font->GetTracking(), -3.0f);
    // Each A is 10 wide and tracking is -3, applied after the last glyph too: 2 * (10 - 3) = 14.
    // Tracking only between glyphs would give 17.
    EXPECT_FLOAT_EQ(font->GetStringWidth("AA"), 14.0f);

    hgeParticleSystem* ps = rm.GetParticleSystem("Hint");
    ASSERT_NE(ps, nullptr);
    // The sprite key is resolved through the same manager, so the particle system points at the
    // shared Cursor and not at a sprite of its own.
    EXPECT_EQ(ps->info.sprite, rm.GetSprite("Cursor"));

    hgeStringTable* table = rm.GetStringTable("Texts");
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetString("HELLO"), "Hello");
}

TEST_F(ResourceManagerTest, PrecacheLoadsAGroupAndReportsFailures)
{
    hgeResourceManager rm("data/Resource/main.res");
    EXPECT_TRUE(rm.Precache(1));
    EXPECT_EQ(Loads("data\\Texture\\gui.png"), 1);
    EXPECT_EQ(Loads("data/Texture/level.png"), 0) << "group 2 waits";
    // The bitmap has no Texture entry; it is loaded because the font that needs it belongs to
    // group 1.
    EXPECT_EQ(Loads("data/Font/main.png"), 1);

    // Both the texture and the sprite on it fail here. With the call for group 0 below, the
    // missing file is wanted several times, yet the last check allows one attempt.
    EXPECT_FALSE(rm.Precache(3));
    EXPECT_TRUE(engine().Logged("data/Texture/missing.png"));
    EXPECT_FALSE(rm.Precache(0)) << "0 is every group, the broken one included";
    EXPECT_EQ(Loads("data/Texture/level.png"), 1);
    EXPECT_EQ(Loads("data/Texture/missing.png"), 1) << "a failed load is not retried before Purge";
}

// Purge drops textures but keeps the objects, so pointers that callers hold stay good. The next
// Get of a name gives its object a live texture again and leaves state such as the current frame
// alone.
TEST_F(ResourceManagerTest, PurgeFreesPixelsAndObjectsReloadOnNextUse)
{
    hgeResourceManager rm("data/Resource/main.res");
    ASSERT_TRUE(rm.Precache(1));
    hgeSprite* cursor = rm.GetSprite("Cursor");
    hgeAnimation* anim = rm.GetAnimation("CursorDefault");
    hgeFont* font = rm.GetFont("Main");
    // Any frame other than the first will do; it has to survive the purge and the reload.
    anim->SetFrame(3);
    const int before = engine().LiveTextures();
    ASSERT_EQ(before, 2); // gui and the font's bitmap

    rm.Purge(2); // another group: nothing of group 1 goes
    EXPECT_EQ(engine().LiveTextures(), 2);
    rm.Purge(1);
    EXPECT_EQ(engine().LiveTextures(), 0);

    // This call does the reload. Until it runs no texture is live, so the checks on the cursor's
    // texture have to come after it.
    EXPECT_EQ(rm.GetSprite("Cursor"), cursor);
    EXPECT_EQ(engine().textures.count(cursor->GetTexture()), 1u) << "re-pointed at the reloaded texture";
    EXPECT_EQ(cursor->GetTexture(), rm.GetTexture("gui"));
    EXPECT_EQ(rm.GetAnimation("CursorDefault"), anim);
    EXPECT_EQ(anim->GetTexture(), cursor->GetTexture());
    EXPECT_EQ(anim->GetFrame(), 3);
    // Frame 3 starts at 3 * 32 = 96 pixels, so the texture coordinates must follow the kept frame
    // and not restart at frame 0.
    EXPECT_FLOAT_EQ(anim->GetQuad().v[0].tx, 96.0f / 256.0f);
    EXPECT_EQ(rm.GetFont("Main"), font);
    EXPECT_NE(font->GetTexture(), 0u);
    // One load from Precache and one after the purge; sprite, animation and GetTexture share the
    // second.
    EXPECT_EQ(Loads("data\\Texture\\gui.png"), 2);
    EXPECT_EQ(Loads("data/Font/main.png"), 2);
}

TEST_F(ResourceManagerTest, GetTextureByFileNameLoadsOnce)
{
    {
        // The inner block ends the manager's life before the live textures are counted below.
        hgeResourceManager rm("data/Resource/main.res");
        const HTEXTURE a = rm.GetTexture("data/Texture/free.png");
        EXPECT_NE(a, 0u);
        EXPECT_EQ(rm.GetTexture("data/Texture/free.png"), a);
        EXPECT_EQ(Loads("data/Texture/free.png"), 1);
        EXPECT_EQ(rm.GetTexture(""), 0u);
        EXPECT_EQ(rm.GetTexture(nullptr), 0u);
        EXPECT_EQ(rm.GetTexture("nowhere.png"), 0u);
        // The failure is remembered: two requests, but a single load attempt.
        EXPECT_EQ(rm.GetTexture("nowhere.png"), 0u);
        EXPECT_EQ(Loads("nowhere.png"), 1);
    }
    EXPECT_EQ(engine().LiveTextures(), 0) << "the manager frees what it loaded";
}

TEST_F(ResourceManagerTest, MalformedOrMissingScriptsKeepWhatCameBefore)
{
    engine().AddFile("bad.res", "Texture ok { filename = a.png }\n"
                                "Sprite { texture = ok }\n"
                                "} Sprite Fine { texture = ok; rect = 0,0,2,2 }\n"
                                "Texture ok { filename = other.png }\n"
                                "Sprite Open { texture = ok; rect = 0,0,1,1\n");
    engine().AddImage("a.png", 4, 4);
    hgeResourceManager rm("bad.res");
    EXPECT_NE(rm.GetSprite("Fine"), nullptr);
    EXPECT_EQ(rm.GetSprite("Open"), nullptr);
    EXPECT_TRUE(engine().Logged("line 2"));
    EXPECT_TRUE(engine().Logged("missing '}'"));
    EXPECT_TRUE(engine().Logged("duplicate"));
    EXPECT_EQ(rm.GetTexture("ok"), rm.GetSprite("Fine")->GetTexture());
    // The one load of a.png shows that the first declaration of a repeated name is the one kept.
    EXPECT_EQ(Loads("a.png"), 1);

    hgeResourceManager none("nowhere.res");
    EXPECT_TRUE(engine().Logged("nowhere.res"));
    EXPECT_EQ(none.GetSprite("Fine"), nullptr);
    // With nothing declared nothing can fail, so an empty manager reports success.
    EXPECT_TRUE(none.Precache());
}

// Numbers outside their range are logged and the defaults kept, so no later
// update or conversion meets them.
TEST_F(ResourceManagerTest, NumbersOutOfRangeAreLoggedAndTheDefaultKept)
{
    // Fine is the control: 1000 frames per second is still in range, so a tighter limit would
    // break it. The log quotes the value as written in the script, which is why the checks look
    // for 3e38 and 0xFFFFFFFF literally.
    engine().AddFile("range.res",
                     "Texture t { filename = a.png }\n"
                     "Animation Huge { texture = t; rect = 0,0,8,8; frames = 2147483647; fps = 3e38 }\n"
                     "Animation Fine { texture = t; rect = 0,0,8,8; frames = 4; fps = 1000 }\n"
                     "Sprite Far { texture = t; rect = 0,0,1e9,8; hotspot = 1e30,0 }\n"
                     "Font F { filename = data/Font/main.fnt; spacing = 0xFFFFFFFF; scale = 1e20 }\n");
    engine().AddImage("a.png", 64, 64);
    hgeResourceManager rm("range.res");
    hgeAnimation* huge = rm.GetAnimation("Huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetFrames(), 1);
    EXPECT_EQ(huge->GetSpeed(), 0.0f);
    EXPECT_TRUE(engine().Logged("Huge.frames = 2147483647"));
    EXPECT_TRUE(engine().Logged("Huge.fps = 3e38"));
    hgeAnimation* fine = rm.GetAnimation("Fine");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->GetFrames(), 4);
    EXPECT_EQ(fine->GetSpeed(), 1000.0f);
    // Far is not requested anywhere in this test, so its values have to be checked without the
    // sprite being asked for.
    EXPECT_TRUE(engine().Logged("Far.rect"));
    EXPECT_TRUE(engine().Logged("Far.hotspot"));
    hgeFont* font = rm.GetFont("F");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSpacing(), 1.0f);
    EXPECT_EQ(font->GetScale(), 1.0f);
    EXPECT_TRUE(engine().Logged("F.spacing = 0xFFFFFFFF"));
}

TEST_F(ResourceManagerTest, DocumentedExampleParsesWithoutComplaint)
{
    engine().AddFile("doc.res",
                     "; Resources of the demo game. Group 1 is precached at start.\n"
                     "Texture gui { filename = data\\Texture\\gui.png; resgroup = 1 }\n"
                     "Sprite Spark {\n"
                     "  ; a file name works as a texture too\n"
                     "  texture = data/Texture/particle.png\n"
                     "  rect = 0,0,32,32\n"
                     "  hotspot = 16,16\n"
                     "  blendmode = COLORMUL,ALPHAADD,NOZWRITE\n"
                     "}\n"
                     "Animation CursorDefault { texture = gui; rect = 0,32,32,32; frames = 8; fps = 12;"
                     " mode = FORWARD,LOOP; hotspot = 1,1; flip = true,no; color = FF808080 }\n");
    // Only the particle image is new; gui.png is already registered by SetUp.
    engine().AddImage("data/Texture/particle.png", 32, 32);
    hgeResourceManager rm("doc.res");
    EXPECT_TRUE(rm.Precache());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(engine().logs.empty()) << engine().logs.front();
    // All three blend names in Spark stand for cleared bits, so together they give 0.
    EXPECT_EQ(rm.GetSprite("Spark")->GetBlendMode(), 0);
    bool fx, fy;
    rm.GetAnimation("CursorDefault")->GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    // The script writes this colour without 0x, and it is still read as hexadecimal.
    EXPECT_EQ(rm.GetAnimation("CursorDefault")->GetColor(), 0xFF808080u);
}

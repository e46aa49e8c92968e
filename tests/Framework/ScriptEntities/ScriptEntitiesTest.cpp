// The entity classes that scripts create and drive: the polygon region's
// point test, self-registration, the animation and sprite entities' script
// operations (also without an animation or sprite), the mouse holder's
// warping, and the particle entity's firing, freezing and clipping.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

#include "Framework/Core/MousePosition.h"
#include "Framework/Core/TempFolder.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Entities/AutoRegisterEntity.h"
#include "Framework/Entities/EntityFixture.h"
#include "Framework/Entities/MouseHolder.h"
#include "Framework/Entities/ParticleSystemEntity.h"
#include "Framework/Entities/RegionEntity.h"
#include "Framework/Entities/SpriteEntity.h"
#include "Framework/Entities/SpriteExEntity.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"
#include "Platform/Input/InputState.h"
#include "Platform/Test/TestApi.h"
#include "Screens/ScreenEx.h"

namespace
{
// The engine held for the test, so its input state lives between calls.
class ScriptEntitiesTest : public EntityFixture
{
  protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        m_hge = hgeCreate(HGE_VERSION);
        // Input state is shared between tests, so it is reset both before and after each one.
        Input().Reset();
    }
    void TearDown() override
    {
        Input().Reset();
        EntityFixture::TearDown();
        // Null when the base SetUp failed before hgeCreate ran, since TearDown is called in that
        // case too.
        if (m_hge)
            m_hge->Release();
    }
    static platform::input::CInputState& Input() { return platform::test::InputState(); }

    HGE* m_hge = nullptr;
    CTempFolder m_temp;
};

// ---- region ----

void AddPoints(CRegionEntity& region, std::initializer_list<Point> points)
{
    // Feeds the points one by one through AddPoint, which closes the polygon itself; the list must
    // not repeat the first point at its end.
    for (const Point& p : points)
        region.AddPoint(p.x, p.y);
}

TEST_F(ScriptEntitiesTest, RegionKeepsItsPolygonClosedAsPointsAreAdded)
{
    // A single point is stored alone. The second adds a closing copy of the first, giving three
    // entries, and later points go in before that copy: after (5, 6), index 2 holds the new point
    // and index 3 is (1, 2) again.
    CRegionEntity region;
    region.AddPoint(1, 2);
    ASSERT_EQ(1u, region.GetPoints().size());
    region.AddPoint(3, 4);
    ASSERT_EQ(3u, region.GetPoints().size()); // P, Q, P
    EXPECT_EQ(1.0f, region.GetPoints()[2].x);
    region.AddPoint(5, 6);
    ASSERT_EQ(4u, region.GetPoints().size()); // P, Q, R, P
    EXPECT_EQ(5.0f, region.GetPoints()[2].x);
    EXPECT_EQ(2.0f, region.GetPoints()[3].y);
}

TEST_F(ScriptEntitiesTest, RegionPointTest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Five shapes, from a full polygon down to no points at all, so the cases also cover regions
    // that enclose no area.
    CRegionEntity square, triangle, line, single, none;
    AddPoints(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    AddPoints(triangle, {{0, 0}, {20, 0}, {0, 20}});
    AddPoints(line, {{0, 0}, {10, 10}});
    AddPoints(single, {{5, 5}});
    // Coordinates are cut to whole numbers before the test: 5.9 becomes 5, 10.9 becomes 10 and
    // lands on the edge, and -0.5 becomes 0. On the triangle (10, 10) lies on the slanted side,
    // where x + y is 20, and (11, 10) gives 21 and is outside. A region of one point contains
    // nothing, not even that point.
    const struct
    {
        const char* name;
        const CRegionEntity* region;
        float x, y;
        bool inside;
    } cases[] = {
        {"square centre", &square, 5, 5, true},
        {"square edge", &square, 10, 5, true},
        {"square corner", &square, 0, 10, true},
        {"square right of the edge", &square, 11, 5, false},
        {"square above", &square, 5, -1, false},
        {"truncated into the square", &square, 5.9f, 5.9f, true},
        {"truncated onto the edge", &square, 10.9f, 5, true},
        {"negative truncates towards zero", &square, -0.5f, 3, true},
        {"huge coordinate", &square, 1e30f, 5, false},
        {"not a number counts as 0", &square, nan, nan, true},
        {"triangle inside", &triangle, 5, 5, true},
        {"triangle hypotenuse", &triangle, 10, 10, true},
        {"triangle beyond the hypotenuse", &triangle, 11, 10, false},
        {"on the segment of two points", &line, 3, 3, true},
        {"on their line beyond the segment", &line, 50, 50, true},
        {"off their line", &line, 3, 4, false},
        {"one point, on it", &single, 5, 5, false},
        {"no points", &none, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, c.region->Intersect(c.x, c.y)) << c.name;

    // The entity's own transform does not move the polygon.
    square.SetXY(100, 100);
    // Moved to (100, 100) and scaled by 3, the polygon still answers in the coordinates it was
    // given, so (5, 5) stays inside and (105, 105) outside.
    square.SetScale(3);
    EXPECT_TRUE(square.Intersect(5, 5));
    EXPECT_FALSE(square.Intersect(105, 105));
}

// ---- self-registration ----

class CNoticingEntity : public CAutoRegisterEntity
{
  public:
    void OnRegistered() override { ++m_registeredCalls; }
    int m_registeredCalls = 0;
};

TEST_F(ScriptEntitiesTest, AutoRegisterEntityRegistersInItsConstructorAtItsOwnLevel)
{
    // Not deleted here: the constructor registers the entity, and from then on the manager owns
    // it.
    CNoticingEntity* entity = new CNoticingEntity();
    EXPECT_TRUE(entity->IsRegistered());
    // Registered while the base constructor ran: the override is not reached.
    EXPECT_EQ(0, entity->m_registeredCalls);
    // Registration alone does not put the entity into GetEntities(); a frame merges it first.
    Frame();
    ASSERT_EQ(1u, m_manager->GetEntities().size());
    EXPECT_EQ(entity, m_manager->GetEntities()[0]);
    EXPECT_EQ(nullptr, entity->GetScreen());

    CAutoRegisterEntity* made = CreateAutoRegisterEntity();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsRegistered());
    // The manager deletes both (the fixture checks the live count).
}

TEST_F(ScriptEntitiesTest, AutoRegisterEntityWithoutAManagerStaysWithItsCreator)
{
    TearDownManager();
    // With no manager to register with, ownership stays here, hence the unique_ptr.
    std::unique_ptr<CAutoRegisterEntity> entity(new CAutoRegisterEntity());
    EXPECT_FALSE(entity->IsRegistered());
    // The factory returns null in this case instead of an entity that would belong to nobody.
    EXPECT_EQ(nullptr, CreateAutoRegisterEntity());
}

TEST_F(ScriptEntitiesTest, SetScreenAttachesToTheScreenAndNullClearsOnlyThePointer)
{
    CScreenEx* screen = new CScreenEx("level");
    CAutoRegisterEntity* entity = new CAutoRegisterEntity();
    entity->SetScreen(screen);
    EXPECT_EQ(screen, entity->GetScreen());
    EXPECT_EQ(static_cast<CEntity*>(screen), entity->GetParent());
    // Clears what GetScreen returns but does not detach: the screen stays the parent, and would
    // still pass on its transform.
    entity->SetScreen(nullptr);
    EXPECT_EQ(nullptr, entity->GetScreen());
    EXPECT_EQ(static_cast<CEntity*>(screen), entity->GetParent());
    // The same call through a typed null pointer, as a variable would pass it.
    CScreenEx* none = nullptr;
    entity->SetScreen(none);
    EXPECT_EQ(static_cast<CEntity*>(screen), entity->GetParent());
}

// ---- animation entity ----

class AnimExEntityTest : public ScriptEntitiesTest
{
  protected:
    void SetUp() override
    {
        ScriptEntitiesTest::SetUp();
        // 32 x 8 pixels hold the four frames of 8 x 8 that the script below asks for.
        restest::WritePng(m_temp / "walk.png", 32, 8, restest::Solid(0xFFFFFFFF));
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the resource manager reads it on the next line. The picture is named by its full path.
        std::ofstream(m_temp / "main.res") << "Animation Walk { texture = " << (m_temp / "walk.png")
                                           << "; rect = 0,0,8,8; frames = 4; fps = 10; mode = 4 }\n";
        m_engine->m_hgeResources = new hgeResourceManager((m_temp / "main.res").c_str());
        m_walk = m_engine->m_hgeResources->GetAnimation("Walk");
        ASSERT_NE(nullptr, m_walk);
    }
    // Borrowed from the engine's resource manager; neither the tests nor the entities delete it.
    hgeAnimation* m_walk = nullptr;
};

TEST_F(AnimExEntityTest, ScriptOperationsReachTheSharedAnimation)
{
    {
        // The inner block ends the entity's life before the last two checks, which show that the
        // animation survived it.
        CAnimExEntity entity;
        entity.SetAnimRef("Walk");
        ASSERT_EQ(m_walk, entity.GetAnimation());
        // The frame number wraps around the four frames: 6 becomes 6 - 4 = 2.
        entity.SetFrame(6);
        EXPECT_EQ(2, m_walk->GetFrame());
        entity.SetMode(HGEANIM_REV | HGEANIM_LOOP);
        EXPECT_EQ(HGEANIM_REV | HGEANIM_LOOP, m_walk->GetMode());
        entity.Play();
        EXPECT_TRUE(m_walk->IsPlaying());
        EXPECT_EQ(3, m_walk->GetFrame()); // reverse starts on the last frame
        entity.SetBlendMode(BLEND_COLORADD);
        EXPECT_EQ(BLEND_COLORADD, m_walk->GetBlendMode());
        entity.SetHotSpot(2, 3);
        // The third argument asks for the hot spot to be mirrored with the picture. Only x is
        // flipped, so y stays at 3.
        entity.SetFlip(true, false, true);
        float hx = 0, hy = 0;
        m_walk->GetHotSpot(&hx, &hy);
        EXPECT_EQ(6.0f, hx); // mirrored with the flip: 8 - 2
        EXPECT_EQ(3.0f, hy);
        // The colour comes as text, in hexadecimal with 0x or, as below, in decimal.
        entity.SetColor("0x80FF0000");
        EXPECT_EQ(0x80FF0000u, entity.GetColor());
        entity.SetColor("255");
        EXPECT_EQ(255u, entity.GetColor());
        entity.SetPosXY(4, 5);
        entity.SetPosZ(7);
        EXPECT_EQ(4.0f, entity.GetX());
        EXPECT_EQ(5.0f, entity.GetY());
        EXPECT_EQ(7.0f, entity.GetZ());
    }
    // Used, not owned: the resource script's animation outlives the entity.
    EXPECT_EQ(m_walk, m_engine->m_hgeResources->GetAnimation("Walk"));
    EXPECT_EQ(4, m_walk->GetFrames());
}

TEST_F(AnimExEntityTest, UnknownAnimationNameKeepsTheAnimationAndTheColour)
{
    CAnimExEntity entity;
    entity.SetAnimRef("Walk");
    entity.SetColor("0x80FFFFFF");
    entity.SetAnimRef("NoSuchAnimation");
    EXPECT_EQ(m_walk, entity.GetAnimation());
    EXPECT_EQ(0x80FFFFFFu, entity.GetColor());

    // Without a resource script at all the same holds.
    CAnimExEntity bare;
    // The animation came from this manager, so from here on the test works with bare alone and
    // leaves entity and m_walk untouched. The pointer is then cleared so the engine does not keep
    // an address that was deleted.
    delete m_engine->m_hgeResources;
    m_engine->m_hgeResources = nullptr;
    bare.SetAnimRef("Walk");
    EXPECT_EQ(nullptr, bare.GetAnimation());
}

TEST_F(ScriptEntitiesTest, AnimationOperationsWithoutAnAnimationDoNothing)
{
    // The factory registers the entity, so the frame at the end updates and draws it too, not just
    // the direct calls.
    CAnimExEntity* entity = CreateAnimationEntity();
    ASSERT_NE(nullptr, entity);
    EXPECT_TRUE(entity->IsRegistered());
    entity->SetHotSpot(1, 2);
    entity->Play();
    entity->SetFrame(3);
    entity->SetFlip(true, true, true);
    entity->SetBlendMode(1);
    entity->SetMode(4);
    entity->SetColor("0x12345678");
    EXPECT_EQ(nullptr, entity->GetAnimation());
    Frame(); // updated and drawn without an animation
}

TEST_F(ScriptEntitiesTest, SetScaleXYNotifiesOnceForEachAxis)
{
    CAnimExEntity parent;
    CProbe* child = Make("child");
    child->AttachTo(&parent);
    // The two axes are set one after the other, and each reaches the child; that is why its tag
    // appears twice.
    parent.SetScaleXY(2, 3);
    EXPECT_EQ(2.0f, parent.GetScaleX());
    EXPECT_EQ(3.0f, parent.GetScaleY());
    EXPECT_EQ(Tags({"child", "child"}), Calls("scale"));
    // Deleted while the parent on the stack still exists, so the child can detach from a live
    // object.
    delete child;
}

// ---- sprite entity ----

TEST_F(ScriptEntitiesTest, SpriteUsesTheLargerScreenScaleForBothAxes)
{
    // The parent scales by 2 in x and 1 in y, and the sprite takes the larger for both. x = 5
    // becomes 10 on screen, and the 10 x 10 rectangle is drawn 20 wide and 20 high.
    CEntity parent;
    parent.SetScaleX(2);
    parent.SetScaleY(1);
    CSpriteExEntity sprite;
    sprite.AttachTo(&parent);
    sprite.LoadTextureSprite("");
    // With the hot spot at the corner, vertex 0 of the quad is the sprite's position itself.
    sprite.GetSprite()->SetHotSpot(0, 0);
    sprite.SetTextureRect(hgeRect(0, 0, 10, 10));
    sprite.SetXY(5, 0);
    sprite.Render();
    const hgeQuad& quad = sprite.GetSprite()->GetQuad();
    EXPECT_FLOAT_EQ(10.0f, quad.v[0].x);
    EXPECT_FLOAT_EQ(20.0f, quad.v[1].x - quad.v[0].x);
    EXPECT_FLOAT_EQ(20.0f, quad.v[3].y - quad.v[0].y); // the plain sprite entity gives 10

    // Nothing is drawn while hidden (through the parent).
    parent.Hide();
    // Had the sprite been drawn, its left edge would have moved to 100. The quad still shows 10,
    // so Render left before touching it.
    sprite.SetXY(50, 0);
    sprite.Render();
    EXPECT_FLOAT_EQ(10.0f, sprite.GetSprite()->GetQuad().v[0].x);
}

TEST_F(ScriptEntitiesTest, SpriteTextureRectReadsAndWritesXYWidthHeight)
{
    restest::WritePng(m_temp / "pic.png", 40, 30, restest::Solid(0xFFFFFFFF));
    m_engine->m_hgeResources = new hgeResourceManager();
    CSpriteExEntity* sprite = CreateSprite();
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(nullptr, sprite->GetSprite()); // no sprite yet
    // Without a sprite: a zero rectangle, and setters that do nothing.
    const hgeRect empty = sprite->GetTextureRect();
    EXPECT_EQ(0.0f, empty.x2);
    // Nothing is remembered for later: the sprite loaded below starts with the whole picture, 40 x
    // 30, not with this rectangle.
    sprite->SetTextureRect(hgeRect(1, 2, 3, 4));
    sprite->SetHotSpot(1, 1);
    Frame();

    sprite->LoadTextureSprite(m_temp / "pic.png");
    hgeRect r = sprite->GetTextureRect();
    EXPECT_EQ(0.0f, r.x1);
    EXPECT_EQ(40.0f, r.x2);
    EXPECT_EQ(30.0f, r.y2);
    // The fields x2 and y2 carry width and height here, not a corner. (5, 6, 10, 12) makes a
    // sprite 10 wide and 12 high; read as corners it would be 5 by 6.
    sprite->SetTextureRect(hgeRect(5, 6, 10, 12));
    r = sprite->GetTextureRect();
    EXPECT_EQ(5.0f, r.x1);
    EXPECT_EQ(6.0f, r.y1);
    EXPECT_EQ(10.0f, r.x2);
    EXPECT_EQ(12.0f, r.y2);
    EXPECT_EQ(10.0f, sprite->GetSprite()->GetWidth());
    EXPECT_EQ(12.0f, sprite->GetSprite()->GetHeight());
}

// The engine with a 1024 x 768 framebuffer for the test.
class CRenderingEngine
{
  public:
    // The states are set before System_Initiate, which creates the screen from them. A constructor
    // cannot use ASSERT, so the result is kept and each test asks Ok() before it draws.
    CRenderingEngine()
    {
        platform::test::ResetAll();
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        m_ok = m_hge->System_Initiate();
    }
    // Undoes the constructor in reverse: shut down, give the reference back, then reset the test
    // platform for the next test.
    ~CRenderingEngine()
    {
        m_hge->System_Shutdown();
        m_hge->Release();
        platform::test::ResetAll();
    }
    bool Ok() const { return m_ok; }
    HGE* Hge() const { return m_hge; }
    // Rows lie one after another, so (110, 110) on a screen 1024 wide is index 110 * 1024 + 110 =
    // 112750. Without a framebuffer, or right of or below it, the answer is 0. x and y must not be
    // negative.
    DWORD Pixel(int x, int y) const
    {
        int w = 0, h = 0;
        const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
        return pixels && x < w && y < h ? pixels[y * w + x] : 0;
    }
    // Counts pixels whose colour differs from rgb. The top byte of a pixel is masked off, so rgb
    // must have a zero there or every pixel would count. Without a framebuffer the result is 0,
    // the same as for a perfect match, so check Ok() first.
    int CountPixelsNot(DWORD rgb) const
    {
        int w = 0, h = 0;
        const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
        int count = 0;
        for (int i = 0; pixels && i < w * h; ++i)
            count += (pixels[i] & 0x00FFFFFFu) != rgb;
        return count;
    }

  private:
    HGE* m_hge;
    bool m_ok;
};

TEST_F(ScriptEntitiesTest, SpriteDrawsWithItsOpacityAndPutsTheSpritesColourBack)
{
    // Declared before the sprite and so destroyed after it: the sprite is released while the
    // engine is still running.
    CRenderingEngine engine;
    ASSERT_TRUE(engine.Ok()) << engine.Hge()->System_GetErrorMessage();
    CEntity parent;
    // Half of 255 is about 127, or 0x7F, which is the grey expected below with a tolerance of 2
    // for rounding.
    parent.SetOpacity(0.5f);
    CSpriteExEntity sprite;
    sprite.AttachTo(&parent);
    sprite.LoadTextureSprite("");
    sprite.SetTextureRect(hgeRect(0, 0, 20, 20));
    sprite.GetSprite()->SetHotSpot(0, 0);
    // -1 sets all four corners. Green is chosen because it differs from the white the entity draws
    // with, so a colour that leaks into the drawing shows up as unequal channels.
    sprite.GetSprite()->SetColor(0xFF00FF00u, -1);
    sprite.SetXY(100, 100);
    ASSERT_TRUE(engine.Hge()->Gfx_BeginScene());
    engine.Hge()->Gfx_Clear(0xFF000000u);
    sprite.Render();
    engine.Hge()->Gfx_EndScene();
    // Drawn white at half alpha over black, not green.
    const DWORD drawn = engine.Pixel(110, 110) & 0x00FFFFFFu;
    EXPECT_NEAR(0x7F, static_cast<int>(drawn & 0xFF), 2);
    EXPECT_EQ(drawn & 0xFF, (drawn >> 8) & 0xFF);
    EXPECT_EQ(drawn & 0xFF, (drawn >> 16) & 0xFF);
    // Drawing replaces the sprite's colour for a moment; each corner must have its old value again
    // afterwards.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0xFF00FF00u, sprite.GetSprite()->GetColor(i)) << i;
}

// ---- mouse holder ----

TEST_F(ScriptEntitiesTest, MouseHolderIsOneRegisteredUndrawnEntity)
{
    CMouseHolder* holder = CMouseHolder::GetInstance();
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(holder, CMouseHolder::GetInstance());
    EXPECT_TRUE(holder->IsRegistered());
    EXPECT_FALSE(holder->IsVisible());
    Frame();
    // The holder is registered but hidden, so it is updated in the frame without entering the
    // render list.
    EXPECT_TRUE(m_manager->GetRenderList().empty());
}

TEST_F(ScriptEntitiesTest, MouseHolderPositionSetFromOutsideWarpsThePointer)
{
    CMouseHolder* holder = CMouseHolder::GetInstance();
    CProbe* child = Make("child");
    child->AttachTo(holder);
    // A position set by a caller moves the real pointer and is also stored in the engine, so both
    // are read back.
    holder->SetXY(300, 200);
    const Point mouse = GetMousePosition();
    EXPECT_EQ(300.0f, mouse.x);
    EXPECT_EQ(200.0f, mouse.y);
    EXPECT_EQ(300.0f, m_engine->m_mouseX);
    EXPECT_EQ(200.0f, m_engine->m_mouseY);
    // Setting one axis alone warps as well.
    holder->SetX(10);
    EXPECT_EQ(10.0f, GetMousePosition().x);
    // The holder does not pass the notification on.
    EXPECT_TRUE(Calls("position").empty());
    delete child;
}

TEST_F(ScriptEntitiesTest, MouseHolderFollowsThePointerEveryFrameWithoutWarping)
{
    CMouseHolder* holder = CMouseHolder::GetInstance();
    CProbe* child = Make("child");
    child->AttachTo(holder);
    child->SetX(5);
    Frame(); // merged into the entity list
    // Moves the pointer from outside, as a user would; the holder picks it up in the next frame's
    // update.
    Input().SetMousePos(50, 60);
    m_engine->m_mouseX = -1; // a warp would store the position here
    m_engine->m_mouseY = -1;
    Frame();
    EXPECT_EQ(50.0f, holder->GetX());
    EXPECT_EQ(60.0f, holder->GetY());
    // The child sits 5 to the right of its parent, so it follows to 50 + 5 = 55.
    EXPECT_EQ(55.0f, child->GetScrX());
    EXPECT_EQ(-1.0f, m_engine->m_mouseX);
    EXPECT_EQ(-1.0f, m_engine->m_mouseY);
    // Setting the position afterwards warps again.
    holder->SetY(70);
    EXPECT_EQ(70.0f, m_engine->m_mouseY);
    delete child;
}

TEST_F(ScriptEntitiesTest, MouseHolderDestroyedIsMadeAgainOnTheNextRequest)
{
    CMouseHolder* first = CMouseHolder::GetInstance();
    // The holder must have entered the entity list before Destroy, so that a single frame
    // afterwards is enough to delete it.
    Frame();
    first->Destroy();
    Frame(); // deleted here
    // Deleting the holder has to clear the shared pointer; otherwise GetInstance would go on
    // returning the dead object.
    EXPECT_EQ(nullptr, CMouseHolder::s_instance);
    CMouseHolder* second = CMouseHolder::GetInstance();
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->IsRegistered());
    Frame(); // merged into the entity list
    Input().SetMousePos(7, 8);
    Frame();
    EXPECT_EQ(7.0f, second->GetX());

    // Gone with the manager, and not handed out without one.
    TearDownManager();
    EXPECT_EQ(nullptr, CMouseHolder::s_instance);
    EXPECT_EQ(nullptr, CMouseHolder::GetInstance());
}

// ---- particle entity ----

// A preset: emission per second, forever, particles living life seconds,
// still, white.
std::string WritePreset(const CTempFolder& temp, int emission, float life)
{
    // 32 floats of 4 bytes fill the 128 bytes of the preset exactly, which the memcpy below relies
    // on. Entries not set stay zero.
    float fields[32] = {};
    int32_t count = emission;
    fields[2] = -1.0f;
    fields[3] = fields[4] = life;
    fields[16] = fields[17] = 1.0f;
    for (int i = 22; i < 30; ++i)
        fields[i] = 1.0f;
    unsigned char bytes[128];
    std::memcpy(bytes, fields, sizeof bytes);
    // The emission is stored as an integer at byte 4, over the place of fields[1]. Put there as a
    // float it would have a different bit pattern and be read as another number.
    std::memcpy(bytes + 4, &count, 4);
    const std::string path = temp / "burst.psi";
    // The file is closed at the end of this statement, so the returned path can be loaded straight
    // away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return path;
}

class ParticleEntityTest : public ScriptEntitiesTest
{
  protected:
    void SetUp() override
    {
        ScriptEntitiesTest::SetUp();
        // With 100 particles a second that live 10 seconds, none dies during these tests, so the
        // counts can only grow.
        m_preset = WritePreset(m_temp, 100, 10.0f);
        m_sprite.reset(new hgeSprite(0, 0, 0, 4, 4));
    }
    std::string m_preset;
    // Owned by the fixture and lent to the entities. They are locals of the test body, so they are
    // gone before this sprite is.
    std::unique_ptr<hgeSprite> m_sprite;
};

TEST_F(ParticleEntityTest, FiresOnTheFirstUpdateAfterLoadingAndDoesNothingElseThen)
{
    CParticleSystemEntity entity;
    // An update with nothing loaded must not use up the start: the entity still has to fire once a
    // system arrives.
    entity.Update(0.1f);
    EXPECT_FALSE(entity.IsStarted()); // nothing loaded yet
    entity.Load(m_preset, m_sprite.get());
    hgeParticleSystem* system = entity.GetParticleSystem();
    ASSERT_NE(nullptr, system);
    EXPECT_FALSE(system->IsEmitting());
    // This update fires the system and returns, so no time passes for it and no particle exists
    // yet. The next 0.1 s at 100 per second makes about ten.
    entity.Update(0.1f);
    EXPECT_TRUE(entity.IsStarted());
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_EQ(0, system->GetParticlesAlive());
    entity.Update(0.1f);
    EXPECT_GT(system->GetParticlesAlive(), 0);

    // A system loaded into a started entity is not fired.
    entity.Load(m_preset, m_sprite.get());
    EXPECT_TRUE(entity.IsStarted());
    // The started mark survives a second Load, so this update does not fire the new system and it
    // stays silent.
    entity.Update(0.1f);
    EXPECT_FALSE(entity.GetParticleSystem()->IsEmitting());
}

TEST_F(ParticleEntityTest, HiddenEntityFreezesItsParticles)
{
    CEntity parent;
    CParticleSystemEntity entity;
    entity.AttachTo(&parent);
    entity.Load(m_preset, m_sprite.get());
    // The first call fires, the second emits, so there are particles and an age to compare.
    entity.Update(0.1f);
    entity.Update(0.1f);
    hgeParticleSystem* system = entity.GetParticleSystem();
    const int alive = system->GetParticlesAlive();
    const float age = system->GetAge();
    parent.Hide();
    // Hidden through its parent, the entity passes no time on: half a second would otherwise add
    // about 50 particles.
    entity.Update(0.5f);
    EXPECT_EQ(alive, system->GetParticlesAlive());
    EXPECT_EQ(age, system->GetAge());
    parent.Show();
    entity.Update(0.5f);
    EXPECT_GT(system->GetParticlesAlive(), alive);
    EXPECT_GT(system->GetAge(), age);
}

TEST_F(ParticleEntityTest, EmitterGoesToTheScreenPositionTimesTheScreenScale)
{
    CEntity parent;
    parent.SetScale(2);
    CParticleSystemEntity entity;
    entity.AttachTo(&parent);
    // In y the same steps give 20 * 2 = 40 on screen and 40 * 2 = 80 for the emitter.
    entity.SetXY(10, 20);
    entity.Render(); // nothing loaded: nothing happens
    entity.Load(m_preset, m_sprite.get());
    entity.Render();
    float x = 0, y = 0;
    entity.GetParticleSystem()->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(40.0f, x); // screen 20, scaled by 2 again
    EXPECT_FLOAT_EQ(80.0f, y);
}

TEST_F(ParticleEntityTest, ClipRectangleLimitsTheParticlesAndIsResetAfterDrawing)
{
    CRenderingEngine engine;
    ASSERT_TRUE(engine.Ok()) << engine.Hge()->System_GetErrorMessage();
    m_engine->m_screenWidth = 1024;
    m_engine->m_screenHeight = 768;
    CParticleSystemEntity entity;
    entity.Load(m_preset, m_sprite.get());
    entity.SetXY(100, 100);
    entity.Render();                              // the emitter moves there before it fires
    // The particles sit around (100, 100), outside this rectangle, so with clipping none of them
    // may leave a pixel.
    entity.SetClipRect(0.9f, 0.9f, 50.7f, 50.7f); // truncated to (0, 0, 50, 50)
    ASSERT_NE(nullptr, entity.GetClipRect());
    entity.Update(0.1f);
    entity.Update(0.1f);
    // Without living particles the black screen checked below would prove nothing.
    ASSERT_GT(entity.GetParticleSystem()->GetParticlesAlive(), 0);

    ZelvoFramework::CSpriteEntity cover;
    cover.LoadTextureSprite("");
    cover.SetScaleX(1024);
    cover.SetScaleY(768);
    ASSERT_TRUE(engine.Hge()->Gfx_BeginScene());
    engine.Hge()->Gfx_Clear(0xFF000000u);
    entity.Render();
    EXPECT_EQ(0, engine.CountPixelsNot(0x000000u)); // the particles at (100, 100) are clipped away
    // Drawn after the entity and meant to paint the whole screen white. If the clip rectangle were
    // still set, everything outside its 50 x 50 corner would stay black and be counted.
    cover.Render();
    engine.Hge()->Gfx_EndScene();
    // The whole screen is drawable again.
    EXPECT_EQ(0, engine.CountPixelsNot(0xFFFFFFu));

    // Without the clip rectangle the particles show.
    CParticleSystemEntity unclipped;
    // The counter-check goes through the same steps without a clip rectangle. Pixels must appear
    // now, which shows that it was the clipping that kept the first picture black.
    unclipped.Load(m_preset, m_sprite.get());
    unclipped.SetXY(100, 100);
    unclipped.Render();
    unclipped.Update(0.1f);
    unclipped.Update(0.1f);
    ASSERT_TRUE(engine.Hge()->Gfx_BeginScene());
    engine.Hge()->Gfx_Clear(0xFF000000u);
    unclipped.Render();
    engine.Hge()->Gfx_EndScene();
    EXPECT_GT(engine.CountPixelsNot(0x000000u), 0);
}
} // namespace

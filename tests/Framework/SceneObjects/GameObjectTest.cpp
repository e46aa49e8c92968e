// Scene objects: construction, drawing, the particle system that follows an
// object, the hit test, and the container list (no index keeps a deleted
// object, whichever side goes first).
#include <cmath>
#include <list>
#include <set>

#include "Framework/Entities/ParticleSystemEntity.h"
#include "Framework/SceneObjects/SceneFixture.h"
#include "Screens/GameScreen.h"

using namespace scenetest;

namespace
{
class GameObjectTest : public SceneFixture
{
};

// A container that records what it was told.
class CRecContainer : public IGameObjectContainer
{
  public:
    void OnContainedObjectDeleted(CGameObject* object) override { m_deleted.push_back(object); }
    std::vector<CGameObject*> m_deleted;
};
} // namespace

TEST_F(GameObjectTest, OpacityIsTheColoursAlphaByteClampedAndOnlyAnimationsWithASpeedPlay)
{
    // The alpha byte is clamped to 1 and not divided by 255: 0x80 is 128 and gives opacity 1, as
    // does a byte of 1; only 0 gives 0. The colour itself keeps its alpha.
    const struct
    {
        const char* name;
        DWORD colour;
        float fps;
        float opacity;
        bool playing;
    } cases[] = {
        {"alpha 0x80 is opacity 1", 0x80FFFFFFu, 0.0f, 1.0f, false},
        {"alpha 1 is opacity 1", 0x01FFFFFFu, 0.0f, 1.0f, false},
        {"alpha 0 is opacity 0", 0x00FFFFFFu, 0.0f, 0.0f, false},
        {"12 fps plays from construction", 0xFFFFFFFFu, 12.0f, 1.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // After the animation come the position 1, 2, then z 3, the angle 0.5 and the scales 2 and
        // 3.
        CGameObject* object =
            new CGameObject("o", MakeAnimation(8, 8, Opaque(), c.colour, c.fps, 2), 1, 2, 3, 0.5f, 2, 3);
        EXPECT_EQ(c.opacity, object->GetOpacity());
        EXPECT_EQ(c.playing, object->GetAnimation().IsPlaying());
        EXPECT_EQ(c.colour, object->GetAnimation().GetColor());
        EXPECT_EQ(0.5f, object->GetAngle());
        EXPECT_EQ(3.0f, object->GetZ());
        EXPECT_EQ(3.0f, object->GetScaleY());
        EXPECT_TRUE(object->IsRegistered());
        // Destroy only marks the object as dead; DeleteDestroyed frees it, so that the next row
        // starts without it.
        object->Destroy();
        DeleteDestroyed();
    }
}

TEST_F(GameObjectTest, MaxOpacityIsClampedAndNeverChangesTheDrawing)
{
    CGameObject* object = MakeObject("o", 100, 100);
    const struct
    {
        float in, stored;
    } cases[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases)
    {
        object->SetMaxOpacity(c.in);
        EXPECT_EQ(c.stored, object->GetMaxOpacity());
    }
    // The loop leaves the maximum at 0.25, yet the pixel is full white: the value is stored but
    // does not dim the object.
    EXPECT_EQ(0xFFFFFFFFu, PixelAfter(100, 100, [&] { object->Render(); }));
}

TEST_F(GameObjectTest, DrawsAtTheColoursAlphaTimesTheScreenOpacityAndRestoresTheColour)
{
    // Expected grey levels: white at alpha 0x80 over black gives 0x80, and 255 * 0.5 = 127.5 gives
    // 0x7F.
    const struct
    {
        const char* name;
        DWORD colour;
        float parentOpacity;
        DWORD pixel;
    } cases[] = {
        // White at alpha 0x80 over black.
        {"alpha 0x80", 0x80FFFFFFu, 1.0f, 0xFF808080u},
        {"alpha 0 draws nothing", 0x00FFFFFFu, 1.0f, 0xFF000000u},
        {"a half-transparent parent halves it", 0xFFFFFFFFu, 0.5f, 0xFF7F7F7Fu},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All texels are transparent, so the parent adds nothing to the pixel but its opacity. At
        // (0, 0) it also leaves the child's screen position at (100, 100).
        CGameObject* parent = MakeObject("parent", 0, 0, 0, [](int, int) { return 0u; });
        parent->SetOpacity(c.parentOpacity);
        CGameObject* object =
            new CGameObject("o", MakeAnimation(8, 8, Opaque(), c.colour), 100, 100, 0, 0, 1, 1);
        object->AttachTo(parent);
        const DWORD pixel = PixelAfter(100, 100, [&] { object->Render(); });
        // White over black gives equal channels, so the blue byte is enough; one level of rounding
        // is allowed.
        EXPECT_NEAR(double(pixel & 0xFF), double(c.pixel & 0xFF), 1.0) << std::hex << pixel;
        // Drawing applies the parent's opacity, but that must not stay in the animation's colour,
        // or a further Render could fade it again. The second check reads the colour at another
        // index.
        EXPECT_EQ(c.colour, object->GetAnimation().GetColor());
        EXPECT_EQ(c.colour, object->GetAnimation().GetColor(3));
        parent->Destroy();
        DeleteDestroyed();
    }
}

TEST_F(GameObjectTest, AClipRectangleClipsTheObjectAndIsResetToTheWholeScreenAfterwards)
{
    CGameObject* clipped = MakeObject("clipped", 100, 100);
    clipped->SetClipping(0.9f, 0.9f, 100.9f, 99.9f); // truncated to (0, 0, 100, 99)
    CGameObject* other = MakeObject("other", 200, 200);
    auto both = [&]
    {
        // The clipped object must be drawn first: the other one lies at (200, 200), outside the
        // clip, and would vanish if the clip were still set.
        clipped->Render();
        other->Render();
    };
    EXPECT_EQ(0xFFFFFFFFu, PixelAfter(200, 200, both)) << "the clip was not reset after the clipped object";
    // The 8 x 8 object covers 96 to 103 on both axes, so this and the next two probes all lie on
    // it. The clip shows columns 0 to 99 and rows 0 to 98: (98, 98) is drawn, column 100 and row
    // 99 are cut off.
    EXPECT_EQ(0xFFFFFFFFu, PixelAfter(98, 98, both));
    EXPECT_EQ(0xFF000000u, PixelAfter(100, 97, both));
    EXPECT_EQ(0xFF000000u, PixelAfter(98, 99, both));
    ASSERT_NE(nullptr, clipped->GetClipRect());
    // The fraction is kept in the stored rectangle; truncation affects the drawing alone.
    EXPECT_EQ(100.9f, clipped->GetClipRect()->w);
}

TEST_F(GameObjectTest, TheHitTestFindsTheTopmostOpaqueTexelUnderThePoint)
{
    // Each case builds its objects at (100, 100) (8 x 8, hot spot in the centre).
    enum EKind
    {
        kOpaque,
        kTransparentTop
    };
    struct SObject
    {
        const char* name;
        EKind kind;
        float z;
    };
    // A null hit means that nothing may be found. hiddenParentOf names the object to put under a
    // hidden parent, zeroOpacity the one to make fully transparent; null skips that step.
    const struct
    {
        const char* name;
        std::vector<SObject> objects;
        // The point to test. A picture 8 wide centred on 100 covers 96 up to, but not including,
        // 104, so 96 hits and 104 misses. Row 97 falls in the clear upper part of a
        // kTransparentTop picture, row 102 in its opaque part.
        float x, y;
        const char* hit;
        std::set<std::string> ignored;
        const char* hiddenParentOf;
        const char* zeroOpacity;
    } cases[] = {
        {"a transparent texel of the top object shows the one below",
         {{"bottom", kOpaque, 0}, {"top", kTransparentTop, 10}},
         100,
         97,
         "bottom",
         {},
         nullptr,
         nullptr},
        {"an opaque texel of the top object",
         {{"bottom", kOpaque, 0}, {"top", kTransparentTop, 10}},
         100,
         102,
         "top",
         {},
         nullptr,
         nullptr},
        {"equal z: the later in the list",
         {{"first", kOpaque, 5}, {"second", kOpaque, 5}},
         100,
         100,
         "second",
         {},
         nullptr,
         nullptr},
        {"greater z wins over list order",
         {{"high", kOpaque, 9}, {"low", kOpaque, 1}},
         100,
         100,
         "high",
         {},
         nullptr,
         nullptr},
        {"ignored names never hit",
         {{"low", kOpaque, 1}, {"high", kOpaque, 9}},
         100,
         100,
         "low",
         {"high"},
         nullptr,
         nullptr},
        {"hidden through a parent never hits",
         {{"low", kOpaque, 1}, {"high", kOpaque, 9}},
         100,
         100,
         "low",
         {},
         "high",
         nullptr},
        {"opacity 0 never hits",
         {{"low", kOpaque, 1}, {"high", kOpaque, 9}},
         100,
         100,
         "low",
         {},
         nullptr,
         "high"},
        {"right edge is outside", {{"o", kOpaque, 0}}, 104, 100, nullptr, {}, nullptr, nullptr},
        {"left edge is inside", {{"o", kOpaque, 0}}, 96, 100, "o", {}, nullptr, nullptr},
        {"nothing near", {{"o", kOpaque, 0}}, 300, 300, nullptr, {}, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sits at (0, 0), so the children's positions are also their screen positions. It is not
        // put in the list and so is no candidate for a hit.
        CGameObject* root = MakeObject("root", 0, 0, 0, [](int, int) { return 0u; });
        std::list<CGameObject*> list;
        for (const SObject& o : c.objects)
        {
            CGameObject* object =
                MakeObject(o.name, 100, 100, o.z, o.kind == kOpaque ? Opaque() : TransparentTop(8));
            object->AttachTo(root);
            if (c.hiddenParentOf && std::string(c.hiddenParentOf) == o.name)
            {
                // The object itself stays visible and moves from root to this hidden parent, so
                // the hit test has to take the parents into account and not just the object's own
                // state.
                CGameObject* hidden = MakeObject("hidden", 0, 0);
                hidden->AttachTo(root);
                hidden->Hide();
                object->AttachTo(hidden);
            }
            if (c.zeroOpacity && std::string(c.zeroOpacity) == o.name)
                object->SetOpacity(0);
            // The order of the row is kept, because at equal z the later entry must win.
            list.push_back(object);
        }
        CGameObject* hit = FindTopObjectAt(c.x, c.y, list, c.ignored);
        // Both sides become strings, with "null" for no hit, so a failure prints the names of the
        // objects and not their addresses.
        EXPECT_EQ(c.hit ? std::string(c.hit) : std::string("null"),
                  hit ? hit->GetName() : std::string("null"));
        root->Destroy();
        DeleteDestroyed();
    }
}

TEST_F(GameObjectTest, RotatedAndScaledObjectsAreHitOnlyOnTheirDrawnOutline)
{
    // A 16 x 4 bar turned a quarter: drawn 4 wide and 16 high.
    CGameObject* bar = new CGameObject("bar", MakeAnimation(16, 4, Opaque()), 200, 200, 0, 1.5707964f, 1, 1);
    // 8 x 8 at half size: drawn 4 x 4.
    CGameObject* small = new CGameObject("small", MakeAnimation(8, 8, Opaque()), 300, 300, 0, 0, 0.5f, 0.5f);
    // The two objects are 100 units apart on each axis, so neither can cover a point meant for the
    // other.
    const std::list<CGameObject*> list = {bar, small};
    // The turned bar covers x 198 to 202 and y 192 to 208, so (200, 206) hits and (206, 200)
    // misses. The half-size square covers 298 to 302 on both axes: (298.5, 298.5) hits, while 303
    // and 297.5 fall outside although the unscaled picture, 296 to 304, would contain them.
    const struct
    {
        float x, y;
        const char* hit;
    } cases[] = {
        {200, 206, "bar"},                              // inside the turned bar
        {200, 193, "bar"},         {206, 200, nullptr}, // inside the unturned rectangle only
        {201, 200, "bar"},         {301, 301, "small"},
        {298.5f, 298.5f, "small"}, {303, 300, nullptr}, // inside the unscaled picture only
        {300, 297.5f, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CGameObject* hit = FindTopObjectAt(c.x, c.y, list, {});
        EXPECT_EQ(c.hit ? std::string(c.hit) : std::string("null"),
                  hit ? hit->GetName() : std::string("null"));
    }
}

TEST_F(GameObjectTest, TheParticleSystemFollowsTheObjectAtItsScreenPlaceAndZ)
{
    CGameObject* parent = MakeObject("parent", 10, 20, 5, [](int, int) { return 0u; });
    CGameObject* object = MakeObject("o", 100, 50, 2, Opaque(), 40, 20);
    object->AttachTo(parent);
    // Set before the particle system is added, because the system is expected to have the same
    // rectangle as soon as it exists.
    object->SetClipping(1, 2, 3, 4);
    object->AddParticleSystem(m_dir + "/none.psi", "NoSuchSprite", false);
    ASSERT_TRUE(object->HasParticleSystem());
    CParticleSystemEntity* system = object->GetParticleSystem();
    // The system is attached to the object's parent, beside the object and not under it. Its z is
    // 0.001 until the first Update of the object places it.
    EXPECT_EQ(parent, system->GetParent());
    EXPECT_EQ(0.001f, system->GetZ());
    ASSERT_NE(nullptr, system->GetClipRect());
    EXPECT_EQ(3.0f, system->GetClipRect()->w);
    // Update moves the system to the object's screen position, 10 + 100 = 110 and 20 + 50 = 70,
    // and sets its z 0.1 above the object's.
    object->Update(0.1f);
    EXPECT_FLOAT_EQ(object->GetScrZ() + 0.1f, system->GetZ());
    EXPECT_FLOAT_EQ(110.0f, system->GetX());
    EXPECT_FLOAT_EQ(70.0f, system->GetY());

    // Spread: a random point of the picture (40 x 20, hot spot 20, 10), unrotated.
    object->AddParticleSystem(m_dir + "/none.psi", "NoSuchSprite", true);
    CParticleSystemEntity* spread = object->GetParticleSystem();
    // A second AddParticleSystem makes a new system the current one and does not destroy the
    // first, which the object no longer returns.
    EXPECT_NE(system, spread);
    EXPECT_TRUE(system->IsAlive()) << "an older system stays behind";
    std::set<int> xs;
    // The offset is random on each Update, so many rounds are sampled. The limits are half the
    // picture size: 20 across and 10 down.
    for (int i = 0; i < 200; ++i)
    {
        object->Update(0.1f);
        const float dx = spread->GetX() - 110.0f;
        const float dy = spread->GetY() - 70.0f;
        EXPECT_GE(dx, -20.0f);
        EXPECT_LE(dx, 20.0f);
        EXPECT_GE(dy, -10.0f);
        EXPECT_LE(dy, 10.0f);
        // The cast cuts toward zero, so within the limits just checked 20 and -20 can come only
        // from an offset that reaches the edge exactly.
        xs.insert(int(dx));
    }
    EXPECT_TRUE(xs.count(-20) && xs.count(20)) << "both ends are reachable";

    // Destroys the current system and also clears the spread flag, so the object is back to having
    // none.
    object->ResetParticleSystem();
    EXPECT_FALSE(object->HasParticleSystem());
    EXPECT_FALSE(object->IsParticleSpread());
    EXPECT_FALSE(spread->IsAlive());
    object->ResetParticleSystem(); // without one: nothing
    parent->Destroy();
    DeleteDestroyed();
}

TEST_F(GameObjectTest, DestroyChildrenDestroysAndDetachesEveryChild)
{
    CGameObject* object = MakeObject("o", 0, 0);
    CGameObject* a = MakeObject("a", 0, 0);
    CGameObject* b = MakeObject("b", 0, 0);
    a->AttachTo(object);
    b->AttachTo(object);
    object->DestroyChildren();
    // The child list is empty at once. Nothing has been deleted yet, so a and b can still be asked
    // for their state.
    EXPECT_TRUE(object->GetChildren().empty());
    EXPECT_FALSE(a->IsAlive());
    EXPECT_EQ(nullptr, b->GetParent());
    EXPECT_TRUE(object->IsAlive());
}

// --- The container list ------------------------------------------------------------

TEST_F(GameObjectTest, EveryContainerIsToldOnceWhenItsObjectIsDeleted)
{
    CRecContainer a, b;
    CGameObject* object = MakeObject("o", 0, 0);
    object->AddContainer(&a);
    // The second add of the same container must have no effect: it holds the object once and is
    // told of the deletion once.
    object->AddContainer(&a);
    object->AddContainer(&b);
    EXPECT_TRUE(object->IsInContainer(&a));
    EXPECT_EQ(1u, a.GetContainedObjects().size());
    object->Destroy();
    DeleteDestroyed();
    // Comparing whole vectors checks the number of calls as well as the object. The pointer is
    // dangling by now and may be compared but not followed.
    EXPECT_EQ(std::vector<CGameObject*>{object}, a.m_deleted);
    EXPECT_EQ(std::vector<CGameObject*>{object}, b.m_deleted);
    EXPECT_TRUE(a.GetContainedObjects().empty());
}

TEST_F(GameObjectTest, AContainerThatDiesFirstLeavesItsObjectsLists)
{
    CGameObject* object = MakeObject("o", 0, 0);
    {
        // Dies at the end of the block while the object lives on, so its end has to take it off
        // the object's list.
        CRecContainer early;
        object->AddContainer(&early);
    }
    // This one outlives the object but has left it before the deletion, so it must not be told.
    CRecContainer removed;
    object->AddContainer(&removed);
    object->RemoveContainer(&removed);
    object->Destroy();
    DeleteDestroyed(); // no call into the freed container (AddressSanitizer)
    EXPECT_TRUE(removed.m_deleted.empty());
}

TEST_F(GameObjectTest, AHandleTurnsNullWhenItsObjectIsDeletedAndCopiesAreIndependent)
{
    CGameObject* object = MakeObject("o", 0, 0);
    CGameObjectHandle handle(object);
    std::vector<CGameObjectHandle> copies(3, handle);
    // A plain copy in spite of its name: copies[1] keeps its object too.
    CGameObjectHandle moved = copies[1];
    // Erasing shifts the later handles down by assignment, and push_back may move them to new
    // storage. Three handles remain, and each must still be reached when the object is deleted.
    copies.erase(copies.begin());
    copies.push_back(CGameObjectHandle(object));
    EXPECT_TRUE(handle);
    EXPECT_EQ(object, moved.Get());
    object->Destroy();
    EXPECT_EQ(object, handle.Get()) << "destroyed is not deleted yet";
    // The deletion happens in the manager's Update, not in Destroy; the test runs two rounds
    // before it expects null handles.
    m_manager->Update(0);
    m_manager->Update(0);
    EXPECT_FALSE(handle);
    EXPECT_EQ(nullptr, moved.Get());
    for (const CGameObjectHandle& h : copies)
        EXPECT_EQ(nullptr, h.Get());
}

TEST_F(GameObjectTest, ScreenAndObjectsMayBeDeletedInEitherOrderAtTeardown)
{
    // Registration order decides the deletion order when the manager goes.
    for (bool screenFirst : {true, false})
    {
        SCOPED_TRACE(screenFirst ? "screen first" : "objects first");
        // Made before the screen in the second pass, so that an object is registered ahead of it.
        // The object from CreateObject comes after the screen in both passes.
        CGameObject* early = screenFirst ? nullptr : MakeObject("early", 0, 0);
        CGameScreen* screen = new CGameScreen("s");
        CGameObject* made = screen->CreateObject("made", MakeAnimation(8, 8, Opaque()), 0, 0, 0, 0, 1, 1);
        if (early)
        {
            // The link is made in both directions, so whichever side is deleted first leaves the
            // other with a reference that has to be cleared.
            screen->RegisterObject(early);
            early->SetScreen(screen);
        }
        // The handle is a local, so it outlives the manager and can show afterwards that the
        // object was deleted.
        CGameObjectHandle handle(made);
        DeleteManager();
        EXPECT_FALSE(handle);
        // The old manager is gone, so the engine and the fixture must both point to the new one
        // before the next pass, or the teardown, uses it.
        m_engine->m_entityManager = new EntityManager();
        m_manager = m_engine->m_entityManager;
    }
}

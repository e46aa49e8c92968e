/*
 * Builds small trees of probe elements and checks how they are sorted, drawn, hit tested, updated,
 * placed and owned. Each probe writes its name to a shared log before it passes a call on to the
 * base class, so the log shows the order in which the tree visits its nodes. Rendering goes
 * through one helper that advances the frame id first, because cached matrices depend on that id.
 * Hit tests, updates and matrix checks call the tree directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Framework/Core/Element.h"
#include "Framework/Core/RenderContext.h"

namespace
{
struct SDrawn
{
    std::string name;
    float x, y; // where the element's local origin lands
};

struct SLog
{
    std::vector<SDrawn> drawn;
    std::vector<std::string> hitTests;
    std::vector<std::string> updates;
    std::vector<std::string> destroyed;
};

// Records what the tree asks of it.
class CProbe : public CElement
{
  public:
    CProbe(SLog* log, const std::string& name, bool hits = false) : m_log(log), m_hits(hits)
    {
        m_name = name;
    }
    // Runs before the base destructors release the children, so a deleted parent is logged ahead
    // of the children that go with it.
    ~CProbe() override { m_log->destroyed.push_back(m_name); }

    void Update(float dt) override
    {
        // Logged before the base call, which updates the children, so a parent's name precedes
        // theirs.
        m_log->updates.push_back(m_name);
        CElement::Update(dt);
    }
    void Render(int frameId) override
    {
        UpdateTransform(frameId); // a root draws before its base computes
        float x = 0, y = 0;
        // TransformPoint rewrites its arguments in place; starting from (0, 0) leaves the screen
        // place of the local origin.
        m_world.TransformPoint(x, y);
        m_log->drawn.push_back({m_name, x, y});
        CElement::Render(frameId);
    }
    // The point is ignored: the answer is fixed per probe, so a test decides who is hit without
    // any geometry.
    bool HitTest(float, float) override
    {
        m_log->hitTests.push_back(m_name);
        return m_hits;
    }

  private:
    SLog* m_log;
    bool m_hits;
};

// As the application draws its root list: one new id per render.
void RenderRoots(CTreeRoot<CElement>& roots, CRenderContext& context)
{
    context.NextFrame();
    roots.SortChildren();
    for (size_t i = 0; i < roots.GetChildCount(); ++i)
    {
        // The counted pointer keeps the element alive while it renders, even if its list lets go
        // of it meanwhile.
        CPointer<CElement> element(roots.GetChild(i));
        // A hidden root is skipped whole, so neither it nor its children compute a matrix in this
        // frame.
        if (element->IsVisible())
            element->Render(context.GetFrameId());
    }
}

std::vector<std::string> Names(const std::vector<SDrawn>& drawn)
{
    std::vector<std::string> names;
    for (const SDrawn& d : drawn)
        names.push_back(d.name);
    return names;
}

class ElementTree : public ::testing::Test
{
  protected:
    // The returned pointer is only borrowed; the list that took the probe owns it and deletes it.
    CProbe* Add(CTreeRoot<CElement>& parent, const std::string& name, int z = 0, bool hits = false)
    {
        CProbe* probe = new CProbe(&m_log, name, hits);
        probe->SetZOrder(z);
        parent.AddChild(probe);
        return probe;
    }

    // Must stay declared before m_roots: members are destroyed in reverse order, and the probes
    // still write to the log while the root list deletes them.
    SLog m_log;
    CRenderContext m_context;
    CTreeRoot<CElement> m_roots;
};

TEST_F(ElementTree, SiblingsDrawByAscendingZAndHitTestFromTheTop)
{
    CProbe* parent = Add(m_roots, "parent");
    CProbe* a = Add(*parent, "a", 5);
    Add(*parent, "b", 3);
    Add(*parent, "c", 3);

    RenderRoots(m_roots, m_context);
    EXPECT_EQ((std::vector<std::string>{"parent", "b", "c", "a"}), Names(m_log.drawn));

    // No probe reports a hit, so the search has to ask every one. The order is the reverse of
    // drawing: a (z 5), then c before b (both z 3, c added later), and the parent last.
    EXPECT_TRUE(FindElementAt(&m_roots, 0, 0).IsEmpty());
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b", "parent"}), m_log.hitTests);

    // A z change re-sorts the list holding the element on its next use.
    a->SetZOrder(1);
    EXPECT_TRUE(parent->NeedsSort());
    m_log.drawn.clear();
    RenderRoots(m_roots, m_context);
    EXPECT_EQ((std::vector<std::string>{"parent", "a", "b", "c"}), Names(m_log.drawn));
}

TEST_F(ElementTree, EqualZKeepInsertionOrderInALongList)
{
    // Long enough that an unstable sort would reorder equal keys.
    std::vector<std::string> expected[3];
    for (int i = 0; i < 40; ++i)
    {
        // Gives z 2, 1, 0, 2, 1, 0 and so on, so elements arrive against the drawing order and
        // have to be moved. The group for z 0, for instance, must come out as 2, 5, 8 up to 38.
        const int z = 2 - i % 3;
        const std::string name = std::to_string(i);
        Add(m_roots, name, z);
        expected[z].push_back(name);
    }
    RenderRoots(m_roots, m_context);
    std::vector<std::string> order = expected[0];
    order.insert(order.end(), expected[1].begin(), expected[1].end());
    order.insert(order.end(), expected[2].begin(), expected[2].end());
    EXPECT_EQ(order, Names(m_log.drawn));
}

TEST_F(ElementTree, HitTestPrefersChildrenAndSkipsNoHitTestElementsOnly)
{
    struct SCase
    {
        bool parentHits, parentNoHitTest, childHits, childVisible;
        const char* expected; // "" for none
    };
    // The no-hit-test flag takes out the element itself but not its children: row three still
    // finds the child, while row four, where the child misses, finds nothing.
    const SCase cases[] = {
        {true, false, true, true, "child"},   {true, false, false, true, "parent"},
        {true, true, true, true, "child"},    {true, true, false, true, ""},
        {false, false, true, false, "child"}, // visibility is not consulted
    };
    for (const SCase& c : cases)
    {
        CTreeRoot<CElement> roots;
        CProbe* parent = Add(roots, "parent", 0, c.parentHits);
        parent->SetNoHitTest(c.parentNoHitTest);
        Add(*parent, "child", 0, c.childHits)->SetVisible(c.childVisible);
        const CPointer<CElement> found = FindElementAt(&roots, 1, 1);
        EXPECT_EQ(c.expected, found ? found->GetName() : std::string())
            << c.parentHits << c.parentNoHitTest << c.childHits << c.childVisible;
    }
}

TEST_F(ElementTree, WorldMatrixMapsLocalPointsThroughTheElementThenItsParent)
{
    // A positive quarter turn carries the x axis onto the y axis, so (1, 0) becomes (0, 1).
    const float halfPi = 1.57079632679f;
    struct SCase
    {
        const char* what;
        float hotX, hotY, scaleX, scaleY, angle, x, y; // the element
        bool hasParent;
        float parentX, parentY, parentScaleX, parentScaleY;
        float px, py;           // local point
        float expectX, expectY; // its screen place
    };
    // A point has the hot spot subtracted, is scaled, rotated and moved to the position, and then
    // goes through the parent in the same way. In the hot spot row (10, 5) minus (10, 5) is (0,
    // 0), which lands on (100, 50).
    const SCase cases[] = {
        {"identity", 0, 0, 1, 1, 0, 0, 0, false, 0, 0, 1, 1, 3, 4, 3, 4},
        {"hot spot to position", 10, 5, 1, 1, 0, 100, 50, false, 0, 0, 1, 1, 10, 5, 100, 50},
        {"scale", 0, 0, 2, 3, 0, 0, 0, false, 0, 0, 1, 1, 1, 1, 2, 3},
        {"rotation", 0, 0, 1, 1, halfPi, 0, 0, false, 0, 0, 1, 1, 1, 0, 0, 1},
        // (2,0) - (1,0) = (1,0); x2 = (2,0); rotated (0,2); + (10,20)
        {"all steps in order", 1, 0, 2, 2, halfPi, 10, 20, false, 0, 0, 1, 1, 2, 0, 10, 22},
        // (1,0) + (5,0) = (6,0); parent x2 = (12,0); + (100,7)
        {"parent applies after", 0, 0, 1, 1, 0, 5, 0, true, 100, 7, 2, 2, 1, 0, 112, 7},
        // a mirrored parent negates the angle: (1,0) turns by -0.5, then x is mirrored
        {"mirrored parent", 0, 0, 1, 1, 0.5f, 0, 0, true, 0, 0, -1, 1, 1, 0, -std::cos(0.5f),
         -std::sin(0.5f)},
    };
    for (const SCase& c : cases)
    {
        CTreeRoot<CElement> roots;
        CProbe* parent = Add(roots, "parent");
        parent->SetPosition(c.parentX, c.parentY);
        parent->SetScale(c.parentScaleX, c.parentScaleY);
        // Without a parent in the case, the element becomes a second root and the parent probe
        // plays no part in the result.
        CProbe* element = Add(c.hasParent ? static_cast<CTreeRoot<CElement>&>(*parent) : roots, "e");
        element->SetHotSpot(c.hotX, c.hotY);
        element->SetScale(c.scaleX, c.scaleY);
        element->SetRotation(c.angle);
        element->SetPosition(c.x, c.y);

        // The parent is never updated on its own here, so this call must also bring in the
        // parent's present transform.
        element->UpdateTransform(1);
        float x = c.px, y = c.py;
        element->GetWorldMatrix().TransformPoint(x, y);
        EXPECT_NEAR(c.expectX, x, 1e-4f) << c.what;
        EXPECT_NEAR(c.expectY, y, 1e-4f) << c.what;
        EXPECT_FALSE(element->IsTransformDirty()) << c.what;
    }
}

TEST_F(ElementTree, AnUnchangedRootKeepsItsMatrixAndOldFrameId)
{
    CProbe* root = Add(m_roots, "root");
    root->SetPosition(4, 0);
    RenderRoots(m_roots, m_context);
    RenderRoots(m_roots, m_context);
    // The stored id is that of the last compute, not of the last draw: the second render ran with
    // id 2, but nothing had changed.
    EXPECT_EQ(1, root->GetFrameId());
    EXPECT_FLOAT_EQ(4, m_log.drawn.back().x);
}

TEST_F(ElementTree, AChildHiddenWhileItsParentMovedDrawsAtTheNewPlaceWhenShown)
{
    CProbe* parent = Add(m_roots, "parent");
    CProbe* child = Add(*parent, "child");
    child->SetPosition(1, 0);
    RenderRoots(m_roots, m_context);
    EXPECT_FLOAT_EQ(1, m_log.drawn.back().x);

    child->SetVisible(false);
    parent->SetPosition(100, 0);
    // The hidden child is not visited here, so its matrix still holds the parent's old place. The
    // next render must notice that although the parent does not move again: 100 + 1 = 101.
    RenderRoots(m_roots, m_context);
    child->SetVisible(true);
    m_log.drawn.clear();
    RenderRoots(m_roots, m_context);

    ASSERT_EQ((std::vector<std::string>{"parent", "child"}), Names(m_log.drawn));
    EXPECT_FLOAT_EQ(101, m_log.drawn[1].x);
}

TEST_F(ElementTree, FrameIdsWrapAfter1000AndAMoveOnTheRepeatedIdIsDrawn)
{
    CProbe* element = Add(m_roots, "e");
    RenderRoots(m_roots, m_context);
    ASSERT_EQ(1, m_context.GetFrameId());
    // Adds 999 renders to the first one. The element stays unchanged throughout, so its last
    // compute remains the one under id 1.
    for (int i = 2; i <= 1000; ++i)
        RenderRoots(m_roots, m_context);
    EXPECT_EQ(1000, m_context.GetFrameId());

    element->SetPosition(50, 60);
    // Equal ids alone would make the matrix look current; the change of position has to force a
    // new compute.
    RenderRoots(m_roots, m_context); // id 1 again, the id of its last compute
    EXPECT_EQ(1, m_context.GetFrameId());
    EXPECT_FLOAT_EQ(50, m_log.drawn.back().x);
    EXPECT_FLOAT_EQ(60, m_log.drawn.back().y);
}

TEST_F(ElementTree, UpdateReachesEveryChildButTheRootListFilterIsTheCallers)
{
    CProbe* parent = Add(m_roots, "parent");
    Add(*parent, "inactive")->SetInactive(true);
    Add(*parent, "active");
    // Called on the parent directly, so no root loop can filter. The inactive flag does not stop a
    // parent from updating its child.
    parent->Update(0.1f);
    EXPECT_EQ((std::vector<std::string>{"parent", "inactive", "active"}), m_log.updates);
}

TEST_F(ElementTree, ListsOwnTheirChildrenAndUnlinkThemOnEveryExit)
{
    // Declared outside the block so that it outlives the root list and holds the last reference to
    // the child.
    CPointer<CElement> kept;
    {
        CTreeRoot<CElement> roots;
        CProbe* parent = Add(roots, "parent");
        CProbe* child = Add(*parent, "child");
        CProbe* other = Add(*parent, "other");
        kept = child;

        // Moving to another list: one entry, the new parent, one extra count.
        CProbe* second = Add(roots, "second");
        EXPECT_TRUE(second->AddChild(other));
        EXPECT_EQ(1u, parent->GetChildCount());
        EXPECT_EQ(second, other->GetParent());
        // The old list gave up its reference when the new one took its own; a count of 2 would
        // mean the element leaks later.
        EXPECT_EQ(1, other->GetRefCount());

        // A node cannot hold itself, directly or through a descendant.
        EXPECT_FALSE(child->AddChild(child));
        // Accepting an ancestor as a child would close a ring of counted references that never
        // drops to zero.
        EXPECT_FALSE(child->AddChild(parent));
        EXPECT_FALSE(parent->AddChild(nullptr));
        EXPECT_EQ(parent, child->GetParent());

        EXPECT_TRUE(roots.RemoveChild(second)); // deletes second and with it other
        EXPECT_EQ((std::vector<std::string>{"second", "other"}), m_log.destroyed);
        EXPECT_FALSE(roots.RemoveChild(second));
    }
    // The root list went: the parent was deleted, the held child survives unlinked.
    EXPECT_EQ((std::vector<std::string>{"second", "other", "parent"}), m_log.destroyed);
    ASSERT_FALSE(kept.IsEmpty());
    EXPECT_EQ(nullptr, kept->GetParent());
    EXPECT_EQ(1, kept->GetRefCount());
}

TEST_F(ElementTree, AListedElementDeletedDirectlyLeavesNoEntryBehind)
{
    CProbe* parent = Add(m_roots, "parent");
    CProbe* child = Add(*parent, "child");
    // The destructor has to take the element off its parent's list. A leftover entry would be used
    // by the render below and released again at teardown.
    delete child;
    EXPECT_EQ(0u, parent->GetChildCount());
    RenderRoots(m_roots, m_context);
    EXPECT_EQ((std::vector<std::string>{"child"}), m_log.destroyed);
}
} // namespace

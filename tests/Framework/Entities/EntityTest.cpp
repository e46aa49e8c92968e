/*
 * Checks what depends on an entity's place in a tree: screen values, names, notifications,
 * visibility and destruction. Entities hold local values and the screen getters combine them with
 * those of the parents above, so tests change one link and read the result further down. Plain
 * entities live on the stack and are not added to the manager, yet Show still puts them on its
 * render list. They are gone again before TearDown compares the instance count.
 */
#include "EntityFixture.h"

#include <cmath>
#include <limits>

namespace
{
const float kPi = 3.14159265358979f;

bool InRenderList(EntityManager* manager, const CEntity* e)
{
    // Searches the list itself, so the entity's own IsInRenderList flag can be checked against it.
    for (const CEntity* entry : manager->GetRenderList())
        if (entry == e)
            return true;
    return false;
}
} // namespace

class EntityTest : public EntityFixture
{
};

TEST_F(EntityTest, ScreenPositionFollowsParentTransform)
{
    struct Case
    {
        const char* what;
        float parentX, parentY, parentAngle, parentScaleX, parentScaleY;
        float childX, childY;
        float scrX, scrY;
    };
    // The child's offset is scaled and turned, then added to the parent's position. In the first
    // case (10, 0) becomes (20, 0), a quarter turn makes it (0, 20), and the result is (100, 120).
    // Positive angles turn x towards y, so in the last case (0, 10) becomes (-10, 0).
    const Case cases[] = {
        {"quarter turn, scale 2", 100, 100, kPi / 2, 2, 2, 10, 0, 100, 120},
        {"unrotated, uneven scale", 50, 20, 0, 2, 3, 10, 10, 70, 50},
        {"half turn", 0, 0, kPi, 1, 1, 10, 5, -10, -5},
        {"quarter turn, y offset goes left", 0, 0, kPi / 2, 1, 1, 0, 10, -10, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CEntity parent;
        parent.SetXY(c.parentX, c.parentY);
        parent.SetAngle(c.parentAngle);
        parent.SetScaleX(c.parentScaleX);
        parent.SetScaleY(c.parentScaleY);
        CEntity child;
        child.SetXY(c.childX, c.childY);
        child.AttachTo(&parent);
        EXPECT_NEAR(c.scrX, child.GetScrX(), 1e-4);
        EXPECT_NEAR(c.scrY, child.GetScrY(), 1e-4);
    }
}

TEST_F(EntityTest, ChainValuesSumMultiplyOrInherit)
{
    CEntity root, middle, leaf;
    middle.AttachTo(&root);
    leaf.AttachTo(&middle);
    root.SetZ(10);
    middle.SetZ(-3);
    leaf.SetZ(1);
    root.SetAngle(0.5f);
    leaf.SetAngle(0.25f);
    root.SetOpacity(0.5f);
    middle.SetOpacity(0.5f);
    root.SetScaleX(2);
    root.SetScaleY(0.5f);
    leaf.SetScaleY(3);
    // Depths add up to 10 - 3 + 1, angles to 0.5 + 0 + 0.25, and opacities multiply to 0.5 * 0.5 *
    // 1.
    EXPECT_FLOAT_EQ(8, leaf.GetScrZ());
    EXPECT_FLOAT_EQ(0.75f, leaf.GetScrAngle());
    EXPECT_FLOAT_EQ(0.25f, leaf.GetScrOpacity());
    // Scales are products per axis; the scalar scale is the larger after the products.
    EXPECT_FLOAT_EQ(2, leaf.GetScrScaleX());
    // y gives 0.5 * 1 * 3 = 1.5 against 2 for x, so the screen scale is 2. The leaf's own scale is
    // the larger of 1 and 3.
    EXPECT_FLOAT_EQ(1.5f, leaf.GetScrScaleY());
    EXPECT_FLOAT_EQ(2, leaf.GetScrScale());
    EXPECT_FLOAT_EQ(3, leaf.GetScale());

    // The layer is the first non-zero one upwards, not a sum.
    EXPECT_EQ(0, leaf.GetLayer());
    // A layer of 0 counts as unset, so the leaf goes on looking upwards and takes the nearest one
    // that was set.
    root.SetLayer(3);
    EXPECT_EQ(3, leaf.GetLayer());
    middle.SetLayer(2);
    EXPECT_EQ(2, leaf.GetLayer());
    EXPECT_EQ(3, root.GetLayer());
}

TEST_F(EntityTest, OpacityIsClamped)
{
    const struct
    {
        float in, stored;
    } cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.4f, 0.4f}, {0, 0}, {1, 1}};
    CEntity e;
    for (const auto& c : cases)
    {
        e.SetOpacity(c.in);
        EXPECT_FLOAT_EQ(c.stored, e.GetOpacity()) << c.in;
    }
    e.SetOpacity(0.3f);
    // NaN fails every range comparison, so it needs a rule of its own: the old value stays.
    e.SetOpacity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(0.3f, e.GetOpacity());
}

TEST_F(EntityTest, SettingScreenPosition)
{
    CEntity parent;
    parent.SetXY(100, 50);
    parent.SetAngle(kPi / 2);
    CEntity child;
    child.AttachTo(&parent);

    // Under a rotated, unscaled parent SetScrXY is the inverse of GetScrX/Y.
    child.SetScrXY(80, 70);
    // The offset (-20, 20) turned back by a quarter is (20, 20), the local position that leads to
    // this point.
    EXPECT_NEAR(80, child.GetScrX(), 1e-4);
    EXPECT_NEAR(70, child.GetScrY(), 1e-4);

    // SetScrX ignores the rotation: it only subtracts and divides.
    child.SetXY(0, 0);
    child.SetScrX(130);
    // 130 - 100 = 30 goes into x, but the parent's turn sends it along the screen's y axis: screen
    // x stays 100 and screen y becomes 50 + 30.
    EXPECT_FLOAT_EQ(30, child.GetX());
    EXPECT_NEAR(100, child.GetScrX(), 1e-4);
    EXPECT_NEAR(80, child.GetScrY(), 1e-4);

    // Only the parent's own scale divides, not its screen scale.
    CEntity grandparent;
    grandparent.SetScale(2);
    parent.AttachTo(&grandparent);
    parent.SetXY(10, 10);
    parent.SetAngle(0);
    parent.SetScale(1);
    child.SetScrY(40);
    // The parent's screen y is 10 * 2 = 20, so the result is (40 - 20) / 1 = 20. Dividing by the
    // screen scale of 2 would give 10.
    EXPECT_FLOAT_EQ(20, child.GetY());

    // A parent scale of 0 keeps the local value instead of making it infinite.
    parent.SetScale(0);
    child.SetXY(7, 9);
    child.SetScrXY(500, 500);
    child.SetScrX(300);
    EXPECT_FLOAT_EQ(7, child.GetX());
    EXPECT_FLOAT_EQ(9, child.GetY());

    // Without a parent the value is copied.
    CEntity root;
    root.SetScrXY(3, 4);
    EXPECT_EQ(3, root.GetX());
    EXPECT_EQ(4, root.GetY());
}

TEST_F(EntityTest, UnrotatedScreenPositionIgnoresAngle)
{
    CEntity parent;
    parent.SetXY(100, 100);
    parent.SetAngle(1.0f);
    parent.SetScaleX(2);
    parent.SetScaleY(3);
    CEntity child;
    child.SetXY(10, 5);
    child.AttachTo(&parent);
    EXPECT_FLOAT_EQ(120, child.GetUnrotatedScrX());
    EXPECT_FLOAT_EQ(115, child.GetUnrotatedScrY());
}

TEST_F(EntityTest, OnlyPositionAndScaleSettersNotifyAndChildrenHearIt)
{
    CProbe* parent = Make("p");
    CProbe* child = Make("c");
    child->AttachTo(parent);
    EXPECT_EQ(Tags{"c"}, Calls("attached"));
    EXPECT_TRUE(Calls("position").empty());

    m_journal.clear();
    parent->SetXY(1, 2);
    parent->SetScrXY(3, 4);
    parent->SetX(5);
    // SetXY reports once for both coordinates, and the parent is told before the child.
    EXPECT_EQ((Tags{"p", "c", "p", "c", "p", "c"}), Calls("position"));
    parent->SetScale(2);
    parent->SetScaleY(3);
    EXPECT_EQ((Tags{"p", "c", "p", "c"}), Calls("scale"));

    m_journal.clear();
    parent->SetAngle(1);
    parent->SetOpacity(0.5f);
    parent->SetZ(4);
    parent->SetLayer(2);
    EXPECT_TRUE(m_journal.empty());
    delete child;
    delete parent;
}

TEST_F(EntityTest, AttachingAndNames)
{
    CEntity menu, button, label, other;
    menu.SetName("menu");
    button.SetName("button");
    label.SetName("label");
    button.AttachTo(&menu);
    label.AttachTo(&button);
    EXPECT_EQ("menu.button.label", label.GetFullName());
    EXPECT_EQ("label", label.GetName());
    other.AttachTo(&menu);
    // The dot is added even when the entity has no name.
    EXPECT_EQ("menu.", other.GetFullName());

    // Null keeps the parent; the current parent moves the entity to the end.
    button.AttachTo(nullptr);
    EXPECT_EQ(&menu, button.GetParent());
    button.AttachTo(&menu);
    EXPECT_EQ((std::vector<CEntity*>{&other, &button}), menu.GetChildren());

    // A cycle is refused and leaves the tree as it was.
    menu.AttachTo(&menu);
    // The menu is already above the label, so this link would close a loop and a walk up the
    // parents would never end.
    menu.AttachTo(&label);
    EXPECT_EQ(nullptr, menu.GetParent());
    EXPECT_EQ(&button, label.GetParent());
    EXPECT_EQ("menu.button.label", label.GetFullName());

    button.Detach();
    EXPECT_EQ(nullptr, button.GetParent());
    EXPECT_EQ(std::vector<CEntity*>{&other}, menu.GetChildren());
}

TEST_F(EntityTest, DestroyMarksTheSubtreeWithoutDetaching)
{
    CEntity parent, child, grandchild, sibling;
    child.AttachTo(&parent);
    grandchild.AttachTo(&child);
    sibling.AttachTo(&parent);
    child.Destroy();
    EXPECT_TRUE(parent.IsAlive());
    EXPECT_TRUE(sibling.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(grandchild.IsAlive());
    EXPECT_FALSE(grandchild.IsVisible());
    EXPECT_EQ(&child, grandchild.GetParent());
    EXPECT_EQ(&parent, child.GetParent());
}

TEST_F(EntityTest, DeletingAParentOrphansItsChildren)
{
    CEntity* parent = new CEntity();
    parent->SetXY(100, 100);
    parent->SetScale(2);
    CEntity child;
    child.SetXY(10, 20);
    child.AttachTo(parent);
    EXPECT_FLOAT_EQ(120, child.GetScrX());
    delete parent;
    EXPECT_EQ(nullptr, child.GetParent());
    EXPECT_EQ(10, child.GetX());
    EXPECT_EQ(20, child.GetY());
    // The local values stay as they are, so the child jumps from 100 + 10 * 2 = 120 to 10 on
    // screen.
    EXPECT_EQ(10, child.GetScrX());
}

TEST_F(EntityTest, HidingAParentTakesItsSubtreeOutOfTheRenderList)
{
    CEntity root, shown, ownHidden, invisible, deep;
    shown.AttachTo(&root);
    ownHidden.AttachTo(&root);
    invisible.AttachTo(&root);
    deep.AttachTo(&shown);
    ownHidden.Hide();
    invisible.SetVisible(false);
    root.Show();
    // Showing the root reaches the whole subtree: children hidden or invisible on their own stay
    // out, and deep comes in through shown.
    EXPECT_TRUE(InRenderList(m_manager, &root));
    EXPECT_TRUE(InRenderList(m_manager, &shown));
    EXPECT_TRUE(InRenderList(m_manager, &deep));
    EXPECT_FALSE(InRenderList(m_manager, &ownHidden));
    EXPECT_FALSE(InRenderList(m_manager, &invisible));

    root.Hide();
    EXPECT_TRUE(m_manager->GetRenderList().empty());
    for (const CEntity* e : {&root, &shown, &ownHidden, &invisible, &deep})
        EXPECT_FALSE(e->IsInRenderList());
    EXPECT_TRUE(deep.IsHidden());

    root.Show();
    EXPECT_EQ(3u, m_manager->GetRenderList().size());
    EXPECT_FALSE(InRenderList(m_manager, &ownHidden));
    EXPECT_FALSE(InRenderList(m_manager, &invisible));

    // Detaching from a hidden parent does not recompute: the child stays out
    // until its own next visibility change.
    root.Hide();
    deep.Detach();
    // It was hidden only through the root, so it counts as shown again although the list does not
    // have it yet.
    EXPECT_FALSE(deep.IsHidden());
    EXPECT_FALSE(InRenderList(m_manager, &deep));
    deep.SetVisible(true);
    EXPECT_TRUE(InRenderList(m_manager, &deep));
}

TEST_F(EntityTest, UnregisteredEntityDeletedByItsOwnerLeavesTheRenderList)
{
    CProbe* parent = Register("parent");
    CProbe* caption = Make("caption");
    caption->AttachTo(parent); // shown under a visible parent: drawn, never updated
    Frame();
    m_journal.clear();
    Frame();
    EXPECT_EQ(2u, Calls("render").size());
    EXPECT_EQ(Tags{"parent"}, Calls("update"));
    m_journal.clear();
    // The caption was never registered, so its deletion alone has to take it off the parent's
    // child list and the render list; the next frame would otherwise draw freed memory.
    delete caption;
    EXPECT_TRUE(parent->GetChildren().empty());
    Frame();
    EXPECT_EQ(Tags{"parent"}, Calls("render"));
}

TEST_F(EntityTest, InstanceCountTracksLiveEntities)
{
    const int before = ZelvoFramework::CCountBase::s_instanceCount;
    {
        CEntity a, b;
        EXPECT_EQ(before + 2, ZelvoFramework::CCountBase::s_instanceCount);
    }
    EXPECT_EQ(before, ZelvoFramework::CCountBase::s_instanceCount);
}

TEST(EntityWithoutEngine, WorksWithoutAManager)
{
    // Before the engine exists (or after its teardown) entities keep working
    // and simply reach no manager.
    ZelvoFramework::CEngine* const saved = g_engine;
    // Null for the block below only: both entities are constructed and destroyed without an
    // engine, and the saved pointer is put back for later tests.
    g_engine = nullptr;
    {
        CEntity parent, child;
        child.AttachTo(&parent);
        parent.Hide();
        parent.SetZ(3);
        EXPECT_TRUE(child.IsHidden());
        EXPECT_FALSE(child.IsInRenderList());
        EXPECT_EQ(nullptr, child.GetEngine());
    }
    g_engine = saved;
}

/*
 * Runs probes through frames of the entity manager and compares the journal with the calls and the
 * order expected. Together the tests pin the phases of one update: entities already destroyed
 * leave, the rest are updated in registration order, and newly added ones are merged at the end.
 * Rendering then goes by layer and depth. Tests often run a frame before the part they check,
 * because an added entity is neither found by name nor updated until an update has merged it.
 */
#include "EntityFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"

namespace
{
// Both an entity and a reference-counted object, so the manager has to give up its reference
// instead of calling delete.
class CCountedProbe : public CProbe, public CRefCounter
{
  public:
    using CProbe::CProbe;
};
} // namespace

class EntityManagerTest : public EntityFixture
{
  protected:
    CProbe* Placed(const std::string& tag, float layer, float z)
    {
        CProbe* probe = Register(tag);
        probe->SetLayer(layer);
        probe->SetZ(z);
        return probe;
    }
};

TEST_F(EntityManagerTest, DrawsByEffectiveLayerThenScreenZ)
{
    Placed("z5", 2, 5);
    Placed("z1", 2, 1);
    Placed("layer1", 1, 100);
    Placed("layer2.5", 2.5f, 1000);
    CProbe* parent = Placed("parent", 3, -50);
    CProbe* child = Placed("child", 0, 1); // layer 3 through its parent, screen z -49
    child->AttachTo(parent);
    Placed("z0", 3, 0);
    Frame();
    // Layer decides first, so layer1 leads in spite of its z of 100. Within layer 3 the screen
    // depths are -50, -49 and 0.
    EXPECT_EQ((Tags{"layer1", "z1", "z5", "layer2.5", "parent", "child", "z0"}), Calls("render"));

    // A parent's z moves its children with it.
    m_journal.clear();
    parent->SetZ(10);
    Frame();
    EXPECT_EQ((Tags{"layer1", "z1", "z5", "layer2.5", "z0", "parent", "child"}), Calls("render"));
    EXPECT_FALSE(m_manager->IsRenderListDirty());
}

TEST_F(EntityManagerTest, NanDepthsKeepTheSortSound)
{
    // NaN makes plain < comparisons inconsistent, which can send a sort out of
    // its range; NaN depths go last in their layer instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Gives 20 probes a NaN layer. Of the 40 on layer 1, the 20 odd ones get depths 60 - i and the
    // 20 even ones get NaN.
    for (int i = 0; i < 60; ++i)
        Placed(std::to_string(i), (i % 3 == 0) ? nan : 1.0f, (i % 2 == 0) ? nan : static_cast<float>(60 - i));
    Frame();
    const Tags drawn = Calls("render");
    ASSERT_EQ(60u, drawn.size());
    // No duplicates among 60 names means that each probe was drawn exactly once; a broken sort
    // could lose one and repeat another.
    Tags sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());

    // Layer 1 with numeric depths first (ascending), then layer 1 with NaN,
    // then the NaN layer.
    std::vector<float> keys;
    // One number stands for the expected group: numeric depths stay below 60, NaN depths become
    // 1000 and NaN layers 2000.
    for (const CEntity* e : m_manager->GetRenderList())
        keys.push_back(std::isnan(e->GetLayer()) ? 2000.0f : std::isnan(e->GetZ()) ? 1000.0f : e->GetZ());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(EntityManagerTest, EntitiesAddedDuringUpdateAreDrawnAtOnceAndUpdatedNextFrame)
{
    CProbe* spawner = Register("spawner");
    Frame();
    // Added outside an update: merged only at the end of the next one.
    EXPECT_EQ(Tags{"spawner"}, Calls("render"));
    EXPECT_TRUE(Calls("update").empty());

    bool spawned = false;
    spawner->m_onUpdate = [&]
    {
        if (!spawned)
        {
            spawned = true;
            Register("spawned");
        }
    };
    m_journal.clear();
    Frame();
    EXPECT_EQ(Tags{"spawner"}, Calls("update"));
    // The new probe was merged at the end of the update, in time for this frame's render but too
    // late to be updated in it.
    EXPECT_EQ(2u, Calls("render").size());

    m_journal.clear();
    Frame();
    EXPECT_EQ((Tags{"spawner", "spawned"}), Calls("update"));
}

TEST_F(EntityManagerTest, FindByNameSearchesMergedEntitiesByFullName)
{
    CProbe* menu = Register("menu");
    CProbe* label = Register("label");
    label->AttachTo(menu);
    EXPECT_EQ(nullptr, m_manager->FindByName("menu"));
    m_manager->Update(0);
    EXPECT_EQ(menu, m_manager->FindByName("menu"));
    EXPECT_EQ(label, m_manager->FindByName("menu.label"));
    // An attached entity is found under its path from the root, so its own name alone finds
    // nothing.
    EXPECT_EQ(nullptr, m_manager->FindByName("label"));
    EXPECT_EQ(nullptr, m_manager->FindByName(""));
}

TEST_F(EntityManagerTest, UpdateSkipsPausedAndNonUpdatableEntities)
{
    CProbe* parent = Register("parent");
    CProbe* child = Register("child");
    CProbe* sprite = Register("sprite");
    CProbe* hidden = Register("hidden");
    child->AttachTo(parent);
    sprite->SetUpdatable(false);
    hidden->Hide();
    Frame();

    m_journal.clear();
    parent->Stop();
    Frame();
    // The child is paused through its parent, the sprite is not updatable, and hiding does not
    // stop updates.
    EXPECT_EQ(Tags{"hidden"}, Calls("update"));
    EXPECT_EQ(3u, Calls("render").size()); // paused entities are still drawn

    m_journal.clear();
    parent->Go();
    Frame();
    EXPECT_EQ((Tags{"parent", "child", "hidden"}), Calls("update"));
}

TEST_F(EntityManagerTest, DestroyedSubtreeIsDeletedOnTheNextUpdateAndNeverTouchedAgain)
{
    CProbe* first = Register("first");
    CProbe* parent = Register("parent");
    CProbe* child = Register("child");
    CProbe* grandchild = Register("grandchild");
    CProbe* victim = Register("victim");
    CProbe* last = Register("last");
    child->AttachTo(parent);
    grandchild->AttachTo(child);
    Frame();

    // Marked from outside: neither drawn nor updated from now on.
    parent->Destroy();
    // Marked during the update phase by an entity before it: skipped at once.
    first->m_onUpdate = [&] { victim->Destroy(); };
    m_journal.clear();
    m_manager->Render();
    Tags drawn = Calls("render");
    // All depths are equal here, so the names are sorted to leave the order of ties open.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ((Tags{"first", "last", "victim"}), drawn);
    // The marked subtree is deleted before the update phase. The victim is marked only during that
    // phase, so it is skipped now and deleted by the next update.
    m_manager->Update(0);
    EXPECT_EQ((Tags{"parent", "child", "grandchild"}), Calls("delete"));
    EXPECT_EQ((Tags{"first", "last"}), Calls("update"));

    m_journal.clear();
    // The callback uses the victim, which is about to be deleted, so it must not run again.
    first->m_onUpdate = nullptr;
    Frame();
    EXPECT_EQ(Tags{"victim"}, Calls("delete"));
    EXPECT_EQ((std::vector<CEntity*>{first, last}), m_manager->GetEntities());
    m_journal.clear();
    Frame();
    Frame();
    for (const std::string& entry : m_journal)
        EXPECT_TRUE(entry.rfind("first:", 0) == 0 || entry.rfind("last:", 0) == 0) << entry;
}

TEST_F(EntityManagerTest, EntityDestroyedBeforeItsMergeIsMergedUndrawnThenDeleted)
{
    CProbe* doomed = Register("doomed");
    doomed->Destroy();
    // The sweep for destroyed entities comes before the merge, so this frame only moves the entity
    // into the list and the next one deletes it.
    Frame();
    EXPECT_EQ(std::vector<CEntity*>{doomed}, m_manager->GetEntities());
    EXPECT_FALSE(doomed->IsInRenderList());
    EXPECT_TRUE(Calls("render").empty());
    Frame();
    EXPECT_EQ(Tags{"doomed"}, Calls("delete"));
    EXPECT_TRUE(m_manager->GetEntities().empty());
}

TEST_F(EntityManagerTest, ModalStackActivatesItsTop)
{
    CProbe* a = Register("a");
    CProbe* b = Register("b");
    CProbe* outsider = Register("outsider");
    Frame();
    m_journal.clear();

    m_manager->RemoveModal(a); // empty stack: nothing at all
    EXPECT_TRUE(m_journal.empty());

    m_manager->PushModal(a);
    m_manager->PushModal(b);
    EXPECT_EQ((Tags{"a:activate", "a:deactivate", "b:activate"}), m_journal);
    EXPECT_EQ(b, m_manager->GetActiveEntity());

    // Not a member: deactivated all the same, the stack stays as it was.
    m_journal.clear();
    m_manager->RemoveModal(outsider);
    EXPECT_EQ(Tags{"outsider:deactivate"}, m_journal);
    EXPECT_EQ((std::vector<CEntity*>{a, b}), m_manager->GetModalStack());

    // The top: the one below becomes active.
    m_journal.clear();
    m_manager->RemoveModal(b);
    EXPECT_EQ((Tags{"b:deactivate", "a:activate"}), m_journal);

    // Below the top: removed, the top hears nothing.
    m_manager->PushModal(b);
    m_journal.clear();
    m_manager->RemoveModal(a);
    EXPECT_EQ(Tags{"a:deactivate"}, m_journal);
    EXPECT_EQ(std::vector<CEntity*>{b}, m_manager->GetModalStack());

    // A destroyed top leaves at the next update without an OnDeactivate; the
    // one below is activated.
    m_manager->PushModal(a);
    m_manager->PushModal(outsider);
    m_journal.clear();
    outsider->Destroy();
    m_manager->Update(0);
    // The next entity is activated before the destroyed one is deleted. The updates then follow
    // registration order, not stack order.
    EXPECT_EQ((Tags{"a:activate", "outsider:delete", "a:update", "b:update"}), m_journal);
    EXPECT_EQ(a, m_manager->GetActiveEntity());
}

TEST_F(EntityManagerTest, TopPushedTwiceThenDestroyedLeavesNoDanglingCopy)
{
    CProbe* below = Register("below");
    CProbe* top = Register("top");
    Frame();
    m_manager->PushModal(below);
    m_manager->PushModal(top);
    m_journal.clear();
    // A second push is not filtered out: the entity is deactivated and activated as if two
    // entities changed places, and the stack holds it twice.
    m_manager->PushModal(top);
    EXPECT_EQ((Tags{"top:deactivate", "top:activate"}), m_journal);
    EXPECT_EQ((std::vector<CEntity*>{below, top, top}), m_manager->GetModalStack());

    m_journal.clear();
    top->Destroy();
    Frame();
    Frame();
    // Both entries have to go together, or the lower one would point at deleted memory. The entity
    // below is activated once, not once for each removed entry.
    EXPECT_EQ(std::vector<CEntity*>{below}, m_manager->GetModalStack());
    EXPECT_EQ(Tags{"below"}, Calls("activate"));
    EXPECT_EQ(Tags{"top"}, Calls("delete"));
}

TEST_F(EntityManagerTest, AddingTheSameEntityTwiceRegistersItOnce)
{
    CProbe* twice = Register("twice");
    m_manager->AddEntity(twice);
    m_manager->AddEntity(nullptr);
    EXPECT_TRUE(twice->IsRegistered());
    Frame();
    Frame();
    EXPECT_EQ(Tags{"twice"}, Calls("registered"));
    // The first frame merges and the second updates, so a single call shows that the list holds
    // the entity once.
    EXPECT_EQ(Tags{"twice"}, Calls("update"));
    TearDownManager();
    EXPECT_EQ(Tags{"twice"}, Calls("delete"));
}

TEST_F(EntityManagerTest, CountedEntityIsReleasedNotDeleted)
{
    CCountedProbe* held = new CCountedProbe(m_journal, "held");
    CCountedProbe* alone = new CCountedProbe(m_journal, "alone");
    m_manager->AddEntity(held);
    m_manager->AddEntity(alone);
    EXPECT_EQ(1, held->GetRefCount());
    CPointer<CCountedProbe> holder(held);
    Frame();

    held->Destroy();
    alone->Destroy();
    Frame();
    // The outside reference postpones the deletion; the manager lets go.
    EXPECT_EQ(Tags{"alone"}, Calls("delete"));
    EXPECT_TRUE(m_manager->GetEntities().empty());
    EXPECT_EQ(1, held->GetRefCount());
    holder.Reset();
    EXPECT_EQ((Tags{"alone", "held"}), Calls("delete"));
    Frame();
}

TEST_F(EntityManagerTest, RegisteredEntityDeletedBehindTheManagersBackIsForgotten)
{
    CProbe* merged = Register("merged");
    CProbe* survivor = Register("survivor");
    Frame();
    CProbe* pending = Register("pending");
    m_manager->PushModal(merged);
    // One entity is in the list and on the modal stack, the other still waits for its merge.
    // Deleting them has to take them out of all these places, or the next frame would use freed
    // memory.
    delete merged;
    delete pending;
    EXPECT_EQ(nullptr, m_manager->GetActiveEntity());
    m_journal.clear();
    Frame();
    Frame();
    EXPECT_EQ((std::vector<CEntity*>{survivor}), m_manager->GetEntities());
    EXPECT_EQ((Tags{"survivor", "survivor"}), Calls("update"));
}

TEST_F(EntityManagerTest, NestedUpdateInsideAnEntityUpdateIsSafe)
{
    // A nested frame loop run from an entity's Update runs the manager again.
    CProbe* a = Register("a");
    CProbe* b = Register("b");
    CProbe* c = Register("c");
    Frame();
    bool nested = false;
    b->m_onUpdate = [&]
    {
        if (nested)
            return;
        nested = true;
        a->Destroy();
        m_manager->Update(0);
    };
    m_journal.clear();
    m_manager->Update(0);
    // The outer loop updates a and b; the inner update deletes a, then updates b and c; the outer
    // loop goes on with c. The list loses an entry while the outer loop runs, yet that loop
    // neither skips nor repeats c.
    EXPECT_EQ((Tags{"a", "b", "b", "c", "c"}), Calls("update"));
    EXPECT_EQ(Tags{"a"}, Calls("delete"));
    Frame();
    EXPECT_EQ((std::vector<CEntity*>{b, c}), m_manager->GetEntities());
}

TEST_F(EntityManagerTest, TeardownDeletesEveryEntityOnceWithoutNotifications)
{
    CProbe* owner = Register("owner");
    CProbe* owned = Register("owned");
    CProbe* top = Register("top");
    Frame();
    Register("pending");
    m_manager->PushModal(top);
    // A destructor that deletes another registered entity must not make the
    // manager delete that one again.
    owner->m_onDelete = [owned] { delete owned; };
    m_journal.clear();
    TearDownManager();
    // The top hears no OnDeactivate, and the entity still waiting for its merge is deleted last.
    EXPECT_EQ((Tags{"owner:delete", "owned:delete", "top:delete", "pending:delete"}), m_journal);
}

/*
 * Tests the counting of RefCountedHolder on Counted objects, whose destructor adds one to an int
 * owned by the test. A new object starts at count 0, so the first holder makes it 1, and the
 * object is deleted when its last holder lets go.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Base/Timer/RefCounted.h"

namespace
{

struct Counted : RefCounted
{
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    ~Counted() override { ++*m_deleted; }
    int* m_deleted;
    RefCountedHolder m_child;
};

TEST(RefCountedHolder, CountsCopiesMovesAndDeletesWithTheLastReference)
{
    int deleted = 0;
    Counted* object = new Counted(&deleted);
    EXPECT_EQ(object->GetRefCount(), 0);
    {
        RefCountedHolder a(object);
        EXPECT_EQ(object->GetRefCount(), 1);
        RefCountedHolder b(a);
        RefCountedHolder c;
        c = b;
        EXPECT_EQ(object->GetRefCount(), 3);

        RefCountedHolder moved(std::move(c));
        EXPECT_FALSE(c);
        EXPECT_EQ(object->GetRefCount(), 3);

        // Assigning through a reference and resetting to the object already held must both leave
        // the count at 3; releasing first is harmless only while other holders exist.
        const RefCountedHolder& self = moved;
        moved = self;
        moved.Reset(object);
        EXPECT_EQ(object->GetRefCount(), 3);

        b.Reset();
        moved = RefCountedHolder();
        EXPECT_EQ(object->GetRefCount(), 1);
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(a.GetAs<Counted>(), object);
    }
    EXPECT_EQ(deleted, 1);

    RefCountedHolder empty;
    RefCountedHolder emptyCopy(empty);
    emptyCopy.Reset();
    EXPECT_EQ(empty.Get(), nullptr);
}

TEST(RefCountedHolder, ReassigningToAnObjectOnlyTheOldOneHoldsKeepsIt)
{
    int deleted = 0;
    RefCountedHolder holder(new Counted(&deleted));
    Counted* child = new Counted(&deleted);
    holder.GetAs<Counted>()->m_child.Reset(child);

    // The argument lives only through the old object's m_child, so Reset has to take the new
    // reference before it drops the old one.
    holder.Reset(holder.GetAs<Counted>()->m_child.Get());
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(holder.Get(), child);
    EXPECT_EQ(child->GetRefCount(), 1);

    RefCountedHolder other(new Counted(&deleted));
    other.GetAs<Counted>()->m_child = holder;
    holder.Reset();
    // The source of the move sits inside the object that this assignment frees: deleted becomes 2
    // here and 3 at the last Reset.
    other = std::move(other.GetAs<Counted>()->m_child);
    EXPECT_EQ(other.Get(), child);
    other.Reset();
    EXPECT_EQ(deleted, 3);
}

} // namespace

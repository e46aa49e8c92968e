/*
 * Checks the reference counting behind CValueHolderPointer. Copies share one holder, and when the
 * last handle lets go, the holder is passed to the owner's method if one was given and is deleted
 * otherwise.
 */
#include "Framework/Core/ValueHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Shared by all counted holders, so a test must reset it first.
int g_deleted = 0;

class CCountedHolder : public CValueHolder<std::string>
{
  public:
    explicit CCountedHolder(const std::string& value) : CValueHolder<std::string>(value) {}
    ~CCountedHolder() override { ++g_deleted; }
};

class COwner
{
  public:
    // Takes over the holder: the value is saved before the delete.
    void Release(CValueHolder<std::string>* holder)
    {
        released.push_back(holder->m_value);
        delete holder;
    }
    std::vector<std::string> released;
};

typedef CValueHolderPointer<std::string, COwner> Handle;
} // namespace

TEST(ValueHolderTest, TheLastHandleGoesToTheOwnerExactlyOnce)
{
    // Declared outside the block because the last handle calls into it on leaving.
    COwner owner;
    {
        Handle first(new CValueHolder<std::string>("a"), &owner, &COwner::Release);
        Handle copy(first);
        Handle assigned;
        assigned = copy;
        assigned = assigned; // self-assignment keeps the reference
        EXPECT_EQ(first.GetHolder()->GetRefCount(), 3);
        first.Reset();
        copy = Handle();
        EXPECT_TRUE(owner.released.empty());
        EXPECT_EQ(assigned.Get(), "a");
    }
    EXPECT_EQ(owner.released, std::vector<std::string>{"a"});
}

TEST(ValueHolderTest, WithoutAnOwnerTheHolderIsDeleted)
{
    g_deleted = 0;
    CCountedHolder* kept = new CCountedHolder("kept");
    // With b the count is 2; when b goes it falls to 1, not 0, so the test deletes this holder
    // itself.
    kept->AddRef(); // a permanent reference
    {
        Handle a(new CCountedHolder("x"));
        Handle b(kept);
        Handle c(new CCountedHolder("y"));
        c = a; // drops "y"
        EXPECT_EQ(g_deleted, 1);
    }
    EXPECT_EQ(g_deleted, 2); // "x"; "kept" still has its permanent reference
    EXPECT_EQ(kept->GetRefCount(), 1);
    delete kept;

    Handle empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Get(), "");
    EXPECT_FALSE(static_cast<bool>(empty));
}

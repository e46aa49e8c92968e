/*
 * Checks when reference-counted objects die by having their destructors write to a shared list.
 * Each test moves, copies or replaces pointers in inner scopes and then compares the list, whose
 * order and length show an early, missing or repeated deletion. The fixture empties the list
 * first, as it is global to the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Core/InvocationArg.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"

namespace
{
// Records every destruction by name, so a double delete or an early one shows.
std::vector<std::string> g_destroyed;

class CNode : public CRefCounter
{
  public:
    explicit CNode(const std::string& name) : m_name(name) {}
    ~CNode() override { g_destroyed.push_back(m_name); }

    std::string m_name;
    // Lets one node hold the only reference to another, which the parent and child test needs.
    CPointer<CNode> m_child;
};

class RefCounting : public ::testing::Test
{
  protected:
    void SetUp() override { g_destroyed.clear(); }
};

TEST_F(RefCounting, CopiesShareOneCountAndTheLastOneDeletes)
{
    CNode* node = new CNode("a");
    // A new object starts at 0, not 1; the first pointer to take it brings the count to 1.
    EXPECT_EQ(0, node->GetRefCount());
    {
        CPointer<CNode> first(node);
        {
            CPointer<CNode> second(first);
            EXPECT_EQ(2, node->GetRefCount());
        }
        EXPECT_TRUE(g_destroyed.empty());
        EXPECT_EQ(1, node->GetRefCount());
    }
    EXPECT_EQ(std::vector<std::string>{"a"}, g_destroyed);
}

TEST_F(RefCounting, AssigningTheHeldObjectKeepsItAlive)
{
    CPointer<CNode> p(new CNode("a"));
    CNode* raw = p.Get();
    // The count is 1 here, so releasing the old object before adding the new reference would
    // delete the very object being assigned.
    p = raw;
    p = p;
    EXPECT_TRUE(g_destroyed.empty());
    EXPECT_EQ(1, raw->GetRefCount());
    EXPECT_EQ(raw, p.Get());
}

TEST_F(RefCounting, AssigningTheOnlyHoldersChildKeepsTheChild)
{
    // The parent holds the child's only reference and p holds the parent's.
    CPointer<CNode> p(new CNode("parent"));
    p->m_child = new CNode("child");
    // The right side lives inside the parent that this assignment destroys, so the child's
    // reference must be secured before the parent is released.
    p = p->m_child;
    EXPECT_EQ(std::vector<std::string>{"parent"}, g_destroyed);
    ASSERT_FALSE(p.IsEmpty());
    EXPECT_EQ("child", p->m_name);
    EXPECT_EQ(1, p->GetRefCount());
}

TEST_F(RefCounting, ReplacingResettingAndMovingReleaseExactlyOnce)
{
    CPointer<CNode> p(new CNode("a"));
    p = new CNode("b");
    EXPECT_EQ(std::vector<std::string>{"a"}, g_destroyed);

    CPointer<CNode> moved(std::move(p));
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(1, moved->GetRefCount());

    CPointer<CNode> other(new CNode("c"));
    other = std::move(moved); // c goes, b moves without a count change
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), g_destroyed);
    EXPECT_EQ(1, other->GetRefCount());

    other.Reset();
    // The pointer is already empty, so the second call must not release again.
    other.Reset();
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), g_destroyed);
}

class CRecordingCallback : public CInvocationArg<int>
{
  public:
    explicit CRecordingCallback(std::vector<int>* calls) : m_calls(calls) {}
    ~CRecordingCallback() override { g_destroyed.push_back("callback"); }
    void Invoke(int argument) override { m_calls->push_back(argument); }

  private:
    // Not owned: the vector has to outlive the callback, so the test declares it outside the inner
    // scope.
    std::vector<int>* m_calls;
};

TEST_F(RefCounting, CallbacksInvokeThroughTheBaseAndDieAsTheirOwnClass)
{
    std::vector<int> calls;
    {
        CPointer<CInvocationArg<int>> callback(new CRecordingCallback(&calls));
        callback->Invoke(7);
        EXPECT_EQ(nullptr, callback->GetTarget());

        CPointer<CInvocationArg<int>> plain(new CInvocationArg<int>());
        plain->Invoke(8); // the base does nothing
    }
    EXPECT_EQ(std::vector<int>{7}, calls);
    EXPECT_EQ(std::vector<std::string>{"callback"}, g_destroyed);
}
} // namespace

#pragma once
// An ordered list of counted child nodes, sorted by ascending z-order on demand.
// T derives CTreeLeave<T> and has GetZOrder().
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Framework/Core/GameLog.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"
#include "Framework/Core/TreeLeave.h"

template <class T> class CTreeRoot : public virtual CRefCounter
{
  public:
    typedef std::vector<CPointer<T>> ChildList;

    enum ETreeFlags : uint32_t
    {
        TreeNeedsSort = 1u << 0,
    };

    CTreeRoot() : m_treeFlags(0) {}
    CTreeRoot(const CTreeRoot&) = delete;
    CTreeRoot& operator=(const CTreeRoot&) = delete;
    ~CTreeRoot() override { ReleaseChildren(); }

    // Appends the child (one reference) and asks for a re-sort. A child that is
    // in another list moves here; this node itself or one of its ancestors is
    // refused, since the tree would hold itself.
    bool AddChild(T* child)
    {
        if (!child)
            return false;
        CTreeLeave<T>* leaf = child;
        if (leaf->m_parent == this)
            return true;
        if (IsSelfOrAncestor(child))
        {
            CGameLog::GetInstance().Error("Element tree: a node cannot become a child of itself or of "
                                          "its own descendant.");
            return false;
        }
        CPointer<T> keep(child);
        if (leaf->m_parent)
            leaf->m_parent->RemoveChild(child);
        m_children.push_back(keep);
        leaf->m_parent = this;
        m_treeFlags |= TreeNeedsSort;
        leaf->OnParentChanged();
        return true;
    }

    // Takes the child out of this list and drops the list's reference.
    bool RemoveChild(T* child)
    {
        for (typename ChildList::iterator it = m_children.begin(); it != m_children.end(); ++it)
        {
            if (it->Get() != child)
                continue;
            CPointer<T> keep(std::move(*it));
            m_children.erase(it);
            CTreeLeave<T>* leaf = child;
            leaf->m_parent = nullptr;
            leaf->OnParentChanged();
            return true;
        }
        return false;
    }

    // Stable: children of equal z keep their order.
    void SortChildren()
    {
        if (!(m_treeFlags & TreeNeedsSort))
            return;
        std::stable_sort(m_children.begin(), m_children.end(),
                         [](const CPointer<T>& l, const CPointer<T>& r)
                         { return l->GetZOrder() < r->GetZOrder(); });
        m_treeFlags &= ~static_cast<uint32_t>(TreeNeedsSort);
    }

    void SetNeedsSort() { m_treeFlags |= TreeNeedsSort; }
    bool NeedsSort() const { return (m_treeFlags & TreeNeedsSort) != 0; }

    const ChildList& GetChildren() const { return m_children; }
    size_t GetChildCount() const { return m_children.size(); }
    T* GetChild(size_t index) const { return index < m_children.size() ? m_children[index].Get() : nullptr; }

  protected:
    // Unlinks every child, then drops the references (children held nowhere
    // else are deleted).
    void ReleaseChildren()
    {
        ChildList children;
        children.swap(m_children);
        for (CPointer<T>& child : children)
        {
            CTreeLeave<T>* leaf = child.Get();
            leaf->m_parent = nullptr;
            leaf->OnParentChanged();
        }
    }

    uint32_t m_treeFlags;
    ChildList m_children;

  private:
    friend class CTreeLeave<T>;

    void DetachEntry(T* child)
    {
        for (typename ChildList::iterator it = m_children.begin(); it != m_children.end(); ++it)
        {
            if (it->Get() != child)
                continue;
            it->Detach();
            m_children.erase(it);
            break;
        }
        CTreeLeave<T>* leaf = child;
        leaf->m_parent = nullptr;
    }

    bool IsSelfOrAncestor(T* node) const
    {
        const CTreeRoot<T>* root = this;
        while (root)
        {
            const T* element = dynamic_cast<const T*>(root);
            if (!element)
                return false;
            if (element == node)
                return true;
            root = static_cast<const CTreeLeave<T>*>(element)->m_parent;
        }
        return false;
    }
};

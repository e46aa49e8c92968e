#pragma once
// A tree node that sits in the child list of a CTreeRoot. The link is not owned:
// the parent's list holds the reference to this node.
#include "Framework/Core/RefCounter.h"

template <class T> class CTreeRoot;

template <class T> class CTreeLeave : public virtual CRefCounter
{
  public:
    CTreeLeave() : m_parent(nullptr) {}
    CTreeLeave(const CTreeLeave&) = delete;
    CTreeLeave& operator=(const CTreeLeave&) = delete;

    // The list that holds this node: a parent node or a plain root; null when none.
    CTreeRoot<T>* GetParent() const { return m_parent; }

  protected:
    // Called after this node joined or left a list.
    virtual void OnParentChanged() {}

    // For the destructor of T: takes the parent's entry for this node out
    // without releasing it, since the object is already being destroyed.
    void UnlinkFromParent(T* self)
    {
        if (m_parent)
            m_parent->DetachEntry(self);
    }

  private:
    friend class CTreeRoot<T>;
    CTreeRoot<T>* m_parent;
};

#include "Framework/Core/TreeRoot.h"

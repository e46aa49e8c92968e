#pragma once
// A counted box around one value (a texture handle, a font, a control
// property) and the handle that shares it.
#include <cstddef>

#include "Framework/Core/RefCounter.h"

template <class T> class CValueHolder : public CRefCounter
{
  public:
    CValueHolder() : m_value() {}
    explicit CValueHolder(const T& value) : m_value(value) {}
    // Deletes the box only: whatever m_value refers to belongs to its owner.
    virtual ~CValueHolder() {}

    // Drops one reference without deleting at 0, so that a handle can pass the
    // last reference to the holder's owner. Returns the count left.
    int DropRef() { return --m_refCount; }

    T m_value;
};

// The handle: copying adds a reference; destroying or re-assigning drops one.
// At 0 the owner's release function gets the holder when both are set,
// otherwise the holder is deleted.
template <class T, class Owner> class CValueHolderPointer
{
  public:
    typedef CValueHolder<T> Holder;
    typedef void (Owner::*ReleaseFunction)(Holder*);

    CValueHolderPointer() : m_holder(nullptr), m_owner(nullptr), m_release(nullptr) {}
    CValueHolderPointer(Holder* holder, Owner* owner = nullptr, ReleaseFunction release = nullptr)
        : m_holder(holder), m_owner(owner), m_release(release)
    {
        if (m_holder)
            m_holder->AddRef();
    }
    CValueHolderPointer(const CValueHolderPointer& other)
        : m_holder(other.m_holder), m_owner(other.m_owner), m_release(other.m_release)
    {
        if (m_holder)
            m_holder->AddRef();
    }
    virtual ~CValueHolderPointer() { Reset(); }

    CValueHolderPointer& operator=(const CValueHolderPointer& other)
    {
        // The new reference first: the old holder may be the same one.
        if (other.m_holder)
            other.m_holder->AddRef();
        Holder* old = m_holder;
        Owner* oldOwner = m_owner;
        ReleaseFunction oldRelease = m_release;
        m_holder = other.m_holder;
        m_owner = other.m_owner;
        m_release = other.m_release;
        Drop(old, oldOwner, oldRelease);
        return *this;
    }

    void Reset()
    {
        Holder* old = m_holder;
        m_holder = nullptr;
        Drop(old, m_owner, m_release);
    }

    // The held value; T() for an empty handle.
    T Get() const { return m_holder ? m_holder->m_value : T(); }
    Holder* GetHolder() const { return m_holder; }
    bool IsEmpty() const { return m_holder == nullptr; }
    explicit operator bool() const { return m_holder != nullptr; }

    bool operator==(const CValueHolderPointer& other) const { return m_holder == other.m_holder; }
    bool operator!=(const CValueHolderPointer& other) const { return m_holder != other.m_holder; }

  private:
    static void Drop(Holder* holder, Owner* owner, ReleaseFunction release)
    {
        if (!holder || holder->DropRef() > 0)
            return;
        if (owner && release)
            (owner->*release)(holder);
        else
            delete holder;
    }

    Holder* m_holder;
    Owner* m_owner;
    ReleaseFunction m_release;
};

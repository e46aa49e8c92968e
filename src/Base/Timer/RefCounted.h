#pragma once
// Intrusive reference count shared by the timed actions and the XML document
// nodes. The count starts at 0: the first holder makes it 1 and the holder
// that drops the last reference deletes the object. Main thread only.
#include <cstdint>

class RefCounted
{
  public:
    RefCounted() : m_refCount(0) {}
    // A copy is a new object: nobody holds it yet.
    RefCounted(const RefCounted&) : m_refCount(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() {}

    void AddRef() { ++m_refCount; }
    // Deletes the object when this was the last reference.
    void Release()
    {
        if (m_refCount-- == 1)
            delete this;
    }
    std::int32_t GetRefCount() const { return m_refCount; }

  private:
    std::int32_t m_refCount;
};

// Holder of one reference to a RefCounted object (or of nothing).
class RefCountedHolder
{
  public:
    RefCountedHolder() : m_object(nullptr) {}
    // Explicit: a raw pointer silently turned into a temporary holder would
    // delete an object nobody held yet.
    explicit RefCountedHolder(RefCounted* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    RefCountedHolder(const RefCountedHolder& other) : RefCountedHolder(other.m_object) {}
    RefCountedHolder(RefCountedHolder&& other) noexcept : m_object(other.m_object)
    {
        other.m_object = nullptr;
    }
    ~RefCountedHolder() { Reset(); }

    RefCountedHolder& operator=(const RefCountedHolder& other)
    {
        Reset(other.m_object);
        return *this;
    }
    RefCountedHolder& operator=(RefCountedHolder&& other) noexcept
    {
        if (this != &other)
        {
            RefCounted* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            if (old)
                old->Release();
        }
        return *this;
    }

    // Takes the new reference before dropping the old one: the old object may
    // hold the last reference to the new one.
    void Reset(RefCounted* object = nullptr)
    {
        if (object == m_object)
            return;
        if (object)
            object->AddRef();
        RefCounted* old = m_object;
        m_object = object;
        if (old)
            old->Release();
    }

    RefCounted* Get() const { return m_object; }
    template <class T> T* GetAs() const { return static_cast<T*>(m_object); }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefCountedHolder& other) const { return m_object == other.m_object; }
    bool operator!=(const RefCountedHolder& other) const { return m_object != other.m_object; }

  private:
    RefCounted* m_object;
};

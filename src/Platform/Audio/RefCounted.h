#pragma once
// Intrusive reference counting for the audio objects (devices, sources, streams).
// Objects are created with a count of 0; every RefPtr holding one adds a reference,
// and the last unref() deletes the object. The count is atomic, so references may be
// taken and dropped on any thread.
#include <atomic>
#include <cstddef>
#include <utility>

namespace platform
{
namespace audio
{

class CRefCounted
{
  public:
    CRefCounted() : m_refCount(0) {}
    CRefCounted(const CRefCounted&) = delete;
    CRefCounted& operator=(const CRefCounted&) = delete;

    void ref() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void unref()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int getRefCount() const { return m_refCount.load(std::memory_order_acquire); }

    // Adds a reference only while the object is still alive (count above 0). Lets the
    // mixer pin a stream it found in its list while another thread drops the last
    // reference: a false answer means the object is being destroyed.
    bool tryRef()
    {
        int count = m_refCount.load(std::memory_order_acquire);
        while (count > 0)
        {
            if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
                return true;
        }
        return false;
    }

  protected:
    virtual ~CRefCounted() {}

  private:
    std::atomic<int> m_refCount;
};

// Smart pointer over a CRefCounted object: construction from a raw pointer and every
// copy add a reference; destruction, reset and assignment drop the old one.
template <class T> class RefPtr
{
  public:
    RefPtr() : m_ptr(nullptr) {}
    RefPtr(std::nullptr_t) : m_ptr(nullptr) {}
    RefPtr(T* ptr) : m_ptr(ptr)
    {
        if (m_ptr)
            m_ptr->ref();
    }
    RefPtr(const RefPtr& other) : m_ptr(other.m_ptr)
    {
        if (m_ptr)
            m_ptr->ref();
    }
    RefPtr(RefPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    template <class U> RefPtr(const RefPtr<U>& other) : m_ptr(other.get())
    {
        if (m_ptr)
            m_ptr->ref();
    }
    ~RefPtr()
    {
        if (m_ptr)
            m_ptr->unref();
    }

    RefPtr& operator=(const RefPtr& other)
    {
        reset(other.m_ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other)
        {
            T* old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            if (old)
                old->unref();
        }
        return *this;
    }
    RefPtr& operator=(T* ptr)
    {
        reset(ptr);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // The new object is referenced before the old one is released, so resetting to
    // the object already held is safe.
    void reset(T* ptr = nullptr)
    {
        if (ptr)
            ptr->ref();
        T* old = m_ptr;
        m_ptr = ptr;
        if (old)
            old->unref();
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

  private:
    T* m_ptr;
};

template <class T, class U> bool operator==(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() == b.get();
}
template <class T, class U> bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() != b.get();
}
template <class T> bool operator==(const RefPtr<T>& a, std::nullptr_t)
{
    return a.get() == nullptr;
}
template <class T> bool operator!=(const RefPtr<T>& a, std::nullptr_t)
{
    return a.get() != nullptr;
}
template <class T> bool operator==(const RefPtr<T>& a, const T* b)
{
    return a.get() == b;
}
template <class T> bool operator!=(const RefPtr<T>& a, const T* b)
{
    return a.get() != b;
}

} // namespace audio
} // namespace platform

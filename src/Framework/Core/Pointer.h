#pragma once
// Holder of one reference to a CRefCounter-derived object.
#include <cstddef>

#include "Framework/Core/RefCounter.h"

template <class T> class CPointer
{
  public:
    CPointer() : m_ptr(nullptr) {}
    CPointer(T* ptr) : m_ptr(ptr) { Acquire(); }
    CPointer(const CPointer& other) : m_ptr(other.m_ptr) { Acquire(); }
    template <class U> CPointer(const CPointer<U>& other) : m_ptr(other.Get()) { Acquire(); }
    CPointer(CPointer&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    virtual ~CPointer() { Reset(); }

    CPointer& operator=(T* ptr)
    {
        Assign(ptr);
        return *this;
    }
    CPointer& operator=(const CPointer& other)
    {
        Assign(other.m_ptr);
        return *this;
    }
    CPointer& operator=(CPointer&& other) noexcept
    {
        if (this != &other)
        {
            T* old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            if (old)
                old->Release();
        }
        return *this;
    }

    void Reset()
    {
        T* old = m_ptr;
        m_ptr = nullptr;
        if (old)
            old->Release();
    }

    // Gives up the held pointer without dropping its reference: for a holder
    // whose object is already being destroyed.
    T* Detach()
    {
        T* ptr = m_ptr;
        m_ptr = nullptr;
        return ptr;
    }

    T* Get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    bool IsEmpty() const { return m_ptr == nullptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    bool operator==(const T* ptr) const { return m_ptr == ptr; }
    bool operator!=(const T* ptr) const { return m_ptr != ptr; }
    bool operator==(const CPointer& other) const { return m_ptr == other.m_ptr; }
    bool operator!=(const CPointer& other) const { return m_ptr != other.m_ptr; }

  private:
    void Acquire()
    {
        if (m_ptr)
            m_ptr->AddRef();
    }
    // The new reference is taken before the old one goes: the old object may
    // hold the last reference to the new one (p = p->child).
    void Assign(T* ptr)
    {
        if (ptr == m_ptr)
            return;
        if (ptr)
            ptr->AddRef();
        T* old = m_ptr;
        m_ptr = ptr;
        if (old)
            old->Release();
    }

    T* m_ptr;
};

#pragma once
// A pointer to a counted object that neither holds nor keeps it: Get gives
// null once the object is deleted, also when a new object was made at the
// same address since. Main thread only, like the count.
#include <utility>

#include "Framework/Core/RefCounter.h"

template <class T> class CWeakPointer
{
  public:
    CWeakPointer() : m_ptr(nullptr), m_life(nullptr) {}
    explicit CWeakPointer(T* object) : m_ptr(object), m_life(object ? object->GetLife() : nullptr)
    {
        if (m_life)
            ++m_life->holders;
    }
    CWeakPointer(const CWeakPointer& other) : m_ptr(other.m_ptr), m_life(other.m_life)
    {
        if (m_life)
            ++m_life->holders;
    }
    CWeakPointer& operator=(const CWeakPointer& other)
    {
        CWeakPointer copy(other);
        std::swap(m_ptr, copy.m_ptr);
        std::swap(m_life, copy.m_life);
        return *this;
    }
    ~CWeakPointer()
    {
        if (m_life && --m_life->holders == 0)
            delete m_life;
    }

    // The object while it lives, else null.
    T* Get() const { return m_life && m_life->alive ? m_ptr : nullptr; }
    // Whether it was given an object (alive or not).
    bool IsSet() const { return m_life != nullptr; }

  private:
    T* m_ptr;
    SRefCounterLife* m_life;
};

#pragma once
// Intrusive reference count shared by the framework's long-lived objects. The
// count starts at 0: the first holder makes it 1 and the last Release deletes
// the object through the virtual destructor. The count is atomic: cached
// textures and fonts are shared with the preload worker thread.
// Weak pointers (WeakPointer.h) see whether the object still lives.
#include <atomic>

// Shared by a counted object and its weak pointers: the last of them frees it.
// Weak pointers are made and read on the main thread only.
struct SRefCounterLife
{
    int holders;
    bool alive;
};

class CRefCounter
{
  public:
    CRefCounter() : m_refCount(0), m_life(nullptr) {}
    // A copy is a new object with no holders yet.
    CRefCounter(const CRefCounter&) : m_refCount(0), m_life(nullptr) {}
    CRefCounter& operator=(const CRefCounter&) { return *this; }
    virtual ~CRefCounter()
    {
        if (m_life)
        {
            m_life->alive = false;
            if (--m_life->holders == 0)
                delete m_life;
        }
    }

    void AddRef() { ++m_refCount; }
    void Release()
    {
        if (--m_refCount == 0)
            delete this;
    }
    int GetRefCount() const { return m_refCount; }

    // Made on the first weak pointer to this object.
    SRefCounterLife* GetLife() const
    {
        if (!m_life)
            m_life = new SRefCounterLife{1, true};
        return m_life;
    }

  protected:
    std::atomic<int> m_refCount;

  private:
    mutable SRefCounterLife* m_life;
};

#pragma once
// Intrusive reference count shared by the framework's long-lived objects. The
// count starts at 0: the first holder makes it 1 and the last Release deletes
// the object through the virtual destructor. The count is atomic: cached
// textures and fonts are shared with the preload worker thread.
#include <atomic>

class CRefCounter
{
public:
    CRefCounter() : m_refCount(0) {}
    // A copy is a new object with no holders yet.
    CRefCounter(const CRefCounter&) : m_refCount(0) {}
    CRefCounter& operator=(const CRefCounter&) { return *this; }
    virtual ~CRefCounter() {}

    void AddRef() { ++m_refCount; }
    void Release()
    {
        if (--m_refCount == 0)
            delete this;
    }
    int GetRefCount() const { return m_refCount; }

protected:
    std::atomic<int> m_refCount;
};

#pragma once
// One engine reference for the length of a scope: taken with hgeCreate,
// given back on leaving it.
#include "Platform/Engine/HGE.h"

class CHgeRef
{
  public:
    CHgeRef() : m_hge(hgeCreate(HGE_VERSION)) {}
    ~CHgeRef()
    {
        if (m_hge)
            m_hge->Release();
    }
    CHgeRef(const CHgeRef&) = delete;
    CHgeRef& operator=(const CHgeRef&) = delete;
    HGE* operator->() const { return m_hge; }
    explicit operator bool() const { return m_hge != nullptr; }

  private:
    HGE* m_hge;
};

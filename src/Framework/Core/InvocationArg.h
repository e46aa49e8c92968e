#pragma once
// A counted callback invoked with one argument. This base does nothing when
// invoked; subclasses carry the actual call.
#include "Framework/Core/RefCounter.h"

template <class T> class CInvocationArg : public CRefCounter
{
  public:
    virtual ~CInvocationArg() {}
    // The receiver's identity, so that observers of one receiver can be found.
    virtual void* GetTarget() { return nullptr; }
    virtual void Invoke(T argument) {}
};

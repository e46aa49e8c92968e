#pragma once
// The one instance of T, created on first use and ended by the process's
// teardown list (Framework/Core/ProcessRoot.h) in the reverse order of
// creation.
#include <typeinfo>

#include "Framework/Core/ProcessObject.h"

template <class T> class CSingleton final : public T
{
  public:
    // A call from inside T's constructor (a script it runs asking for the
    // instance) gets the object being built, never a second one.
    static T* Instance() { return Holder::Get(Row()); }
    // The instance, or the one being built; null before the first use.
    static T* Peek() { return Holder::Peek(); }

  private:
    typedef CProcessObject<CSingleton<T>> Holder;
    static const SProcessRow& Row()
    {
        static const SProcessRow row = {typeid(T).name(), EProcessEnd::Reverse, nullptr};
        return row;
    }
};

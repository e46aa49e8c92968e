#pragma once
// The one instance of T, created on first use and destroyed at process exit.
#include <cstdlib>
#include <new>

template <class T> class CSingleton final : public T
{
  public:
    static T* Instance()
    {
        if (s_instance)
            return s_instance;
        // A call from inside T's constructor (a script it runs asking for the
        // instance) gets the object being built, never a second one.
        if (s_building)
            return static_cast<CSingleton<T>*>(s_building);
        void* memory = ::operator new(sizeof(CSingleton<T>));
        s_building = memory;
        CSingleton<T>* made = nullptr;
        try
        {
            made = new (memory) CSingleton<T>();
        }
        catch (...)
        {
            s_building = nullptr;
            ::operator delete(memory);
            throw;
        }
        s_building = nullptr;
        s_instance = made;
        std::atexit(&Destroy);
        return s_instance;
    }
    // The instance, or the one being built; null before the first use.
    static T* Peek()
    {
        return s_instance ? s_instance : s_building ? static_cast<CSingleton<T>*>(s_building) : nullptr;
    }

  private:
    static void Destroy()
    {
        CSingleton<T>* instance = static_cast<CSingleton<T>*>(s_instance);
        s_instance = nullptr;
        if (!instance)
            return;
        // Built in place in memory of its own: destroyed and freed the same way.
        instance->~CSingleton<T>();
        ::operator delete(static_cast<void*>(instance));
    }
    static T* s_instance;
    static void* s_building;
};

template <class T> T* CSingleton<T>::s_instance = nullptr;
template <class T> void* CSingleton<T>::s_building = nullptr;

#pragma once
// The one instance of T, created on first use and destroyed at process exit.
#include <cstdlib>

template <class T>
class CSingleton final : public T
{
public:
    static T* Instance()
    {
        if (!s_instance)
        {
            s_instance = new CSingleton<T>();
            std::atexit(&Destroy);
        }
        return s_instance;
    }
    static T* Peek() { return s_instance; }

private:
    static void Destroy()
    {
        T* instance = s_instance;
        s_instance = nullptr;
        delete static_cast<CSingleton<T>*>(instance);
    }
    static T* s_instance;
};

template <class T>
T* CSingleton<T>::s_instance = nullptr;

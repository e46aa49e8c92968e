#pragma once
// The one process-wide T (per Tag), made on first use and ended by the
// teardown list (ProcessRoot.h) as its row says. Every process-wide object of
// the game code is held this way:
//
//   CThing* CThing::GetInstance()
//   {
//       static const SProcessRow row = {"CThing", EProcessEnd::Reverse, nullptr};
//       return CProcessObject<CThing>::Get(row);
//   }
//
// T's constructor and destructor may be private with CProcessObject<T> a
// friend. Making is guarded: another thread asking meanwhile waits for the
// finished object, while a call from inside the making on the making thread
// (T's constructor runs a script that asks for T) gets the object being made,
// never a second one. The object stays reachable while its destructor runs
// (closing the Lua state reaches the script manager); once it has ended, Get
// and Peek answer null.
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#include "Framework/Core/ProcessRoot.h"

template <class T, class Tag = T> class CProcessObject
{
  public:
    // Runs on the new object before any other thread can see it.
    typedef void (*Prepare)(T*);

    // madeNow, when given, tells whether this call made the object.
    static T* Get(const SProcessRow& row, Prepare prepare = nullptr, bool* madeNow = nullptr)
    {
        if (madeNow)
            *madeNow = false;
        if (T* made = s_instance.load(std::memory_order_acquire))
            return made;
        if (s_maker.load() == std::this_thread::get_id())
            return static_cast<T*>(s_building);
        std::lock_guard<std::mutex> lock(s_mutex);
        if (T* made = s_instance.load(std::memory_order_acquire))
            return made;
        if (s_ended.load())
            return nullptr;
        void* memory = ::operator new(sizeof(T));
        s_building = memory;
        s_maker = std::this_thread::get_id();
        T* made = nullptr;
        try
        {
            made = new (memory) T();
            if (prepare)
                prepare(made);
        }
        catch (...)
        {
            if (made)
                made->~T();
            s_maker = std::thread::id();
            s_building = nullptr;
            ::operator delete(memory);
            throw;
        }
        CProcessRoot::Record(row, &End);
        s_instance.store(made, std::memory_order_release);
        s_maker = std::thread::id();
        s_building = nullptr;
        if (madeNow)
            *madeNow = true;
        return made;
    }

    // The object, or on the thread making it the one being made; null before
    // the first use and after its end.
    static T* Peek()
    {
        if (T* made = s_instance.load(std::memory_order_acquire))
            return made;
        if (s_maker.load() == std::this_thread::get_id())
            return static_cast<T*>(s_building);
        return nullptr;
    }

  private:
    // The teardown list's step. Built in place in memory of its own, so
    // destroyed and freed the same way.
    static void End()
    {
        T* object = s_instance.load();
        if (!object)
            return;
        object->~T();
        s_ended = true;
        s_instance.store(nullptr);
        ::operator delete(static_cast<void*>(object));
    }

    static std::atomic<T*> s_instance;
    static std::atomic<bool> s_ended;
    static std::atomic<std::thread::id> s_maker;
    static void* s_building;
    static std::mutex s_mutex;
};

template <class T, class Tag> std::atomic<T*> CProcessObject<T, Tag>::s_instance{nullptr};
template <class T, class Tag> std::atomic<bool> CProcessObject<T, Tag>::s_ended{false};
template <class T, class Tag> std::atomic<std::thread::id> CProcessObject<T, Tag>::s_maker{};
template <class T, class Tag> void* CProcessObject<T, Tag>::s_building = nullptr;
template <class T, class Tag> std::mutex CProcessObject<T, Tag>::s_mutex;

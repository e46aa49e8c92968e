#pragma once
// The one check in front of every engine call: the engine is alive (an hgeCreate
// reference is held) and, for the calls that touch the window, the loop, input or
// drawing, the caller is the main thread. A refused call from another thread is
// reported once per call through the engine's log.
#include <atomic>
#include <functional>
#include <thread>

namespace platform
{
namespace engine
{
class CEngineGuard
{
  public:
    explicit CEngineGuard(std::function<void(const char* call)> onOtherThread)
        : m_onOtherThread(std::move(onOtherThread)), m_mainThread(std::this_thread::get_id())
    {
    }

    // True when this was the first reference.
    bool AddRef() { return m_refs.fetch_add(1) == 0; }
    // The count before (0: none was held, nothing changed).
    int Release()
    {
        int refs = m_refs.load();
        while (refs > 0 && !m_refs.compare_exchange_weak(refs, refs - 1))
        {
        }
        return refs;
    }
    void SetReferences(int refs) { m_refs = refs; }
    int References() const { return m_refs.load(); }

    void AdoptThisThread() { m_mainThread = std::this_thread::get_id(); }
    std::thread::id MainThread() const { return m_mainThread; }
    bool IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }

    bool Alive() const { return m_refs.load() > 0; }
    // Logs and refuses a call from another thread.
    bool OnMainThread(const char* call)
    {
        if (IsMainThread())
            return true;
        m_onOtherThread(call);
        return false;
    }
    // Alive and, when the call is named, on the main thread.
    bool Allows(const char* mainThreadCall = nullptr)
    {
        return Alive() && (!mainThreadCall || OnMainThread(mainThreadCall));
    }

  private:
    std::function<void(const char*)> m_onOtherThread;
    std::atomic<int> m_refs{0};
    std::thread::id m_mainThread;
};
} // namespace engine
} // namespace platform

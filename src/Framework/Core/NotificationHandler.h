#pragma once
// One observer of the notification center: a callback with the notification
// name and sender it waits for.
#include <string>

#include "Framework/Core/InvocationArg.h"
#include "Framework/Core/Notification.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"
#include "Framework/Core/WeakPointer.h"

class CNotificationHandler : public CRefCounter
{
  public:
    typedef CInvocationArg<CNotification*> Callback;

    // The handler holds the callback. An empty name means every name; a null
    // filter every sender. The filter is not held: once it is deleted the
    // handler matches no sender, not even a new object at its address.
    CNotificationHandler(Callback* callback, const std::string& notificationName, CRefCounter* objectFilter)
        : m_callback(callback), m_notificationName(notificationName), m_objectFilter(objectFilter)
    {
    }
    ~CNotificationHandler() override {}

    Callback* GetCallback() const { return m_callback.Get(); }
    const std::string& GetNotificationName() const { return m_notificationName; }
    // Null for every sender, and once the filter object is deleted.
    CRefCounter* GetObjectFilter() const { return m_objectFilter.Get(); }

    // Exact (case-sensitive) name or any name; the same sender or any sender.
    bool Matches(const CNotification& notification) const
    {
        if (!m_notificationName.empty() && m_notificationName != notification.GetName())
            return false;
        if (!m_objectFilter.IsSet())
            return true;
        CRefCounter* filter = m_objectFilter.Get();
        return filter && filter == notification.GetObject();
    }

  private:
    CPointer<Callback> m_callback;
    std::string m_notificationName;
    CWeakPointer<CRefCounter> m_objectFilter; // not counted
};

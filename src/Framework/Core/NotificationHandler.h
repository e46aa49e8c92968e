#pragma once
// One observer of the notification center: a callback with the notification
// name and sender it waits for.
#include <string>

#include "Framework/Core/InvocationArg.h"
#include "Framework/Core/Notification.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"

class CNotificationHandler : public CRefCounter
{
public:
    typedef CInvocationArg<CNotification*> Callback;

    // The handler holds the callback. An empty name means every name; a null
    // filter every sender. The filter is compared, never dereferenced.
    CNotificationHandler(Callback* callback, const std::string& notificationName, CRefCounter* objectFilter)
        : m_callback(callback), m_notificationName(notificationName), m_objectFilter(objectFilter)
    {
    }
    ~CNotificationHandler() override {}

    Callback* GetCallback() const { return m_callback.Get(); }
    const std::string& GetNotificationName() const { return m_notificationName; }
    CRefCounter* GetObjectFilter() const { return m_objectFilter; }

    // Exact (case-sensitive) name or any name; the same sender or any sender.
    bool Matches(const CNotification& notification) const
    {
        return (m_notificationName.empty() || m_notificationName == notification.GetName()) &&
               (!m_objectFilter || m_objectFilter == notification.GetObject());
    }

private:
    CPointer<Callback> m_callback;
    std::string m_notificationName;
    CRefCounter* m_objectFilter; // not counted
};

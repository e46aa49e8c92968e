#include "Framework/Core/NotificationCenterImpl.h"

#include <algorithm>

#include "Framework/Core/ProcessObject.h"

CNotificationCenterImpl* CNotificationCenterImpl::GetInstance()
{
    static const SProcessRow row = {"CNotificationCenterImpl", EProcessEnd::KeptUntilExit,
                                    "observers deleted by the Lua state's closing and by late destructors "
                                    "still take themselves out of it"};
    // Its own reference: no holder may ever free it.
    return CProcessObject<CNotificationCenterImpl>::Get(row, [](CNotificationCenterImpl* center)
                                                        { center->AddRef(); });
}

void CNotificationCenterImpl::DispatchNotification(CNotification* notification)
{
    CPointer<CNotification> hold(notification);
    if (!notification || notification->GetName().empty())
        return;

    struct SDepthGuard
    {
        CNotificationCenterImpl* center;
        explicit SDepthGuard(CNotificationCenterImpl* c) : center(c) { ++center->m_dispatchDepth; }
        ~SDepthGuard()
        {
            if (--center->m_dispatchDepth == 0)
                center->CompactRemoved();
        }
    } guard(this);

    // By index and re-reading the size: observers appended by a callback are
    // reached by this walk too.
    for (size_t i = 0; i < m_observers.size(); ++i)
    {
        // A copy: the callback may remove this observer or grow the list.
        CPointer<CNotificationHandler> handler = m_observers[i];
        if (!handler || !handler->Matches(*notification))
            continue;
        CPointer<CInvocationArg<CNotification*>> callback(handler->GetCallback());
        callback->Invoke(notification);
    }
}

void CNotificationCenterImpl::AddCallbackObserver(CInvocationArg<CNotification*>* callback,
                                                  const std::string& notificationName,
                                                  CRefCounter* objectFilter)
{
    if (!callback)
        return;
    m_observers.push_back(
        CPointer<CNotificationHandler>(new CNotificationHandler(callback, notificationName, objectFilter)));
}

void CNotificationCenterImpl::RemoveObserver(void* object)
{
    if (!object)
        return;
    for (CPointer<CNotificationHandler>& handler : m_observers)
    {
        // Compares plain addresses, so the caller must pass exactly the pointer that GetTarget
        // returns.
        if (handler && handler->GetCallback()->GetTarget() == object)
        {
            handler.Reset();
            m_hasRemoved = true;
        }
    }
    // During a dispatch the erasing is left to the guard, since shifting the slots would make the
    // walk skip observers.
    if (m_dispatchDepth == 0)
        CompactRemoved();
}

size_t CNotificationCenterImpl::GetObserverCount() const
{
    return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                             [](const CPointer<CNotificationHandler>& handler)
                                             { return !handler.IsEmpty(); }));
}

void CNotificationCenterImpl::CompactRemoved()
{
    if (!m_hasRemoved)
        return;
    m_hasRemoved = false;
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const CPointer<CNotificationHandler>& handler)
                                     { return handler.IsEmpty(); }),
                      m_observers.end());
}

#pragma once
// The interface of the notification center: observers wait for a name
// (optionally from one sender) and are called when such a notification is
// dispatched. This class only builds the convenience calls on the virtual
// operations; CNotificationCenterImpl keeps the observers.
#include <string>

#include "Framework/Core/InvocationArg.h"
#include "Framework/Core/Notification.h"
#include "Framework/Core/RefCounter.h"

class CNotificationCenter : public CRefCounter
{
  public:
    ~CNotificationCenter() override {}

    // Calls the matching observers. The notification is held for the walk, so
    // one that nobody else holds is freed when the dispatch returns.
    virtual void DispatchNotification(CNotification* notification);
    // Observes with the global script function of that name, looked up at
    // every delivery.
    virtual void AddObserver(const std::string& functionName, const std::string& notificationName,
                             CRefCounter* objectFilter);
    // The center holds the callback from now on (a null one is ignored).
    virtual void AddCallbackObserver(CInvocationArg<CNotification*>* callback,
                                     const std::string& notificationName, CRefCounter* objectFilter);
    // Removes every observer whose callback's target is the object.
    virtual void RemoveObserver(void* object);

    // A new notification of that name and sender, dispatched at once.
    void PostNotification(const std::string& name, CRefCounter* object);
};

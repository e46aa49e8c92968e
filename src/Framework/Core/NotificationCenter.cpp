#include "Framework/Core/NotificationCenter.h"

#include "Framework/Core/Pointer.h"
#include "Framework/Script/ScriptInvocationArg.h"

void CNotificationCenter::DispatchNotification(CNotification* notification)
{
    // Held and dropped, so an unheld notification is not lost here either.
    CPointer<CNotification> hold(notification);
}

void CNotificationCenter::AddObserver(const std::string& functionName, const std::string& notificationName,
                                      CRefCounter* objectFilter)
{
    // Held across the call: freed here when the override keeps no reference.
    CPointer<CInvocationArg<CNotification*>> callback(new CScriptInvocationArg<CNotification*>(functionName));
    AddCallbackObserver(callback.Get(), notificationName, objectFilter);
}

void CNotificationCenter::AddCallbackObserver(CInvocationArg<CNotification*>* callback, const std::string&,
                                              CRefCounter*)
{
    CPointer<CInvocationArg<CNotification*>> hold(callback);
}

void CNotificationCenter::RemoveObserver(void*) {}

void CNotificationCenter::PostNotification(const std::string& name, CRefCounter* object)
{
    CPointer<CNotification> notification(CNotification::Create(name, object));
    DispatchNotification(notification.Get());
}

/*
 * Creates notifications that hold their sender by a counted or a weak pointer.
 */
#include "Framework/Core/Notification.h"

CNotification* CNotification::Create(const std::string& name, CRefCounter* object)
{
    CNotification* notification = new CNotification();
    notification->m_name = name;
    // Taking and dropping a first reference would delete a sender still at count 0; null also
    // takes the weak branch.
    if (object && object->GetRefCount() > 0)
        notification->m_object = object;
    else
        notification->m_uncountedObject = CWeakPointer<CRefCounter>(object);
    return notification;
}

CNotification::~CNotification() {}

const std::string& GetTextChangedNotificationName()
{
    static const std::string name = "TextChanged";
    return name;
}

#pragma once
// One posted event: a name and the object that sent it. Shared by every
// observer that receives it; a script observer may keep it past the dispatch,
// so scripts receive it as a counted reference (the push below).
#include <string>

#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"
#include "Framework/Core/WeakPointer.h"
#include "Framework/Script/ScriptArgument.h"

class CNotification : public CRefCounter
{
  public:
    // A new notification, not held yet (count 0): hand it to a holder or to
    // DispatchNotification at once. It holds a reference to the object while
    // it lives, unless nobody holds the object yet: an uncounted object
    // belongs to its creator, and the notification must never delete it.
    static CNotification* Create(const std::string& name, CRefCounter* object);

    ~CNotification() override;

    const std::string& GetName() const { return m_name; }
    // The sender, or null (also once an uncounted sender is deleted).
    CRefCounter* GetObject() const { return m_object ? m_object.Get() : m_uncountedObject.Get(); }

  private:
    CNotification() {}
    CNotification(const CNotification&) = delete;
    CNotification& operator=(const CNotification&) = delete;

    std::string m_name;
    CPointer<CRefCounter> m_object;              // a counted sender
    CWeakPointer<CRefCounter> m_uncountedObject; // an uncounted one
};

// Scripts get a notification as a reference of their own, dropped when the
// script value is collected (defined in the binding file).
template <> void PushScriptArgument<CNotification>(lua_State* L, CNotification* value);

// The name of the notification a text field posts when its text changes.
const std::string& GetTextChangedNotificationName(); // "TextChanged"

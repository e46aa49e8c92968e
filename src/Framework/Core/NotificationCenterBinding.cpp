// Script classes "CNotificationCenter", "CNotification" and
// "NotificationCenterImpl", and the global "NotificationCenter" (the
// process's center). Notifications reach scripts as counted references, so a
// script may keep one after the dispatch; senders and centers go as plain
// pointers that the script does not own.
#include <mutex>

#include "Framework/Core/Pointer.h"

// Found by luabind through argument-dependent lookup.
template <class T> T* get_pointer(const CPointer<T>& pointer)
{
    return pointer.Get();
}

#include <luabind/luabind.hpp>

#include "Framework/Core/Notification.h"
#include "Framework/Core/NotificationCenter.h"
#include "Framework/Core/NotificationCenterImpl.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

template <> void PushScriptArgument<CNotification>(lua_State* L, CNotification* value)
{
    if (!value)
    {
        lua_pushnil(L);
        return;
    }
    // The script value holds a reference until it is collected.
    luabind::detail::make_instance(L, CPointer<CNotification>(value));
}

SCRIPT_ARGUMENT_TYPE(CNotificationCenterImpl);

namespace
{
// The most-derived address: what a callback reports as its target.
void RemoveObserverOf(CNotificationCenter& center, CRefCounter* object)
{
    center.RemoveObserver(object ? dynamic_cast<void*>(object) : nullptr);
}

// luabind checks arity: a left-out sender or filter means nil.
void PostNotificationByName(CNotificationCenter& center, const std::string& name)
{
    center.PostNotification(name, nullptr);
}

void AddObserverOfAnySender(CNotificationCenter& center, const std::string& functionName,
                            const std::string& notificationName)
{
    center.AddObserver(functionName, notificationName, nullptr);
}
} // namespace

bool BindNotificationCenter()
{
    // A second declaration would add every overload again (ambiguous calls).
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       CScriptManager* manager = CScriptManager::GetInstance();
                       auto lock = manager->Lock();
                       lua_State* L = manager->GetLuaState();
                       using namespace luabind;
                       module(
                           L)[class_<CNotificationCenter>("CNotificationCenter")
                                  .def("PostNotification", &CNotificationCenter::PostNotification)
                                  .def("PostNotification", &PostNotificationByName)
                                  .def("AddObserver", &CNotificationCenter::AddObserver)
                                  .def("AddObserver", &AddObserverOfAnySender)
                                  .def("RemoveObserver", &RemoveObserverOf),
                              class_<CNotification>("CNotification")
                                  .def("GetName", &CNotification::GetName)
                                  .def("GetObject", &CNotification::GetObject),
                              class_<CNotificationCenterImpl, CNotificationCenter>("NotificationCenterImpl")];
                       globals(L)["NotificationCenter"] = CNotificationCenterImpl::GetInstance();
                   });
    return true;
}

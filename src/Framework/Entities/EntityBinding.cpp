// Script classes "CEntity" and "CAutoRegisterEntity" (base "CEntity"), no
// constructors (scripts get entities from factories), and the factory
// "CreateAutoRegisterEntity"; every method under its script name, in
// registration order.
#include <luabind/luabind.hpp>

#include "Framework/Entities/AutoRegisterEntity.h"
#include "Framework/Entities/Entity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

// The name is unqualified, so it resolves through the using declaration above, which has to stay
// ahead of this line and of the bindings below.
SCRIPT_ARGUMENT_TYPE(CEntity);
SCRIPT_ARGUMENT_TYPE(CAutoRegisterEntity);

// Everything is bound in one module expression on the script manager's Lua state. The names exist
// only once this has run, so it has to come before the first script that uses them.
bool RegisterEntityBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // A named local, so the lock object lives until the function returns and spans both
    // GetLuaState and the whole registration. As an unnamed temporary it would be gone at the end
    // of this statement, before anything is bound.
    auto lock = manager->Lock();
    using namespace luabind;
    // No module name is given, so the classes and the factory become Lua globals. The order
    // matters: CEntity comes first because bases<CEntity> on the derived class refers to a class
    // that luabind must already know. CAutoRegisterEntity adds no methods of its own; e:GetX() on
    // one is found through that base and runs CEntity::GetX. The second template argument is the
    // holder type luabind keeps an instance in. The quoted strings are what scripts depend on:
    // renaming a C++ method leaves scripts working as long as its string stays. Overloading a
    // bound method makes its member pointer ambiguous, and the entry then needs a cast.
    module(manager->GetLuaState())[class_<CEntity, EntityHolder<CEntity>>("CEntity")
                                       .def("SetX", &CEntity::SetX)
                                       .def("SetY", &CEntity::SetY)
                                       .def("SetXY", &CEntity::SetXY)
                                       .def("SetScrXY", &CEntity::SetScrXY)
                                       .def("SetScrX", &CEntity::SetScrX)
                                       .def("SetScrY", &CEntity::SetScrY)
                                       .def("SetScale", &CEntity::SetScale)
                                       .def("GetScale", &CEntity::GetScale)
                                       .def("SetScaleX", &CEntity::SetScaleX)
                                       .def("SetScaleY", &CEntity::SetScaleY)
                                       .def("GetX", &CEntity::GetX)
                                       .def("GetY", &CEntity::GetY)
                                       .def("GetScrX", &CEntity::GetScrX)
                                       .def("GetScrY", &CEntity::GetScrY)
                                       // hgeVector by value: a script error until "Vector" is declared.
                                       .def("GetPosition", &CEntity::GetPosition)
                                       .def("GetPos", &CEntity::GetPos)
                                       .def("SetAngle", &CEntity::SetAngle)
                                       .def("GetAngle", &CEntity::GetAngle)
                                       .def("IsVisible", &CEntity::IsVisible)
                                       .def("SetVisible", &CEntity::SetVisible)
                                       // Virtual slots through member pointers: overrides run.
                                       .def("Show", &CEntity::Show)
                                       .def("Hide", &CEntity::Hide)
                                       .def("IsHidden", &CEntity::IsHidden)
                                       .def("SetOpacity", &CEntity::SetOpacity)
                                       .def("GetOpacity", &CEntity::GetOpacity)
                                       .def("GetZ", &CEntity::GetZ)
                                       .def("SetZ", &CEntity::SetZ)
                                       .def("GetScrZ", &CEntity::GetScrZ)
                                       // nil arrives as a null parent: nothing happens.
                                       .def("AttachTo", &CEntity::AttachTo)
                                       .def("Detach", &CEntity::Detach)
                                       .def("Go", &CEntity::Go)
                                       .def("Stop", &CEntity::Stop)
                                       .def("IsPaused", &CEntity::IsPaused)
                                       .def("SetLayer", &CEntity::SetLayer)
                                       .def("GetLayer", &CEntity::GetLayer)
                                       .def("SetName", &CEntity::SetName)
                                       .def("GetName", &CEntity::GetName)
                                       .def("Destroy", &CEntity::Destroy)
                                       .def("GetParent", &CEntity::GetParent),
                                   class_<CAutoRegisterEntity, bases<CEntity>,
                                          EntityHolder<CAutoRegisterEntity>>("CAutoRegisterEntity"),
                                   // The entity registers itself: the manager owns the result.
                                   def("CreateAutoRegisterEntity", &CreateAutoRegisterEntity)];
    // A constant: none of the steps above reports its outcome through this value, so a caller
    // learns from it only that the function ran to its end.
    return true;
}

// Script class "CGameObject" (base "CAutoRegisterEntity"; no constructor, no
// factory: the screens and the play field create scene objects), and the two
// effector methods that take a scene object: "FramesEffector"'s
// "AttachToGameObject" and the "CGameObject" overload of
// "AutoRegAnimationEffector"'s "AttachTo". Those classes are declared by the
// framework, which cannot name a scene object; the methods are added to the
// declared classes here.
#include <luabind/luabind.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>

#include <stdexcept>

#include "Framework/Animation/Animation.h"
#include "Framework/Animation/AutoRegisterAnimationEffector.h"
#include "Framework/Animation/FramesEffector.h"
#include "Framework/Entities/AutoRegisterEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/PlayField/GameObject.h"

SCRIPT_ARGUMENT_TYPE(CGameObject);

namespace
{
CAnimation& GetAnimation(CGameObject& object)
{
    return object.GetAnimation();
}

void FramesAttachToGameObject(CFramesEffector& effector, CGameObject* object)
{
    effector.AttachToGameObject(object);
}

// By reference: nil stays with the entity overload (it would match both).
void EffectorAttachToGameObject(CAutoRegisterAnimationEffector& effector, CGameObject& object)
{
    effector.AttachToGameObject(&object);
}

// Adds a method to a declared class as one more overload of its name: both
// of the class's tables get it (instances read one, the class the other).
template <class Class, class F> void AddMethod(lua_State* L, const char* name, F f)
{
    using namespace luabind;
    detail::class_rep* rep = detail::class_registry::get_registry(L)->find_class(typeid(Class));
    if (!rep)
        throw std::logic_error(std::string("the script class of \"") + name + "\" is not declared yet");
    rep->get_table(L);
    object table(from_stack(L, -1));
    lua_pop(L, 1);
    rep->get_default_table(L);
    object defaults(from_stack(L, -1));
    lua_pop(L, 1);
    detail::add_overload(table, name, make_function(L, f));
    detail::add_overload(defaults, name, make_function(L, f));
}

void ExtendFramesEffector(lua_State* L)
{
    AddMethod<CFramesEffector>(L, "AttachToGameObject", &FramesAttachToGameObject);
}
} // namespace

bool RegisterGameObjectScriptClass()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    using namespace luabind;
    module(L)[class_<CGameObject, CAutoRegisterEntity, EntityHolder<CGameObject>>("CGameObject")
                  .def("GetAnimation", &GetAnimation)
                  .def("AddParticleSystem", &CGameObject::AddParticleSystem)
                  .def("HasParticleSystem", &CGameObject::HasParticleSystem)
                  .def("ResetParticleSystem", &CGameObject::ResetParticleSystem)
                  .def("DestroyChildren", &CGameObject::DestroyChildren)
                  .def("GetMaxOpacity", &CGameObject::GetMaxOpacity)
                  .def("SetMaxOpacity", &CGameObject::SetMaxOpacity)
                  .def("SetClipping", &CGameObject::SetClipping)];
    // "AutoRegAnimationEffector" is declared by now; "FramesEffector" comes
    // later in the start-up order and takes its method when it is declared.
    try
    {
        AddMethod<CAutoRegisterAnimationEffector>(L, "AttachTo", &EffectorAttachToGameObject);
    }
    catch (const std::exception& e)
    {
        lua_pushstring(L, e.what());
        CScriptManager::ScriptErrorCallback(L);
        lua_pop(L, 1);
    }
    AddFramesEffectorScriptExtension(&ExtendFramesEffector);
    return true;
}

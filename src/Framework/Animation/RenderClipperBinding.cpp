// Script class "CRenderClipper": no constructor; its methods reach the
// subclasses' overrides.
#include <luabind/luabind.hpp>

#include "Framework/Animation/RenderClipper.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

bool RegisterRenderClipperBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CRenderClipper>("CRenderClipper")
                                       .def("SetClippingRect", &CRenderClipper::SetClippingRect)
                                       .def("ResetClippingRect", &CRenderClipper::ResetClippingRect)
                                       .def("AssignClippingRect", &CRenderClipper::AssignClippingRect)];
    return true;
}

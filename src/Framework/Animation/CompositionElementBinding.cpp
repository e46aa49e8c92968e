// Script class "CompositionElement" (base "CEntity") and the factory
// "CreateCompositionElement", whose element no manager holds: a sequence
// takes it over.
#include <luabind/luabind.hpp>

#include "Framework/Animation/Animation.h"
#include "Framework/Animation/CompositionElement.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

using ZelvoFramework::CEntity;

namespace
{
// The new element owns the animation. Should the lookup yield null, the element still works as a
// transform with an effector, but draws nothing.
CCompositionElement* CreateCompositionElement(const std::string& textureName)
{
    return new CCompositionElement(CreateAnimationByTextureName(textureName));
}
// Through slot 15 and 17, so a sequence's override is reached.
void SetElementVisible(CCompositionElement* element, bool visible)
{
    element->SetVisible(visible);
}
void SetElementBlendColor(CCompositionElement* element, unsigned long color)
{
    // The packed colour replaces the picture's own, with alpha in the top byte: 0x80FF0000 is red
    // at alpha 128, which Render then scales by the opacity.
    element->SetBlendColor(static_cast<DWORD>(color));
}
} // namespace

// The script class for CEntity has to be registered before this runs, since luabind looks up the
// base while registering the derived class.
bool RegisterCompositionElementBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    // GetTexture and GetEffector hand out objects that the element deletes in its destructor, so a
    // script must not keep them longer than the element. No constructor is exposed: scripts get
    // elements from the factory.
    module(manager->GetLuaState())[class_<CCompositionElement, bases<CEntity>,
                                          EntityHolder<CCompositionElement>>("CompositionElement")
                                       .def("GetTexture", &CCompositionElement::GetTexture)
                                       .def("GetEffector", &CCompositionElement::GetEffector)
                                       .def("GetParentElement", &CCompositionElement::GetParentElement)
                                       .def("SetParentElement", &CCompositionElement::SetParentElement)
                                       .def("SetHotSpot", &CCompositionElement::SetHotSpot)
                                       .def("SetVisible", &SetElementVisible)
                                       .def("SetBlendColor", &SetElementBlendColor),
                                   def("CreateCompositionElement", &CreateCompositionElement)];
    return true;
}

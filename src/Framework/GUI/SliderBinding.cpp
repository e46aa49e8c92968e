// Script class "Slider" (base "GUIControl") and the factory "CreateSlider",
// which registers the new slider with the entity manager.
#include <luabind/luabind.hpp>

#include "Framework/Entities/EntityManager.h"
#include "Framework/GUI/Slider.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// The new slider comes back to the script whether or not it was registered: without an entity
// manager it is returned all the same, but no manager holds a reference to it.
CSlider* CreateSlider()
{
    CSlider* slider = new CSlider();
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(slider);
    return slider;
}
} // namespace

// Must run after the GUIControl binding, since luabind looks up the registered base class. Through
// that base a slider also answers to SetRect, SetAction, SetAttribute and the rest, so only its
// own methods are listed here.
bool RegisterSliderBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    // SetValue is bound directly to the setter, so a script that stores 1.5 reads 1.5 back and
    // triggers no action.
    module(manager->GetLuaState())[class_<CSlider, bases<CGUIControl>, EntityHolder<CSlider>>("Slider")
                                       .def("GetValue", &CSlider::GetValue)
                                       .def("SetValue", &CSlider::SetValue)
                                       .def("GetKnobSize", &CSlider::GetKnobSize)
                                       .def("SetKnobSize", &CSlider::SetKnobSize)
                                       .def("IsContinuous", &CSlider::IsContinuous)
                                       .def("SetContinuous", &CSlider::SetContinuous)
                                       .def("SetBackgroundTexture", &CSlider::SetBackgroundTexture)
                                       .def("SetKnobTexture", &CSlider::SetKnobTexture),
                                   def("CreateSlider", &CreateSlider)];
    return true;
}

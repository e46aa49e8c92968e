// Script class "NumberedSlider" (base "Slider") and the factory
// "CreateNumberedSlider", which registers the new slider with the entity
// manager.
#include <luabind/luabind.hpp>

#include "Framework/Entities/EntityManager.h"
#include "Framework/GUI/NumberedSlider.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
CNumberedSlider* CreateNumberedSlider()
{
    CNumberedSlider* slider = new CNumberedSlider();
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(slider);
    return slider;
}
} // namespace

bool RegisterNumberedSliderBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CNumberedSlider, bases<CSlider>, EntityHolder<CNumberedSlider>>(
                                       "NumberedSlider"),
                                   def("CreateNumberedSlider", &CreateNumberedSlider)];
    return true;
}

// Script class "CompositionSequence" (bases "CompositionElement" and
// "CRenderClipper") and the factory "CreateCompositionSequence"; end actions
// receive the sequence as this class.
#include <luabind/luabind.hpp>

#include "Framework/Animation/CompositionSequence.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

SCRIPT_ARGUMENT_TYPE(CCompositionSequence);

namespace
{
// A sequence meant for another sequence must be added to it before it is attached to an entity:
// attaching registers it with the entity manager, and AddElement refuses registered elements.
CCompositionSequence* CreateCompositionSequence()
{
    return new CCompositionSequence();
}
// Drops the bool result, so a script learns of a refused element only from the log.
void AddElement(CCompositionSequence* sequence, CCompositionElement* element)
{
    sequence->AddElement(element);
}
// SetEndAction is overloaded, so its plain member address would be ambiguous in the binding. This
// wrapper picks the version taking a function name, and an empty name from the script clears the
// action.
void SetEndAction(CCompositionSequence* sequence, const std::string& name)
{
    sequence->SetEndAction(name);
}
// Calls through the virtual slot, so the sequence's own effector, its children and its clock all
// move together.
void Rewind(CCompositionSequence* sequence, bool toEnd)
{
    sequence->Rewind(toEnd);
}
} // namespace

bool RegisterCompositionSequenceBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    typedef CCompositionSequence S;
    module(manager->GetLuaState())[class_<S, bases<CCompositionElement, CRenderClipper>, EntityHolder<S>>(
                                       "CompositionSequence")
                                       .def("Play", &S::Play)
                                       .def("PlayAt", &S::PlayAt)
                                       .def("AddElement", &AddElement)
                                       .def("RemoveElement", &S::RemoveElement)
                                       .def("RegisterParentInfo", &S::RegisterParentInfo)
                                       .def("GetDuration", &S::GetDuration)
                                       .def("SetDuration", &S::SetDuration)
                                       .def("GetSpeed", &S::GetSpeed)
                                       .def("SetSpeed", &S::SetSpeed)
                                       .def("IsCyclic", &S::IsCyclic)
                                       .def("SetCyclic", &S::SetCyclic)
                                       .def("Rewind", &Rewind)
                                       .def("DestroysOnEnd", &S::DestroysOnEnd)
                                       .def("SetDestroysOnEnd", &S::SetDestroysOnEnd)
                                       .def("Pause", &S::Pause)
                                       .def("Resume", &S::Resume)
                                       .def("SetConsiderParentOpacity", &S::SetConsiderParentOpacity)
                                       .def("GetCurrentTime", &S::GetCurrentTime)
                                       .def("SetEndAction", &SetEndAction)
                                       .def("GetElementByName", &S::GetElementByName),
                                   def("CreateCompositionSequence", &CreateCompositionSequence)];
    return true;
}

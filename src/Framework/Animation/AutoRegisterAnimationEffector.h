#pragma once
// The extended keyframe effector that hands itself to the entity manager in
// its constructor: the manager updates it and finally deletes it (it dies
// with its target). What the script factory and the program's own fades and
// flights create.
#include <string>

#include "Framework/Animation/AnimationEffectorEx.h"

class CAutoRegisterAnimationEffector : public CAnimationEffectorEx
{
  public:
    // Registers with the engine's manager when there is one; otherwise the
    // creator keeps it.
    CAutoRegisterAnimationEffector();
    ~CAutoRegisterAnimationEffector() override;

    // The registered entity of that full dotted name; when there is none the
    // warning "Attaching to a NULL object" is logged and the effector stays
    // where it is.
    void AttachToNamedEntity(const std::string& name);
    // A scene object as the target. A template so that the object converts
    // to its entity base where the caller sees the whole class: the
    // framework does not include the level classes.
    template <class GameObject> void AttachToGameObject(GameObject* object) { AttachTo(object); }
};

// A new effector, registered by its constructor; null (and an error logged)
// while there is no entity manager to own it.
CAutoRegisterAnimationEffector* CreateAnimationEffector();

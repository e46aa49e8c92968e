#pragma once
// Base of every game screen: a screen entity that listens to its own buttons,
// runs its own timer, makes animation entities for scripts and reports its
// end (once) and its destruction to a delegate, normally the screen stack.
// The constructor registers the screen: the entity manager owns every screen.
#include <cstdint>
#include <string>
#include <vector>

#include "Base/Timer/Timer.h"
#include "Framework/Entities/ButtonListener.h"
#include "Framework/Entities/ScreenEntity.h"

class CAnimation;
class CAnimExEntity;
class CScreenExDelegate;

class CScreenEx : public CScreenEntity, public ZelvoFramework::CButtonListener
{
  public:
    explicit CScreenEx(const std::string& name);
    ~CScreenEx() override;

    void Update(float dt) override; // 1: the screen entity's update, then the timer unless held
    void Show() override;           // 5: OnShow, then ScreenShow
    void ScreenDestroy() override;  // 18: the fade-out to destruction, then Finish

    // New slots 21 and 22; subclasses add theirs after these.
    virtual void OnShow();
    virtual void OnFinish();

    // The one press handler: a button's press and a mapped key both reach
    // ButtonPress (slot 19) with the button's name.
    void OnButtonPressed(const std::string& buttonName) override;
    void OnButtonMouseEnter(const std::string& buttonName) override;
    void OnButtonMouseLeave(const std::string& buttonName) override;

    // Acts once: the flag, OnFinish, then the delegate's ScreenDidFinish.
    void Finish();
    bool IsFinished() const { return m_finished != 0; }
    Timer& GetTimer() { return m_timer; }

    // A registered, attached entity showing the whole named texture; the
    // entity owns its animation. Throws (creating nothing) when the name
    // resolves to no file.
    CAnimExEntity* CreateAnimation(const std::string& textureName);
    // A registered, attached entity with its own copy of the resource
    // script's animation of that name; an unknown name is logged and the
    // entity is returned without an animation.
    CAnimExEntity* CreateAnimationByRef(const std::string& animationName);
    // Registers the entity (the manager owns it from now on) and attaches it.
    void AttachElement(ZelvoFramework::CEntity* entity);

    void SetController(CScreenExDelegate* delegate) { m_controller = delegate; }
    CScreenExDelegate* GetController() const { return m_controller; }
    // The animations CreateAnimation made that still exist, in creation order.
    const std::vector<CAnimation*>& GetAnimations() const { return m_animations; }

  protected:
    uint32_t m_finished : 1;
    Timer m_timer;
    // Records only: each animation belongs to the entity that shows it.
    std::vector<CAnimation*> m_animations;
    CScreenExDelegate* m_controller;

  private:
    class CAnimationEntity;
    // Called by a CreateAnimation entity deleted before the screen.
    void ForgetAnimation(CAnimation* animation);

    // The entity of each entry of m_animations, at the same index.
    std::vector<CAnimationEntity*> m_animationEntities;
};

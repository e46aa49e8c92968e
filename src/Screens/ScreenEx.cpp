#include "Screens/ScreenEx.h"

#include <algorithm>

#include "Framework/Animation/Animation.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/ScriptArgument.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/ScriptValue.h"
#include "Screens/ScreenController.h"

namespace
{
void PushString(lua_State* L, const void* argument)
{
    PushScriptArgument(L, *static_cast<const std::string*>(argument));
}

// The global script function name(argument); a script error is reported by
// the script manager and the caller goes on.
void CallScriptFunction(const std::string& name, const std::string& argument)
{
    CScriptManager::GetInstance()->InvokeCallback(name, CScriptValue(), &PushString, &argument);
}
} // namespace

// The entity of CreateAnimation: it owns its animation (and so the texture
// reference), so re-attaching it elsewhere never leaves it drawing a freed
// texture. The screen records the animation while both exist.
class CScreenEx::CAnimationEntity : public CAnimExEntity
{
  public:
    CAnimationEntity(CScreenEx* screen, CAnimation* animation) : m_screen(screen), m_ownedAnimation(animation)
    {
        SetAnimation(animation);
    }

    ~CAnimationEntity() override
    {
        if (m_screen)
            m_screen->ForgetAnimation(m_ownedAnimation);
        // A script may have replaced it meanwhile; either way the base must
        // not see it after this.
        if (m_animation == m_ownedAnimation)
            m_animation = nullptr;
        delete m_ownedAnimation;
    }

    void ScreenGone() { m_screen = nullptr; }

  private:
    CScreenEx* m_screen;
    CAnimation* m_ownedAnimation;
};

CScreenEx::CScreenEx(const std::string& name) : CScreenEntity(name), m_finished(0), m_controller(nullptr)
{
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
}

CScreenEx::~CScreenEx()
{
    // Virtual calls from here reach this class's versions, not a subclass's.
    Finish();
    if (m_controller)
        m_controller->ScreenWillBeDestroyed(this);
    // The animations stay with their entities; children deleted in the same
    // pass release their textures there.
    for (CAnimationEntity* entity : m_animationEntities)
        entity->ScreenGone();
    m_animationEntities.clear();
    m_animations.clear();
}

void CScreenEx::Update(float dt)
{
    CScreenEntity::Update(dt);
    if (!m_timer.IsHeld())
        m_timer.Update(dt);
}

void CScreenEx::Show()
{
    OnShow();
    ScreenShow();
}

void CScreenEx::ScreenDestroy()
{
    CScreenEntity::ScreenDestroy();
    if (!m_finished)
        Finish();
}

void CScreenEx::OnShow() {}

void CScreenEx::OnFinish() {}

void CScreenEx::OnButtonPressed(const std::string& buttonName)
{
    ButtonPress(buttonName);
}

void CScreenEx::OnButtonMouseEnter(const std::string& buttonName)
{
    CallScriptFunction("ScreenButtonMouseEnter", buttonName);
}

void CScreenEx::OnButtonMouseLeave(const std::string& buttonName)
{
    CallScriptFunction("ScreenButtonMouseLeave", buttonName);
}

void CScreenEx::Finish()
{
    if (m_finished)
        return;
    m_finished = 1;
    OnFinish();
    if (m_controller)
        m_controller->ScreenDidFinish(this);
}

CAnimExEntity* CScreenEx::CreateAnimation(const std::string& textureName)
{
    // First: it throws for a name that resolves to no file, making nothing.
    CAnimation* animation = CreateAnimationByTextureName(textureName);
    CAnimationEntity* entity = new CAnimationEntity(this, animation);
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    entity->AttachTo(this);
    m_animations.push_back(animation);
    m_animationEntities.push_back(entity);
    return entity;
}

CAnimExEntity* CScreenEx::CreateAnimationByRef(const std::string& animationName)
{
    CAnimExEntity* entity = new CAnimExEntity();
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    // An undeclared name is logged there and leaves no animation to copy.
    entity->SetAnimRef(animationName);
    if (hgeAnimation* shared = entity->GetAnimation())
        entity->SetAnimationCopy(*shared);
    entity->AttachTo(this);
    return entity;
}

void CScreenEx::AttachElement(ZelvoFramework::CEntity* entity)
{
    if (!entity)
        return;
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
    entity->AttachTo(this);
}

void CScreenEx::ForgetAnimation(CAnimation* animation)
{
    for (size_t i = 0; i < m_animations.size(); ++i)
    {
        if (m_animations[i] != animation)
            continue;
        m_animations.erase(m_animations.begin() + i);
        m_animationEntities.erase(m_animationEntities.begin() + i);
        return;
    }
}

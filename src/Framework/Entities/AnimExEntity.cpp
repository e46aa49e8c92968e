/*
 * Lets a script choose an animation by name and steer it, together with the entity that draws it.
 * The name is looked up in the engine's resource manager, and later calls act on the animation
 * found, so the animation has to be set first: playback, frame, flip and blend calls made before
 * that are dropped, not remembered. Position, depth, scale and colour are kept in the entity and
 * can be set without an animation.
 */
#include "Framework/Entities/AnimExEntity.h"

#include "Framework/Animation/Animation.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Hge/ResourceManager.h"

CAnimExEntity::CAnimExEntity() = default;
CAnimExEntity::~CAnimExEntity() = default;

void CAnimExEntity::SetAnimRef(const std::string& name)
{
    hgeAnimation* animation = nullptr;
    if (m_engine && m_engine->GetResources())
        animation = m_engine->GetResources()->GetAnimation(name.c_str());
    // A missing engine or resource manager ends here too, with the same warning.
    if (!animation)
    {
        CGameLog::GetInstance().Warning("AnimEntity: the resource script declares no animation \"" + name +
                                        "\".");
        return;
    }
    // This also replaces the entity's colour, so a SetColor meant to last has to come after
    // SetAnimRef.
    SetAnimation(animation);
}

void CAnimExEntity::SetHotSpot(float x, float y)
{
    if (m_animation)
        m_animation->SetHotSpot(x, y);
}

void CAnimExEntity::Play()
{
    if (m_animation)
        m_animation->Play();
}

void CAnimExEntity::SetFrame(int n)
{
    if (m_animation)
        m_animation->SetFrame(n);
}

void CAnimExEntity::SetFlip(bool x, bool y, bool hotSpot)
{
    if (m_animation)
        m_animation->SetFlip(x, y, hotSpot);
}

void CAnimExEntity::SetPosXY(float x, float y)
{
    SetXY(x, y);
}

void CAnimExEntity::SetScaleXY(float sx, float sy)
{
    // Handlers run between the two assignments: going from (1, 1) to (2, 3) they first see (2, 1),
    // then (2, 3).
    m_scaleX = sx;
    OnScaleChanged();
    m_scaleY = sy;
    OnScaleChanged();
}

void CAnimExEntity::SetPosZ(float z)
{
    SetZ(z);
}

void CAnimExEntity::SetColor(const std::string& text)
{
    // Colours are 32 bits; the parser's type is wider on some systems.
    m_color = static_cast<DWORD>(ParseColorString(text) & 0xFFFFFFFFul);
}

void CAnimExEntity::SetBlendMode(int mode)
{
    if (m_animation)
        m_animation->SetBlendMode(mode);
}

void CAnimExEntity::SetMode(int mode)
{
    if (m_animation)
        m_animation->SetMode(mode);
}

CAnimExEntity* CreateAnimationEntity()
{
    EntityManager* manager = GetEntityManager();
    if (!manager)
    {
        // Nobody would own it.
        CGameLog::GetInstance().Error("CreateAnimationEntity: there is no entity manager.");
        return nullptr;
    }
    // The constructor does not register the entity, so AddEntity has to follow.
    CAnimExEntity* entity = new CAnimExEntity();
    manager->AddEntity(entity);
    return entity;
}

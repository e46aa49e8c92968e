#include "Framework/Animation/TextureEffector.h"

#include <cmath>

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Entities/EntityManager.h"
#include "Platform/Hge/Animation.h"

CTextureEffector::CTextureEffector() : m_flags(0), m_speed(1.0f)
{
    if (m_engine && m_engine->m_entityManager)
        m_engine->m_entityManager->AddEntity(this);
}

CTextureEffector::~CTextureEffector() {}

void CTextureEffector::Stop() {}

void CTextureEffector::AttachToAnimation(CAnimExEntity* animation)
{
    AttachTo(animation);
}

void CTextureEffector::SetSpeed(float speed)
{
    if (std::isfinite(speed))
        m_speed = speed;
}

void CTextureEffector::Update(float dt)
{
    if (!(m_flags & kPlaying) || !m_parent)
        return;
    // The script class inherits the generic AttachTo: any entity can be the
    // parent, and only an animation entity's picture scrolls.
    const ZelvoFramework::CAnimEntity* entity = dynamic_cast<const ZelvoFramework::CAnimEntity*>(m_parent);
    hgeAnimation* animation = entity ? entity->GetAnimation() : nullptr;
    if (!animation)
        return;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    animation->GetTextureRect(&x, &y, &w, &h);
    // The frame number is not re-applied: the rectangle shown is frame 0's.
    animation->SetTextureRect(x + m_speed * dt, y, w, h, true);
}

CTextureEffector* CreateTextureEffector()
{
    if (!GetEntityManager())
    {
        CGameLog::GetInstance().Error("CreateTextureEffector: there is no entity manager.");
        return nullptr;
    }
    return new CTextureEffector();
}

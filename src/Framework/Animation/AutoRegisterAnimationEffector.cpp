/*
 * Gives an effector to the engine's entity manager as it is constructed, and lets it find its
 * target by name.
 */
#include "Framework/Animation/AutoRegisterAnimationEffector.h"

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"

CAutoRegisterAnimationEffector::CAutoRegisterAnimationEffector()
{
    // The manager deletes what it holds, so a registered effector must come from new.
    if (m_engine && m_engine->m_entityManager)
        m_engine->m_entityManager->AddEntity(this);
}

CAutoRegisterAnimationEffector::~CAutoRegisterAnimationEffector() {}

void CAutoRegisterAnimationEffector::AttachToNamedEntity(const std::string& name)
{
    EntityManager* manager = GetEntityManager();
    CEntity* target = manager ? manager->FindByName(name) : nullptr;
    if (!target)
        CGameLog::GetInstance().Warning("Attaching to a NULL object");
    AttachTo(target);
}

CAutoRegisterAnimationEffector* CreateAnimationEffector()
{
    // Checked before construction, because the constructor would otherwise leave the new effector
    // without an owner.
    if (!GetEntityManager())
    {
        CGameLog::GetInstance().Error("CreateAnimationEffector: there is no entity manager.");
        return nullptr;
    }
    return new CAutoRegisterAnimationEffector();
}

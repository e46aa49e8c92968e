/*
 * Creates entities that are registered by their own constructor, with a factory that refuses to
 * build one nobody would own.
 */
#include "Framework/Entities/AutoRegisterEntity.h"

#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"

CAutoRegisterEntity::CAutoRegisterEntity() : m_screen(nullptr)
{
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
}

CAutoRegisterEntity::~CAutoRegisterEntity() = default;

CAutoRegisterEntity* CreateAutoRegisterEntity()
{
    // Tested before construction because the constructor skips registration silently without a
    // manager.
    if (!GetEntityManager())
    {
        CGameLog::GetInstance().Error("CreateAutoRegisterEntity: there is no entity manager.");
        return nullptr;
    }
    return new CAutoRegisterEntity();
}

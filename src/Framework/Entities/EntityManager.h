#pragma once
// Owner of every registered entity: updates them once per frame, deletes the
// destroyed ones at the start of the next update, keeps the shown entities in
// drawing order (effective layer, then screen z, both ascending) and holds the
// modal stack whose top is the active entity. Main thread only.
#include <string>
#include <vector>

namespace ZelvoFramework
{
class CEntity;
}

class EntityManager
{
  public:
    typedef ZelvoFramework::CEntity CEntity;

    EntityManager();
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // Takes ownership from here on; joins the entity list at the end of the
    // next Update. An entity that is already registered (or null) is ignored.
    void AddEntity(CEntity* e);
    // Gives an entity that still waits in the pending list back to the
    // caller, which owns it from then on (unregistered again). False, and
    // nothing changes, for a merged, counted or unknown entity.
    bool TakeFromPending(CEntity* e);
    void Update(float dt);
    void Render();

    // Kept by CEntity::UpdateVisibility.
    void AddToRenderList(CEntity* e);
    void RemoveFromRenderList(CEntity* e);

    // The first merged entity whose full name is name; null for "".
    CEntity* FindByName(const std::string& name) const;

    void PushModal(CEntity* e);
    void RemoveModal(CEntity* e);
    // The top of the modal stack, or null.
    CEntity* GetActiveEntity() const;

    // Read-only views, for diagnostics and tests. A slot of the entity lists
    // is null from a deletion behind the manager's back until the next Update.
    const std::vector<CEntity*>& GetEntities() const { return m_entities; }
    const std::vector<CEntity*>& GetPendingEntities() const { return m_pending; }
    const std::vector<CEntity*>& GetRenderList() const { return m_renderList; }
    const std::vector<CEntity*>& GetModalStack() const { return m_modalStack; }
    bool IsRenderListDirty() const { return m_renderListDirty; }

  private:
    friend class ZelvoFramework::CEntity;

    // Takes e out of the stack on its deletion: a dead top hands activation
    // down (no OnDeactivate for e); every copy of e goes.
    void LeaveModalStackOnDeletion(CEntity* e);
    // Every occurrence, silently (the entity destructor's guard).
    void EraseFromModalStack(CEntity* e);
    // Called by the destructor of a registered entity deleted by someone else.
    void ForgetEntity(CEntity* e);
    // Delete, or Release for a counted entity.
    void DeleteEntity(CEntity* e);
    void SortRenderList();

    struct SRenderKey
    {
        float layer;
        float z;
        CEntity* entity;
    };

    std::vector<CEntity*> m_entities;
    std::vector<CEntity*> m_renderList;
    std::vector<CEntity*> m_pending;
    std::vector<CEntity*> m_modalStack;
    bool m_renderListDirty;
    // Nested frame loops may run Update inside an entity's Update: only the
    // outermost one closes the gaps in m_entities.
    int m_updateDepth;
    std::vector<SRenderKey> m_sortKeys;
};

// Whether a is drawn before b: effective layer first, then screen z, both
// ascending (NaN sorts after every number, so the order stays strict).
bool CompareEntitiesForRender(const ZelvoFramework::CEntity* a, const ZelvoFramework::CEntity* b);

// The engine's manager (its m_entityManager), or null when there is no engine
// or no manager (before Init, after teardown).
EntityManager* GetEntityManager();

#include "Framework/Entities/EntityManager.h"

#include <algorithm>
#include <cmath>

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/RefCounter.h"
#include "Framework/Entities/Entity.h"

using ZelvoFramework::CEntity;

namespace
{
const size_t kReservedEntries = 2048;

// A strict order on floats that keeps NaN (a script can compute one) from
// breaking the sort: NaN equals NaN and comes after every number.
bool FloatLess(float a, float b)
{
    return a < b || (std::isnan(b) && !std::isnan(a));
}
bool FloatEqual(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool RenderKeyLess(float layerA, float zA, float layerB, float zB)
{
    if (FloatEqual(layerA, layerB))
        return FloatLess(zA, zB);
    return FloatLess(layerA, layerB);
}

// Restores the nesting depth whichever way Update leaves.
class CDepthGuard
{
  public:
    explicit CDepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~CDepthGuard() { --m_depth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

  private:
    int& m_depth;
};
} // namespace

bool CompareEntitiesForRender(const CEntity* a, const CEntity* b)
{
    return RenderKeyLess(a->GetLayer(), a->GetScrZ(), b->GetLayer(), b->GetScrZ());
}

EntityManager* GetEntityManager()
{
    return g_engine ? g_engine->m_entityManager : nullptr;
}

EntityManager::EntityManager() : m_renderListDirty(false), m_updateDepth(0)
{
    m_entities.reserve(kReservedEntries);
    m_renderList.reserve(kReservedEntries);
    m_pending.reserve(kReservedEntries);
}

EntityManager::~EntityManager()
{
    // Entities deleted from here on must not reach this manager through the
    // engine: each destructor would edit the lists being torn down.
    if (g_engine && g_engine->m_entityManager == this)
        g_engine->m_entityManager = nullptr;

    m_modalStack.clear();
    for (CEntity* e : m_renderList)
        e->m_inRenderList = false;
    m_renderList.clear();

    // By index, and each slot cleared before its deletion: a destructor may
    // delete another registered entity, which then clears its own slot.
    for (size_t i = 0; i < m_entities.size(); ++i)
    {
        CEntity* e = m_entities[i];
        m_entities[i] = nullptr;
        if (e)
            DeleteEntity(e);
    }
    m_entities.clear();
    for (size_t i = 0; i < m_pending.size(); ++i)
    {
        CEntity* e = m_pending[i];
        m_pending[i] = nullptr;
        if (e)
            DeleteEntity(e);
    }
    m_pending.clear();
}

void EntityManager::AddEntity(CEntity* e)
{
    // A second registration would update and delete the entity twice.
    if (!e || e->m_registered)
        return;
    // One owner at a time: the container deletes it.
    if (e->m_heldByContainer)
    {
        CGameLog::GetInstance().Warning("Entity \"" + CGameLog::Escape(e->GetName()) +
                                        "\" not registered: a composition sequence holds it.");
        return;
    }
    e->m_registered = true;
    e->m_owner = this;
    // A script holder that owned it gives it up here, whichever call
    // registers it.
    e->TakeFromScript();
    // Found now, not at deletion: AddRef and Release must pair even when a
    // subclass constructor registers the entity before it is complete.
    e->m_refCounter = dynamic_cast<CRefCounter*>(e);
    if (e->m_refCounter)
        e->m_refCounter->AddRef();
    m_pending.push_back(e);
    e->OnRegistered();
}

bool EntityManager::TakeFromPending(CEntity* e)
{
    // A counted entity holds the manager's reference; merged ones stay.
    if (!e || e->m_refCounter || e->m_owner != this)
        return false;
    const auto it = std::find(m_pending.begin(), m_pending.end(), e);
    if (it == m_pending.end())
        return false;
    m_pending.erase(it);
    e->m_owner = nullptr;
    e->m_registered = false;
    return true;
}

void EntityManager::DeleteEntity(CEntity* e)
{
    e->m_owner = nullptr;
    if (CRefCounter* counted = e->m_refCounter)
        counted->Release();
    else
        delete e;
}

void EntityManager::ForgetEntity(CEntity* e)
{
    CGameLog::GetInstance().Error("Entity \"" + e->GetName() +
                                  "\" was deleted while the entity manager owned it.");
    for (std::vector<CEntity*>* list : {&m_entities, &m_pending})
    {
        const auto it = std::find(list->begin(), list->end(), e);
        if (it != list->end())
        {
            *it = nullptr;
            return;
        }
    }
}

void EntityManager::Update(float dt)
{
    CDepthGuard depth(m_updateDepth);

    // Removal: dead entities leave the modal stack and the render list and are
    // deleted; the registration order of the others is kept.
    bool gaps = false;
    for (size_t i = 0; i < m_entities.size(); ++i)
    {
        CEntity* e = m_entities[i];
        if (!e)
        {
            gaps = true;
            continue;
        }
        if (e->IsAlive())
            continue;
        LeaveModalStackOnDeletion(e);
        if (e->m_inRenderList)
            RemoveFromRenderList(e);
        m_entities[i] = nullptr;
        gaps = true;
        DeleteEntity(e);
    }
    // An outer Update still walks the list by index: it closes the gaps.
    if (gaps && m_updateDepth == 1)
        m_entities.erase(std::remove(m_entities.begin(), m_entities.end(), nullptr), m_entities.end());

    // Update: entities added meanwhile wait in m_pending for the merge.
    const size_t n = m_entities.size();
    for (size_t i = 0; i < n && i < m_entities.size(); ++i)
    {
        CEntity* e = m_entities[i];
        if (e && e->m_updatable && !e->m_destroyed && !e->IsPaused())
            e->Update(dt);
    }

    // Merge: drawn from this frame on, updated from the next.
    if (!m_pending.empty())
    {
        for (size_t i = 0; i < m_pending.size(); ++i)
        {
            CEntity* e = m_pending[i];
            if (!e)
                continue;
            m_entities.push_back(e);
            e->UpdateVisibility();
        }
        m_pending.clear();
    }
}

void EntityManager::SortRenderList()
{
    // The keys are read once per entity rather than once per comparison.
    m_sortKeys.clear();
    for (CEntity* e : m_renderList)
        m_sortKeys.push_back(SRenderKey{e->GetLayer(), e->GetScrZ(), e});
    std::sort(m_sortKeys.begin(), m_sortKeys.end(),
              [](const SRenderKey& a, const SRenderKey& b)
              { return RenderKeyLess(a.layer, a.z, b.layer, b.z); });
    for (size_t i = 0; i < m_sortKeys.size(); ++i)
        m_renderList[i] = m_sortKeys[i].entity;
}

void EntityManager::Render()
{
    if (m_renderListDirty)
    {
        SortRenderList();
        m_renderListDirty = false;
    }
    // By index: a Render may show or hide entities.
    for (size_t i = 0; i < m_renderList.size(); ++i)
    {
        CEntity* e = m_renderList[i];
        if (e->IsAlive())
            e->Render();
    }
}

void EntityManager::AddToRenderList(CEntity* e)
{
    // The flag mirrors membership, so no search is needed.
    if (!e || e->m_inRenderList)
        return;
    m_renderList.push_back(e);
    e->m_inRenderList = true;
    m_renderListDirty = true;
}

void EntityManager::RemoveFromRenderList(CEntity* e)
{
    if (!e)
        return;
    const auto it = std::find(m_renderList.begin(), m_renderList.end(), e);
    if (it == m_renderList.end())
        return;
    e->m_inRenderList = false;
    m_renderList.erase(it);
}

CEntity* EntityManager::FindByName(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (CEntity* e : m_entities)
        if (e && e->GetFullName() == name)
            return e;
    return nullptr;
}

void EntityManager::PushModal(CEntity* e)
{
    if (!e)
        return;
    if (!m_modalStack.empty())
        m_modalStack.back()->OnDeactivate();
    m_modalStack.push_back(e);
    e->OnActivate();
}

void EntityManager::RemoveModal(CEntity* e)
{
    if (!e || m_modalStack.empty())
        return;
    e->OnDeactivate();
    // Looked at after the call: OnDeactivate may have changed the stack.
    if (m_modalStack.empty())
        return;
    if (m_modalStack.back() == e)
    {
        m_modalStack.pop_back();
        if (!m_modalStack.empty())
            m_modalStack.back()->OnActivate();
        return;
    }
    const auto it = std::find(m_modalStack.begin(), m_modalStack.end(), e);
    if (it != m_modalStack.end())
        m_modalStack.erase(it);
}

CEntity* EntityManager::GetActiveEntity() const
{
    return m_modalStack.empty() ? nullptr : m_modalStack.back();
}

void EntityManager::LeaveModalStackOnDeletion(CEntity* e)
{
    if (m_modalStack.empty())
        return;
    const bool wasTop = m_modalStack.back() == e;
    // Every copy goes: one left behind would be notified after the deletion.
    EraseFromModalStack(e);
    if (wasTop && !m_modalStack.empty())
        m_modalStack.back()->OnActivate();
}

void EntityManager::EraseFromModalStack(CEntity* e)
{
    m_modalStack.erase(std::remove(m_modalStack.begin(), m_modalStack.end(), e), m_modalStack.end());
}

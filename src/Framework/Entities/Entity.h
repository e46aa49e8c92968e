#pragma once
// A node of the 2-D scene graph: local transform, depth, opacity, name, state
// flags, a parent and ordered children. Screen values are computed on demand
// by walking up the parent chain; nothing is cached. Parent and child links do
// not own: the entity manager owns registered entities, the creator the rest.
#include <string>
#include <vector>

#include "Framework/Entities/CountBase.h"
#include "Platform/Hge/Vector.h"

class EntityManager;
class CRefCounter;

namespace ZelvoFramework
{

class CEngine;
class CEntity;

// The script holder that owns an entity a script built (EntityHolder.h), told
// when the entity changes hands or dies; by then the entity has forgotten it.
class IScriptOwner
{
  public:
    // Another owner (the entity manager) has the entity now.
    virtual void OwnershipTaken() = 0;
    // Someone else is deleting the entity.
    virtual void EntityDeleted() = 0;

  protected:
    ~IScriptOwner() = default;
};

class CEntity : public CCountBase
{
  public:
    CEntity();
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // Virtual operations in their fixed slot order; subclasses append theirs
    // after OnScaleChanged.
    ~CEntity() override;              // 0
    virtual void Update(float dt);    // 1
    virtual void Render();            // 2
    virtual bool IsAlive() const;     // 3
    virtual void Hide();              // 4
    virtual void Show();              // 5
    virtual void Stop();              // 6
    virtual void Go();                // 7
    virtual void OnActivate();        // 8: became the top of the modal stack
    virtual void OnDeactivate();      // 9: stopped being the top, or left the stack
    virtual void OnRegistered();      // 10: EntityManager::AddEntity
    virtual void OnAttached();        // 11: end of AttachTo
    virtual void OnPositionChanged(); // 12: forwards to every child
    virtual void OnScaleChanged();    // 13: forwards to every child

    // Local values.
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetAngle() const { return m_angle; }
    float GetOpacity() const { return m_opacity; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    float GetScale() const;
    hgeVector GetPosition() const { return hgeVector(m_x, m_y); }
    hgeVector GetPos() const { return hgeVector(m_x, m_y); }
    std::string GetName() const { return m_name; }
    CEntity* GetParent() const { return m_parent; }
    const std::vector<CEntity*>& GetChildren() const { return m_children; }
    CEngine* GetEngine() const { return m_engine; }

    void SetX(float x);
    void SetY(float y);
    void SetXY(float x, float y);
    // A parent scale of 0 maps every local value to the same screen point: the
    // local value on that axis is kept rather than made infinite.
    void SetScrX(float x);
    void SetScrY(float y);
    void SetScrXY(float x, float y);
    void SetScale(float s);
    void SetScaleX(float s);
    void SetScaleY(float s);
    void SetAngle(float a) { m_angle = a; }
    // Clamped to [0, 1]; NaN is refused and the old value kept.
    void SetOpacity(float o);
    void SetZ(float z);
    void SetLayer(float layer);
    void SetVisible(bool visible);
    void SetName(const std::string& name) { m_name = name; }

    // Screen values.
    float GetScrAngle() const;
    float GetScrZ() const;
    float GetScrOpacity() const;
    float GetScrScaleX() const;
    float GetScrScaleY() const;
    float GetScrScale() const;
    float GetLayer() const;
    float GetScrX() const;
    float GetScrY() const;
    float GetUnrotatedScrX() const;
    float GetUnrotatedScrY() const;
    bool IsHidden() const;
    bool IsPaused() const;
    bool IsVisible() const;
    std::string GetFullName() const;

    // Tree and life. AttachTo refuses (and logs) the entity itself or one of
    // its descendants as the new parent: the chain walks would never end.
    void AttachTo(CEntity* parent);
    void Detach();
    void Destroy();
    void UpdateVisibility();

    bool IsUpdatable() const { return m_updatable; }
    void SetUpdatable(bool updatable) { m_updatable = updatable; }
    bool IsInRenderList() const { return m_inRenderList; }
    // Set by EntityManager::AddEntity: an owning script holder made after
    // registration must not own the entity. Cleared only when a container
    // takes a pending entity back (EntityManager::TakeFromPending).
    bool IsRegistered() const { return m_registered; }

    // The script holder that owns this entity, null when none owns it; set
    // and cleared by the holder.
    void SetScriptOwner(IScriptOwner* owner) { m_scriptOwner = owner; }
    IScriptOwner* GetScriptOwner() const { return m_scriptOwner; }
    // A new owner takes the entity: the script holder that owned it gives it
    // up, so it never deletes or reads the entity again. Nothing when no
    // holder owns it.
    void TakeFromScript();

    // Set by a container that owns the entity (a composition sequence): the
    // manager then refuses to register it and AttachTo refuses to attach it,
    // so it never has two owners or two drawers.
    void SetHeldByContainer(bool held) { m_heldByContainer = held; }
    bool IsHeldByContainer() const { return m_heldByContainer; }

  protected:
    float m_x;
    float m_y;
    float m_z;
    float m_layer;
    float m_angle;
    std::string m_name;
    float m_opacity;
    float m_scaleX;
    float m_scaleY;
    bool m_destroyed;
    bool m_hidden;
    bool m_paused;
    bool m_visible;
    bool m_updatable;
    bool m_inRenderList;
    CEngine* m_engine;
    std::vector<CEntity*> m_children;
    CEntity* m_parent;

  private:
    friend class ::EntityManager;

    bool IsAncestorOrSelf(const CEntity* entity) const;
    void UpdateVisibility(EntityManager& manager, bool ancestorHidden);

    bool m_registered;
    // The manager whose lists own this entity, until it deletes or releases
    // it; a deletion behind its back clears the entity's slot there.
    EntityManager* m_owner;
    // The counted base of an entity that also is a CRefCounter, found when it
    // is registered: the manager holds one reference and deletes by Release.
    CRefCounter* m_refCounter;
    IScriptOwner* m_scriptOwner;
    bool m_heldByContainer;
};

} // namespace ZelvoFramework

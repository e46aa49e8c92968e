#pragma once
// A scene object: one clickable picture of a level (a hidden object, a tool,
// a panel widget, an inventory icon). It owns one frame animation, draws it
// with its screen transform and opacity, may carry a particle system that
// follows it and may be clipped to a screen rectangle. The entity manager
// owns it; screens, the play field, the level and the inventory only index
// it, through the container list below.
//
// The container list: every index that keeps a pointer to a scene object
// (a screen's list and name map, the play field's lists and its "under the
// mouse" and "hinted" pointers, the level's flights, the inventory's tools,
// a timed action's handle) is an IGameObjectContainer and enters itself in
// the object's list with AddContainer while it holds the object. When the
// object is deleted, whoever deletes it, its destructor tells every listed
// container once (OnContainedObjectDeleted), so no index ever keeps a freed
// object. A container that dies first leaves the lists of the objects it
// holds by itself (its base destructor), so a later deletion never reaches a
// freed container.
#include <list>
#include <memory>
#include <set>
#include <string>

#include "Framework/Entities/AutoRegisterEntity.h"

class CAnimation;
class CGameObject;
class CParticleSystemEntity;

class IGameObjectContainer
{
  public:
    IGameObjectContainer() = default;
    // A copy holds nothing: the objects list the original, not the copy.
    IGameObjectContainer(const IGameObjectContainer&) {}
    IGameObjectContainer& operator=(const IGameObjectContainer&) { return *this; }
    // Leaves the list of every object that still lists this container.
    virtual ~IGameObjectContainer();

    // Called once from the destructor of a listed object, which is still
    // whole then (name, transform, animation). Drop every pointer to it; call
    // no script and delete nothing. The object has already taken this
    // container off its list.
    virtual void OnContainedObjectDeleted(CGameObject* object) = 0;

    // The objects that list this container.
    const std::set<CGameObject*>& GetContainedObjects() const { return m_contained; }

  private:
    friend class CGameObject;
    std::set<CGameObject*> m_contained;
};

// A checked pointer to a scene object: null once the object is deleted. For
// timed actions, lambdas and single "current object" fields.
class CGameObjectHandle : public IGameObjectContainer
{
  public:
    CGameObjectHandle() : m_object(nullptr) {}
    explicit CGameObjectHandle(CGameObject* object);
    CGameObjectHandle(const CGameObjectHandle& other);
    CGameObjectHandle& operator=(const CGameObjectHandle& other);
    CGameObjectHandle& operator=(CGameObject* object);
    ~CGameObjectHandle() override;

    CGameObject* Get() const { return m_object; }
    CGameObject* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const CGameObject* object) const { return m_object == object; }
    bool operator!=(const CGameObject* object) const { return m_object != object; }
    void Reset() { *this = nullptr; }

    void OnContainedObjectDeleted(CGameObject* object) override;

  private:
    CGameObject* m_object;
};

class CGameObject : public CAutoRegisterEntity
{
  public:
    // A screen rectangle: x, y, width, height.
    struct SClipRect
    {
        float x, y, w, h;
    };

    // Takes the animation over; the angle in radians. Registers itself.
    CGameObject(const std::string& name, CAnimation* animation, float x, float y, float z, float angle,
                float scaleX, float scaleY);
    ~CGameObject() override;        // 0
    void Update(float dt) override; // 1
    void Render() override;         // 2
    // New slot 14: m_visible, then the render list.
    virtual void SetVisible(bool visible); // 14

    CAnimation& GetAnimation() { return *m_animation; }
    const CAnimation& GetAnimation() const { return *m_animation; }

    // Loads the preset with the resource script's sprite, fires it and makes
    // it follow this object (a system attached before is left running).
    void AddParticleSystem(const std::string& presetFile, const std::string& spriteName, bool spread);
    bool HasParticleSystem() const { return m_particleSystem != nullptr; }
    CParticleSystemEntity* GetParticleSystem() const { return m_particleSystem; }
    bool IsParticleSpread() const { return m_particleSpread; }
    // Stops, hides and destroys the attached system; nothing without one.
    void ResetParticleSystem();
    void DestroyChildren();
    float GetMaxOpacity() const { return m_maxOpacity; }
    void SetMaxOpacity(float opacity);
    void SetClipping(float x, float y, float w, float h);
    const SClipRect* GetClipRect() const { return m_clipRect.get(); }

    // The container list (see the top of this file). Adding twice lists the
    // container once; removing an unlisted one does nothing.
    void AddContainer(IGameObjectContainer* container);
    void RemoveContainer(IGameObjectContainer* container);
    bool IsInContainer(const IGameObjectContainer* container) const;

    // Whether a live scene object owns the animation: a second owner would
    // free it twice, so the CreateObject methods refuse it.
    static bool IsAnimationOwned(const CAnimation* animation);

  private:
    friend class IGameObjectContainer;

    CAnimation* m_animation;
    CParticleSystemEntity* m_particleSystem;
    bool m_particleSpread;
    float m_maxOpacity;
    std::unique_ptr<SClipRect> m_clipRect;
    std::set<IGameObjectContainer*> m_containers;
};

// The topmost object whose picture is opaque under (x, y): candidates by
// bounding circle, then the texel's alpha; the greatest screen z wins, the
// later in the list among equals. Null when nothing is hit.
CGameObject* FindTopObjectAt(float x, float y, const std::list<CGameObject*>& objects,
                             const std::set<std::string>& ignored);

#pragma once
// A screen that keeps the scene objects created on it by name: the base of
// the level screen, the panel and the inventory. The objects belong to the
// entity manager; the screen indexes them in registration order (the hit
// test order) and by name (the first object of a name keeps the entry).
#include <list>
#include <map>
#include <string>

#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/ScreenEx.h"

class CAnimation;

class CGameScreen : public CScreenEx
{
  public:
    explicit CGameScreen(const std::string& name);
    // Unregisters every object (last first) and clears its screen pointer;
    // the objects stay attached and die with the screen.
    ~CGameScreen() override;

    // A new object (the animation taken over, the angle in degrees),
    // registered and attached to this screen.
    CGameObject* CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                              float angleDegrees, float scaleX, float scaleY);
    // The map's object; a missing name leaves a null entry behind.
    CGameObject* GetObject(const std::string& name);
    bool HasObject(const std::string& name) const;
    // Unregistered and detached, not destroyed. A missing or null entry: a
    // Warning row, nothing else.
    void RemoveObject(const std::string& name);
    // RemoveObject, then Destroy.
    void DeleteObject(const std::string& name);

    void RegisterObject(CGameObject* object);
    // The name's entry goes only when it maps to this object; the object's
    // screen pointer is cleared when it names this screen.
    void UnregisterObject(CGameObject* object);
    const std::list<CGameObject*>& GetObjectList() const { return m_objects; }

  protected:
    std::list<CGameObject*> m_objects;
    std::map<std::string, CGameObject*> m_objectsByName;

  private:
    // The screen's entry in its objects' container lists. A member rather
    // than a base, so that a derived screen can be a container of its own.
    class CIndex : public IGameObjectContainer
    {
      public:
        explicit CIndex(CGameScreen& screen) : m_screen(screen) {}
        void OnContainedObjectDeleted(CGameObject* object) override;

      private:
        CGameScreen& m_screen;
    };
    // Drops every pointer to the object, silently.
    void ForgetObject(CGameObject* object);

    CIndex m_index;
};

// Throws std::invalid_argument for a null animation or one that a live
// scene object owns already (it would be freed twice).
void CheckNewObjectAnimation(const std::string& name, const CAnimation* animation);

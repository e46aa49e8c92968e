#pragma once
// An entity that owns an engine particle system, fires it on its first
// update and draws it at the entity's place, optionally clipped to a screen
// rectangle. A hidden particle entity freezes its particles.
#include <memory>
#include <string>

#include "Framework/Entities/Entity.h"

class hgeParticleSystem;
class hgeSprite;

class CParticleSystemEntity : public ZelvoFramework::CEntity
{
  public:
    // A screen rectangle: x, y, width, height.
    struct SClipRect
    {
        float x, y, w, h;
    };

    CParticleSystemEntity();
    ~CParticleSystemEntity() override;

    void Update(float dt) override;
    void Render() override;
    // Slot 14: replaces the system with a new one read from the preset file
    // and drawn with sprite (not owned). A started entity does not fire it.
    virtual void Load(const std::string& file, hgeSprite* sprite);

    hgeParticleSystem* GetParticleSystem() const { return m_particleSystem.get(); }
    void SetClipRect(float x, float y, float w, float h);
    const SClipRect* GetClipRect() const { return m_clipRect.get(); }
    bool IsStarted() const { return m_started; }

  protected:
    std::unique_ptr<hgeParticleSystem> m_particleSystem;
    bool m_started;
    std::unique_ptr<SClipRect> m_clipRect;
};

#pragma once
// The hint display: four particle systems circle a target for four seconds
// (half a turn per second) and then burst outward; a click on the target
// bursts them at once. The play field owns one (as its child); the entity
// manager owns it like every entity.
#include <vector>

#include "Framework/Entities/Entity.h"

class CGameObject;
class CParticleSystemEntity;

class Hint : public ZelvoFramework::CEntity
{
  public:
    // Paused and registered.
    Hint();
    ~Hint() override;               // 0
    void Update(float dt) override; // 1

    // Replaces the systems by four new ones at 60 px around the target, at
    // the z the script's "GetHintZ" gives, shown and running for 4 s.
    void Start(CGameObject* target);
    // The burst; a system that burst already is left alone.
    void Explode();

    float GetTimeLeft() const { return m_timeLeft; }
    const std::vector<CParticleSystemEntity*>& GetParticles() const { return m_particles; }

  private:
    float m_timeLeft;
    std::vector<CParticleSystemEntity*> m_particles;
};

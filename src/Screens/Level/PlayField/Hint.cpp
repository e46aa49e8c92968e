/*
 * Shows a hint as four particle systems circling a target, then bursts them when the time runs
 * out. Start builds a fresh ring, places it and sets the countdown; Update turns the ring and
 * calls Explode as the countdown crosses zero. Explode may also be called early. The systems are
 * attached to the hint, so their positions are offsets from its centre.
 */
#include "Screens/Level/PlayField/Hint.h"

#include <cmath>

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/ParticleSystemEntity.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Vector.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/SceneScripts.h"

namespace
{
const float kPi = 3.14159265f;
const float kTwoPi = 6.2831855f;
// The emission a burst system gets; it also marks a system that burst.
const int kBurstEmission = 400;
} // namespace

Hint::Hint() : m_timeLeft(0.0f)
{
    // Paused and registered at once; no ring exists until Start builds one.
    m_paused = true;
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
}

Hint::~Hint() = default;

void Hint::Start(CGameObject* target)
{
    // A restart during a running hint replaces the old ring instead of adding to it.
    for (CParticleSystemEntity* system : m_particles)
        system->Destroy();
    m_particles.clear();

    EntityManager* manager = GetEntityManager();
    hgeResourceManager* resources = m_engine ? m_engine->GetResources() : nullptr;
    // Quarter turns give four systems, at (60, 0), (0, 60), (-60, 0) and (0, -60).
    for (float angle = 0.0f; angle < kTwoPi; angle += kPi / 2.0f)
    {
        hgeSprite* sprite = resources ? resources->GetSprite("HintNewParticle") : nullptr;
        CParticleSystemEntity* system = new CParticleSystemEntity();
        system->AttachTo(this);
        system->Load("data/ParticleSystem/HintNew.psi", sprite);
        if (manager)
            manager->AddEntity(system);
        m_particles.push_back(system);
        system->SetXY(60.0f * std::cos(angle), 60.0f * std::sin(angle));
        system->OnPositionChanged();
    }

    if (target)
    {
        // Read once, so the hint does not follow a target that moves later. With a null target it
        // stays where it was.
        SetScrXY(target->GetScrX(), target->GetScrY());
        // A failed "GetHintZ" has been reported; the hint keeps its z.
        float z = 0.0f;
        if (CallSceneNumberFunction("GetHintZ", target, z))
            SetZ(z);
    }
    Show();
    Go();
    m_timeLeft = 4.0f;
}

void Hint::Update(float dt)
{
    const float old = m_timeLeft;
    m_timeLeft = old - dt;
    // Testing the old value makes this fire once, on the crossing: 0.01 left and a dt of 0.016
    // bursts now, while later frames start from a value that is not positive.
    if (m_timeLeft <= 0.0f && old > 0.0f)
        Explode();
    for (CParticleSystemEntity* system : m_particles)
    {
        hgeVector position(system->GetX(), system->GetY());
        // Half a turn per second, so the ring closes a circle in two seconds.
        position.Rotate(kPi * dt);
        system->SetXY(position.x, position.y);
        system->OnPositionChanged();
    }
}

void Hint::Explode()
{
    // Ends the countdown on an early call, so Update does not call this again.
    if (m_timeLeft > 0.0f)
        m_timeLeft = 0.0f;
    for (CParticleSystemEntity* system : m_particles)
    {
        hgeParticleSystem* ps = system->GetParticleSystem();
        // The emission mark keeps a repeated call from restarting a burst.
        if (!system->IsAlive() || !ps || ps->info.nEmission == kBurstEmission)
            continue;
        ps->info.fLifetime = 0.8f;
        ps->info.fSpread = kTwoPi;
        ps->info.fSpeedMin = 20.0f;
        ps->info.fSpeedMax = 30.0f;
        ps->info.fParticleLifeMin = 1.0f;
        ps->info.fParticleLifeMax = 2.0f;
        ps->info.nEmission = kBurstEmission;
        // Fire starts the emission afresh with the new values: 0.8 s at 400 per second is about
        // 320 particles per system.
        ps->Fire();
    }
}

#pragma once
// A particle emitter driven by a 128-byte preset (see docs/formats.md).
// Randomness comes from the engine's Random_Float, so a run is reproducible
// for a given seed.
#include <vector>

#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Rect.h"
#include "Platform/Hge/Vector.h"

class hgeSprite;

#define MAX_PARTICLES 1000

// A colour with float channels 0..1.
struct hgeColorRGB
{
    float r, g, b, a;
};

struct hgeParticleSystemInfo
{
    hgeSprite* sprite; // drawn for every particle; null draws nothing
    int nEmission;     // particles per second
    float fLifetime;   // emitter seconds after Fire; -1 = forever
    float fParticleLifeMin, fParticleLifeMax;
    float fDirection; // radians, 0 = up, clockwise
    float fSpread;    // radians, centred on fDirection
    bool bRelative;   // direction relative to the emitter's motion
    float fSpeedMin, fSpeedMax;
    float fGravityMin, fGravityMax; // pixels per second squared, downwards
    float fRadialAccelMin, fRadialAccelMax;
    float fTangentialAccelMin, fTangentialAccelMax;
    float fSizeStart, fSizeEnd, fSizeVar; // scale of the sprite
    float fSpinStart, fSpinEnd, fSpinVar; // radians per second
    hgeColorRGB colColorStart, colColorEnd;
    float fColorVar, fAlphaVar;
};

struct hgeParticle
{
    hgeVector vecLocation;
    hgeVector vecVelocity;
    float fGravity, fRadialAccel, fTangentialAccel;
    float fSpin, fSpinDelta, fRotation;
    float fSize, fSizeDelta;
    hgeColorRGB colColor, colColorDelta;
    float fAge, fTerminalAge;
};

class hgeParticleSystem
{
  public:
    // Reads the preset through the engine's loader; a missing file leaves
    // every field 0, a short one the fields it lacks (both logged).
    hgeParticleSystem(const char* filename, hgeSprite* sprite);
    explicit hgeParticleSystem(const hgeParticleSystemInfo* psi);
    hgeParticleSystem(const hgeParticleSystem& other);
    hgeParticleSystem& operator=(const hgeParticleSystem& other);
    ~hgeParticleSystem();

    hgeParticleSystemInfo info;

    void Render();
    // Stop, MoveTo, Fire.
    void FireAt(float x, float y);
    // (Re)starts emission for info.fLifetime seconds (forever when negative).
    void Fire();
    // Ends emission; with bKill the live particles go too.
    void Stop(bool bKill = false);
    void Update(float dt);
    // Moves the emitter; with bMoveParticles the live particles move with it.
    void MoveTo(float x, float y, bool bMoveParticles = false);
    // A drawing offset for emitter and particles.
    void Transpose(float x, float y)
    {
        m_tx = x;
        m_ty = y;
    }
    void TrackBoundingBox(bool bTrack) { m_updateBoundingBox = bTrack; }

    int GetParticlesAlive() const { return static_cast<int>(m_particles.size()); }
    // Seconds since Fire while emitting; -2 when stopped.
    float GetAge() const { return m_emitting ? m_age : -2.0f; }
    bool IsEmitting() const { return m_emitting; }
    void GetPosition(float* x, float* y) const
    {
        *x = m_location.x;
        *y = m_location.y;
    }
    void GetTransposition(float* x, float* y) const
    {
        *x = m_tx;
        *y = m_ty;
    }
    // The particles' locations after the last Update (when tracking).
    hgeRect* GetBoundingBox(hgeRect* rect) const;

  private:
    void Emit(int count);

    HGE* m_hge;
    float m_age;
    float m_emissionResidue;
    bool m_emitting;
    hgeVector m_prevLocation;
    hgeVector m_location;
    float m_tx, m_ty;
    bool m_updateBoundingBox;
    hgeRect m_boundingBox;
    std::vector<hgeParticle> m_particles;
};

/*
 * Simulates and draws the particles of one emitter. A preset or a caller's struct fills info;
 * Fire, Stop and MoveTo steer the emitter, Update advances the live particles and then has Emit
 * add new ones, and Render draws them all with one sprite. m_prevLocation and m_location are the
 * ends of the emitter's path since the last Update, along which Emit scatters new particles.
 * m_particles has no fixed order, and Update keeps it within MAX_PARTICLES.
 */
#include "Platform/Hge/ParticleSystem.h"

#include <cmath>
#include <cstring>

#include "Platform/Hge/Sprite.h"

namespace
{
// 32 fields of 4 bytes each; the field array in the constructor relies on this.
const DWORD kPresetSize = 128;
const float kHalfPi = 1.57079632679f;

// Shifts make the result independent of the host's byte order and of p's alignment: 00 00 80 3F
// gives 0x3F800000, the bits of 1.0f.
uint32_t ReadLe32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

DWORD ToColor(const hgeColorRGB& c)
{
    auto channel = [](float v) -> DWORD
    {
        // The negated test also sends NaN to 0; converting NaN or a negative float to DWORD would
        // be undefined.
        if (!(v > 0.0f))
            return 0;
        if (v >= 1.0f)
            return 255;
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
        return static_cast<DWORD>(v * 255.0f + 0.5f);
    };
    return ARGB(channel(c.a), channel(c.r), channel(c.g), channel(c.b));
}
} // namespace

hgeParticleSystem::hgeParticleSystem(const char* filename, hgeSprite* sprite)
    : info(), m_hge(hgeCreate(HGE_VERSION)), m_age(0.0f), m_emissionResidue(0.0f), m_emitting(false),
      m_tx(0.0f), m_ty(0.0f), m_updateBoundingBox(false)
{
    info.sprite = sprite;
    if (!m_hge)
        return;
    const char* name = filename ? filename : "";
    DWORD size = 0;
    void* data = filename ? m_hge->Resource_Load(filename, &size) : nullptr;
    if (!data)
    {
        m_hge->System_Log("Particle preset %s cannot be read.", name);
        return;
    }
    if (size < kPresetSize)
        m_hge->System_Log("Particle preset %s has %u of %u bytes; the missing fields are 0.", name,
                          static_cast<unsigned>(size), static_cast<unsigned>(kPresetSize));

    // The zero fill supplies the fields a short file lacks, and the capped copy ignores bytes
    // beyond the preset in a long one.
    unsigned char bytes[kPresetSize] = {};
    std::memcpy(bytes, data, size < kPresetSize ? size : kPresetSize);
    m_hge->Resource_Free(data);

    uint32_t field[32];
    for (int i = 0; i < 32; ++i)
        field[i] = ReadLe32(bytes + 4 * i);
    bool bad = false;
    // Reads field i as a float by copying its bits. A NaN or infinity would spread through every
    // particle, so it becomes 0 and sets bad, which is logged once at the end.
    auto real = [&field, &bad](int i)
    {
        float v;
        std::memcpy(&v, &field[i], sizeof(v));
        if (!std::isfinite(v))
        {
            bad = true;
            return 0.0f;
        }
        return v;
    };
    // Field 0 held a sprite reference in the writer's memory: the sprite
    // comes from the constructor instead.
    const int emission = static_cast<int>(field[1]);
    info.nEmission = emission > 0 ? emission : 0;
    info.fLifetime = real(2);
    info.fParticleLifeMin = real(3);
    info.fParticleLifeMax = real(4);
    info.fDirection = real(5);
    info.fSpread = real(6);
    // Any nonzero bit in the four bytes counts as true.
    info.bRelative = field[7] != 0;
    info.fSpeedMin = real(8);
    info.fSpeedMax = real(9);
    info.fGravityMin = real(10);
    info.fGravityMax = real(11);
    info.fRadialAccelMin = real(12);
    info.fRadialAccelMax = real(13);
    info.fTangentialAccelMin = real(14);
    info.fTangentialAccelMax = real(15);
    info.fSizeStart = real(16);
    info.fSizeEnd = real(17);
    info.fSizeVar = real(18);
    info.fSpinStart = real(19);
    info.fSpinEnd = real(20);
    info.fSpinVar = real(21);
    info.colColorStart = {real(22), real(23), real(24), real(25)};
    info.colColorEnd = {real(26), real(27), real(28), real(29)};
    info.fColorVar = real(30);
    info.fAlphaVar = real(31);
    if (emission < 0)
        m_hge->System_Log("Particle preset %s: negative emission read as 0.", name);
    if (bad)
        m_hge->System_Log("Particle preset %s: fields that are not finite numbers read as 0.", name);
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystemInfo* psi)
    : info(), m_hge(hgeCreate(HGE_VERSION)), m_age(0.0f), m_emissionResidue(0.0f), m_emitting(false),
      m_tx(0.0f), m_ty(0.0f), m_updateBoundingBox(false)
{
    if (psi)
        info = *psi;
}

// Takes its own engine reference, because each destructor releases one. The sprite pointer is
// copied, so both systems draw with the same sprite.
hgeParticleSystem::hgeParticleSystem(const hgeParticleSystem& other)
    : info(other.info), m_hge(hgeCreate(HGE_VERSION)), m_age(other.m_age),
      m_emissionResidue(other.m_emissionResidue), m_emitting(other.m_emitting),
      m_prevLocation(other.m_prevLocation), m_location(other.m_location), m_tx(other.m_tx), m_ty(other.m_ty),
      m_updateBoundingBox(other.m_updateBoundingBox), m_boundingBox(other.m_boundingBox),
      m_particles(other.m_particles)
{
}

// m_hge stays as it is: each object keeps the reference its own destructor releases.
hgeParticleSystem& hgeParticleSystem::operator=(const hgeParticleSystem& other)
{
    if (this != &other)
    {
        info = other.info;
        m_age = other.m_age;
        m_emissionResidue = other.m_emissionResidue;
        m_emitting = other.m_emitting;
        m_prevLocation = other.m_prevLocation;
        m_location = other.m_location;
        m_tx = other.m_tx;
        m_ty = other.m_ty;
        m_updateBoundingBox = other.m_updateBoundingBox;
        m_boundingBox = other.m_boundingBox;
        m_particles = other.m_particles;
    }
    return *this;
}

hgeParticleSystem::~hgeParticleSystem()
{
    if (m_hge)
        m_hge->Release();
}

void hgeParticleSystem::Fire()
{
    // After MoveTo and then Stop without an Update between, the path is still open; closing it
    // keeps the first particles at the emitter. A restart while emitting keeps the path.
    if (!m_emitting)
        m_prevLocation = m_location;
    m_emitting = true;
    m_age = 0.0f;
    m_emissionResidue = 0.0f;
}

void hgeParticleSystem::Stop(bool bKill)
{
    m_emitting = false;
    if (bKill)
    {
        m_particles.clear();
        m_boundingBox.Clear();
    }
}

void hgeParticleSystem::FireAt(float x, float y)
{
    // Stop must come first: MoveTo then sets both ends of the path to the target, and no particles
    // are strewn between the old and new place.
    Stop();
    MoveTo(x, y);
    Fire();
}

void hgeParticleSystem::MoveTo(float x, float y, bool bMoveParticles)
{
    const hgeVector target(x, y);
    if (bMoveParticles)
    {
        // Both ends of the path shift by the same amount, so the jump itself leaves no trail.
        const hgeVector d = target - m_location;
        for (hgeParticle& p : m_particles)
            p.vecLocation += d;
        m_prevLocation += d;
    }
    else
        m_prevLocation = m_emitting ? m_location : target;
    m_location = target;
}

void hgeParticleSystem::Update(float dt)
{
    // Refuses NaN as well as zero and negative steps; an infinite step would ruin every position.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;

    // Emission covers only the part of dt that lies within the lifetime, so
    // the count does not depend on how the time is cut into frames.
    float emitTime = 0.0f;
    if (m_emitting)
    {
        const float before = m_age;
        m_age += dt;
        if (info.fLifetime >= 0.0f && m_age >= info.fLifetime)
        {
            // With a lifetime of 1, an age of 0.75 and dt 0.5, only 0.25 seconds still emit. The
            // result is negative if info.fLifetime was lowered below the age meanwhile.
            emitTime = info.fLifetime - before;
            if (emitTime < 0.0f)
                emitTime = 0.0f;
            m_emitting = false;
        }
        else
            emitTime = dt;
    }

    if (m_updateBoundingBox)
        m_boundingBox.Clear();
    // i advances only past survivors, since a removal puts an unvisited particle into slot i.
    for (size_t i = 0; i < m_particles.size();)
    {
        hgeParticle& p = m_particles[i];
        p.fAge += dt;
        if (p.fAge >= p.fTerminalAge)
        {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // The radial direction points away from the emitter's present position; the tangential one
        // is a quarter turn from it, (1, 0) giving (0, 1).
        hgeVector radial = p.vecLocation - m_location;
        radial.Normalize();
        const hgeVector tangential(-radial.y, radial.x);
        p.vecVelocity += (radial * p.fRadialAccel + tangential * p.fTangentialAccel) * dt;
        p.vecVelocity.y += p.fGravity * dt;
        p.vecLocation += p.vecVelocity * dt;
        p.fSpin += p.fSpinDelta * dt;
        p.fRotation += p.fSpin * dt;
        p.fSize += p.fSizeDelta * dt;
        p.colColor.r += p.colColorDelta.r * dt;
        p.colColor.g += p.colColorDelta.g * dt;
        p.colColor.b += p.colColorDelta.b * dt;
        p.colColor.a += p.colColorDelta.a * dt;
        if (m_updateBoundingBox)
            m_boundingBox.Encapsulate(p.vecLocation.x, p.vecLocation.y);
        ++i;
    }

    if (emitTime > 0.0f && info.nEmission > 0)
    {
        // The fraction carries over: 10 per second at dt 0.25 gives 2.5, so 2 are emitted and 0.5
        // stays; the next step reaches 3.0 and emits 3.
        m_emissionResidue += static_cast<float>(info.nEmission) * emitTime;
        int count = MAX_PARTICLES;
        // Compared before the cast, because a float too large for int makes the conversion
        // undefined.
        if (m_emissionResidue < static_cast<float>(MAX_PARTICLES))
            count = static_cast<int>(m_emissionResidue);
        m_emissionResidue -= static_cast<float>(count);
        // What cannot be emitted now is dropped, not saved up.
        if (m_emissionResidue >= 1.0f)
            m_emissionResidue = 0.0f;
        const int room = MAX_PARTICLES - static_cast<int>(m_particles.size());
        Emit(count < room ? count : room);
    }
    m_prevLocation = m_location;
}

void hgeParticleSystem::Emit(int count)
{
    if (count <= 0 || !m_hge)
        return;
    if (m_particles.capacity() < MAX_PARTICLES)
        m_particles.reserve(MAX_PARTICLES);
    HGE* hge = m_hge;
    const hgeParticleSystemInfo& in = info;
    for (int n = 0; n < count; ++n)
    {
        hgeParticle p;
        p.fAge = 0.0f;
        // The order of the Random_Float calls matters: changing it changes what a given seed
        // produces.
        p.fTerminalAge = hge->Random_Float(in.fParticleLifeMin, in.fParticleLifeMax);
        p.vecLocation = m_prevLocation + (m_location - m_prevLocation) * hge->Random_Float(0.0f, 1.0f);

        // Screen y grows downwards, so subtracting kHalfPi makes direction 0 yield (0, -1), up.
        // The offset lies within half of fSpread to either side.
        float angle = in.fDirection - kHalfPi + hge->Random_Float(0.0f, in.fSpread) - in.fSpread * 0.5f;
        if (in.bRelative)
            angle += (m_prevLocation - m_location).Angle() + kHalfPi;
        const float speed = hge->Random_Float(in.fSpeedMin, in.fSpeedMax);
        p.vecVelocity = hgeVector(std::cos(angle) * speed, std::sin(angle) * speed);

        p.fGravity = hge->Random_Float(in.fGravityMin, in.fGravityMax);
        p.fRadialAccel = hge->Random_Float(in.fRadialAccelMin, in.fRadialAccelMax);
        p.fTangentialAccel = hge->Random_Float(in.fTangentialAccelMin, in.fTangentialAccelMax);

        // A particle of no lifetime dies at the next update: it needs no deltas.
        const float inv = p.fTerminalAge > 0.0f ? 1.0f / p.fTerminalAge : 0.0f;
        // The variation limits how far the start value may stray towards the end: start 1, end 3,
        // variation 0.5 picks from 1 to 2. The delta then leads from the picked value to the end
        // value at death.
        p.fSize =
            hge->Random_Float(in.fSizeStart, in.fSizeStart + (in.fSizeEnd - in.fSizeStart) * in.fSizeVar);
        p.fSizeDelta = (in.fSizeEnd - p.fSize) * inv;
        p.fSpin =
            hge->Random_Float(in.fSpinStart, in.fSpinStart + (in.fSpinEnd - in.fSpinStart) * in.fSpinVar);
        p.fSpinDelta = (in.fSpinEnd - p.fSpin) * inv;
        p.fRotation = 0.0f;

        const hgeColorRGB& c0 = in.colColorStart;
        const hgeColorRGB& c1 = in.colColorEnd;
        p.colColor.r = hge->Random_Float(c0.r, c0.r + (c1.r - c0.r) * in.fColorVar);
        p.colColor.g = hge->Random_Float(c0.g, c0.g + (c1.g - c0.g) * in.fColorVar);
        p.colColor.b = hge->Random_Float(c0.b, c0.b + (c1.b - c0.b) * in.fColorVar);
        p.colColor.a = hge->Random_Float(c0.a, c0.a + (c1.a - c0.a) * in.fAlphaVar);
        p.colColorDelta.r = (c1.r - p.colColor.r) * inv;
        p.colColorDelta.g = (c1.g - p.colColor.g) * inv;
        p.colColorDelta.b = (c1.b - p.colColor.b) * inv;
        p.colColorDelta.a = (c1.a - p.colColor.a) * inv;

        // Update has already gathered the survivors, so the box also covers the newcomers.
        if (m_updateBoundingBox)
            m_boundingBox.Encapsulate(p.vecLocation.x, p.vecLocation.y);
        m_particles.push_back(p);
    }
}

void hgeParticleSystem::Render()
{
    hgeSprite* sprite = info.sprite;
    if (!sprite || m_particles.empty())
        return;
    // The sprite may be shared: its colours are put back afterwards.
    DWORD saved[4];
    // Saved per corner, as the four colours may differ.
    for (int i = 0; i < 4; ++i)
        saved[i] = sprite->GetColor(i);
    for (const hgeParticle& p : m_particles)
    {
        sprite->SetColor(ToColor(p.colColor));
        sprite->RenderEx(p.vecLocation.x + m_tx, p.vecLocation.y + m_ty, p.fRotation, p.fSize);
    }
    for (int i = 0; i < 4; ++i)
        sprite->SetColor(saved[i], i);
}

hgeRect* hgeParticleSystem::GetBoundingBox(hgeRect* rect) const
{
    *rect = m_boundingBox;
    if (!rect->IsClean())
    {
        // The stored box excludes the drawing offset, so only the caller's copy is shifted; a
        // cleared box stays cleared.
        rect->x1 += m_tx;
        rect->x2 += m_tx;
        rect->y1 += m_ty;
        rect->y2 += m_ty;
    }
    return rect;
}

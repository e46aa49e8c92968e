/*
 * Runs a particle effect in two stages: the first update that finds a particle system fires it,
 * and later updates advance it only while the entity is visible. Load can come before or after
 * that first update, since until a system exists the entity stays unstarted. Render draws whatever
 * is alive at the entity's place and puts the clipping back to the full screen.
 */
#include "Framework/Entities/ParticleSystemEntity.h"

#include "Framework/Core/Engine.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Hge/ParticleSystem.h"

CParticleSystemEntity::CParticleSystemEntity() : m_started(false) {}

CParticleSystemEntity::~CParticleSystemEntity() = default;

void CParticleSystemEntity::Update(float dt)
{
    if (!m_started)
    {
        if (m_particleSystem)
        {
            // This update only fires the system; dt is first applied by the next one. Visibility
            // is not tested here, so a hidden entity fires too.
            m_started = true;
            m_particleSystem->Stop(false);
            m_particleSystem->Fire();
        }
        return;
    }
    if (m_particleSystem && IsVisible())
        m_particleSystem->Update(dt);
}

void CParticleSystemEntity::Render()
{
    if (!m_particleSystem)
        return;
    HGE* hge = nullptr;
    if (m_clipRect)
    {
        hge = hgeCreate(HGE_VERSION);
        if (hge)
            hge->Gfx_SetClipping(static_cast<int>(m_clipRect->x), static_cast<int>(m_clipRect->y),
                                 static_cast<int>(m_clipRect->w), static_cast<int>(m_clipRect->h));
    }
    // The screen position times the screen scale, as the scenes expect.
    const float s = GetScrScale();
    // The false leaves living particles where they are and moves only the emitter, even when
    // nothing is alive to draw.
    m_particleSystem->MoveTo(s * GetScrX(), s * GetScrY(), false);
    if (m_particleSystem->GetParticlesAlive() > 0)
        m_particleSystem->Render();
    // hge is non-null only if clipping was set above, so this both undoes it and drops the
    // reference taken by hgeCreate.
    if (hge)
    {
        float w = 0, h = 0;
        if (m_engine)
        {
            w = m_engine->m_screenWidth;
            h = m_engine->m_screenHeight;
        }
        else
        {
            w = static_cast<float>(hge->System_GetState(HGE_SCREENWIDTH));
            h = static_cast<float>(hge->System_GetState(HGE_SCREENHEIGHT));
        }
        hge->Gfx_SetClipping(0, 0, static_cast<int>(w), static_cast<int>(h));
        hge->Release();
    }
}

void CParticleSystemEntity::Load(const std::string& file, hgeSprite* sprite)
{
    m_particleSystem.reset();
    m_particleSystem.reset(new hgeParticleSystem(file.c_str(), sprite));
}

void CParticleSystemEntity::SetClipRect(float x, float y, float w, float h)
{
    // Render passes these values on cut to whole numbers and, unlike the position, not multiplied
    // by the screen scale.
    m_clipRect.reset(new SClipRect{x, y, w, h});
}

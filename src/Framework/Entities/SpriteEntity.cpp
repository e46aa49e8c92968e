/*
 * Draws a sprite tinted with the entity's colour and opacity, and keeps track of whether the
 * sprite is its own to delete. LoadTextureSprite builds the new sprite first, then drops an owned
 * old one and takes over the new one.
 */
#include "Framework/Entities/SpriteEntity.h"

#include "Framework/Core/Engine.h"
#include "Framework/Entities/AnimEntity.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"

namespace ZelvoFramework
{

CSpriteEntity::CSpriteEntity() : m_sprite(nullptr), m_color(0xFFFFFFFFu), m_ownsSprite(false)
{
    m_updatable = false;
}

CSpriteEntity::~CSpriteEntity()
{
    // A sprite that is not owned belongs to someone else and is left alone.
    if (m_ownsSprite)
        delete m_sprite;
}

void CSpriteEntity::Render()
{
    if (!m_sprite)
        return;
    // The colour is computed from m_color at each draw, so opacity changes do not add up; -1 sets
    // all four corners.
    m_sprite->SetColor(ScaleAlpha(m_color, GetScrOpacity()), -1);
    m_sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

void CSpriteEntity::LoadTextureSprite(const std::string& texture)
{
    hgeSprite* sprite = nullptr;
    if (texture.empty())
    {
        sprite = new hgeSprite(0, 0, 0, 1, 1);
    }
    else
    {
        HTEXTURE tex = 0;
        if (m_engine && m_engine->GetResources())
            tex = m_engine->GetResources()->GetTexture(texture.c_str());
        float w = 0, h = 0;
        if (HGE* hge = hgeCreate(HGE_VERSION))
        {
            // The image size, not the padded texture size.
            w = static_cast<float>(hge->Texture_GetWidth(tex, true));
            h = static_cast<float>(hge->Texture_GetHeight(tex, true));
            hge->Release();
        }
        sprite = new hgeSprite(tex, 0, 0, w, h);
        // A 64 x 32 image gets its hot spot at (32, 16), so it turns and scales about its centre.
        sprite->SetHotSpot(w / 2, h / 2);
    }
    if (m_ownsSprite)
        delete m_sprite;
    m_sprite = sprite;
    m_color = 0xFFFFFFFFu;
    m_ownsSprite = true;
}

} // namespace ZelvoFramework

/*
 * Draws and adjusts a sprite for scripts, passing hot spot and texture region straight to the
 * sprite object. Those settings live in the sprite and not in the entity, so they must be made
 * after LoadTextureSprite, which brings in a new sprite.
 */
#include "Framework/Entities/SpriteExEntity.h"

#include "Framework/Core/GameLog.h"
#include "Framework/Entities/AnimEntity.h"
#include "Framework/Entities/EntityManager.h"
#include "Platform/Hge/Sprite.h"

CSpriteExEntity::CSpriteExEntity() = default;
CSpriteExEntity::~CSpriteExEntity() = default;

void CSpriteExEntity::Render()
{
    if (!m_sprite || !IsVisible())
        return;
    // The sprite may be shared: its own colour is put back after drawing.
    const DWORD saved = m_sprite->GetColor(0);
    m_sprite->SetColor(ZelvoFramework::ScaleAlpha(m_color, GetScrOpacity()), -1);
    const float s = GetScrScale();
    m_sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), s, s);
    m_sprite->SetColor(saved, -1);
}

void CSpriteExEntity::SetHotSpot(float x, float y)
{
    if (m_sprite)
        m_sprite->SetHotSpot(x, y);
}

hgeRect CSpriteExEntity::GetTextureRect() const
{
    float x = 0, y = 0, w = 0, h = 0;
    if (m_sprite)
        m_sprite->GetTextureRect(&x, &y, &w, &h);
    // The last two values are sizes, not corners: a 30 x 40 region at (10, 20) comes back as (10,
    // 20, 30, 40), the form SetTextureRect takes.
    return hgeRect(x, y, w, h);
}

void CSpriteExEntity::SetTextureRect(const hgeRect& rect)
{
    if (m_sprite)
        m_sprite->SetTextureRect(rect.x1, rect.y1, rect.x2, rect.y2, true);
}

CSpriteExEntity* CreateSprite()
{
    EntityManager* manager = GetEntityManager();
    if (!manager)
    {
        // Nobody would own it.
        CGameLog::GetInstance().Error("CreateSprite: there is no entity manager.");
        return nullptr;
    }
    CSpriteExEntity* entity = new CSpriteExEntity();
    // From here the manager owns the entity, so the caller must not delete it.
    manager->AddEntity(entity);
    return entity;
}

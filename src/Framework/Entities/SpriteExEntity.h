#pragma once
// The sprite entity that scripts drive ("Sprite"): drawn with one uniform
// scale (the larger of its two screen scales) and without leaving its drawing
// colour on the sprite. Operations on the sprite do nothing while it has none.
#include "Framework/Entities/SpriteEntity.h"
#include "Platform/Hge/Rect.h"

class CSpriteExEntity : public ZelvoFramework::CSpriteEntity
{
  public:
    CSpriteExEntity();
    ~CSpriteExEntity() override;

    void Render() override;

    void SetHotSpot(float x, float y);
    // The sprite's texture region as x1 = x, y1 = y, x2 = width, y2 = height;
    // all 0 without a sprite.
    hgeRect GetTextureRect() const;
    // The rectangle's fields read as x, y, width, height; the sprite's drawn
    // size follows.
    void SetTextureRect(const hgeRect& rect);
};

// A new sprite entity without a sprite, owned by the entity manager; null
// without one.
CSpriteExEntity* CreateSprite();

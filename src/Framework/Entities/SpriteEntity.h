#pragma once
// An entity that draws an engine sprite at its screen position, angle and
// scales. Sprites are never updated by the manager.
#include <string>

#include "Framework/Entities/Entity.h"
#include "Platform/Engine/HGE.h"

class hgeSprite;

namespace ZelvoFramework
{

class CSpriteEntity : public CEntity
{
  public:
    CSpriteEntity();
    ~CSpriteEntity() override;

    void Render() override;

    // Owns a new sprite over the whole image of that texture file (from the
    // engine's resource script manager), hot spot at its centre; "" gives an
    // untextured 1 x 1 sprite with the hot spot at (0, 0).
    void LoadTextureSprite(const std::string& texture);
    hgeSprite* GetSprite() const { return m_sprite; }

  protected:
    hgeSprite* m_sprite;
    DWORD m_color;
    bool m_ownsSprite;
};

} // namespace ZelvoFramework

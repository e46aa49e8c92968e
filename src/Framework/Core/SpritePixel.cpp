#include "Framework/Core/SpritePixel.h"

#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Sprite.h"

bool IsSpritePixelOpaque(const hgeSprite* sprite, float x, float y)
{
    if (!sprite)
        return false;
    float hotX = 0.0f;
    float hotY = 0.0f;
    sprite->GetHotSpot(&hotX, &hotY);
    const float px = x + hotX;
    const float py = y + hotY;
    // Written so that NaN also counts as outside.
    if (!(px >= 0.0f && py >= 0.0f && px < sprite->GetWidth() && py < sprite->GetHeight()))
        return false;

    float texX = 0.0f;
    float texY = 0.0f;
    float texW = 0.0f;
    float texH = 0.0f;
    sprite->GetTextureRect(&texX, &texY, &texW, &texH);
    const HTEXTURE texture = sprite->GetTexture();
    if (!texture)
        return false;

    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge)
        return false;
    bool opaque = false;
    const int left = static_cast<int>(px) + static_cast<int>(texX);
    const int top = static_cast<int>(py) + static_cast<int>(texY);
    // A sprite rectangle from data may reach past its texture: such a texel
    // does not exist and is never read.
    if (left >= 0 && top >= 0 && left < hge->Texture_GetWidth(texture) &&
        top < hge->Texture_GetHeight(texture))
    {
        if (const DWORD* texel = hge->Texture_Lock(texture, true, left, top, 1, 1))
        {
            opaque = *texel > 0x00FFFFFF;
            hge->Texture_Unlock(texture);
        }
    }
    hge->Release();
    return opaque;
}

#pragma once
// Pixel-exact hit test on a sprite's texture.
class hgeSprite;

// (x, y) is relative to the sprite's hot spot. True when the texel there has a
// non-zero alpha; false outside the sprite, for a null sprite and when the
// texture cannot be locked.
bool IsSpritePixelOpaque(const hgeSprite* sprite, float x, float y);

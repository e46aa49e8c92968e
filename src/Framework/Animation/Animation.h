#pragma once
// A frame animation bound to a counted handle of the texture it is cut from,
// so the texture stays in the resource cache while the animation exists; the
// one-frame factory for a whole texture; the colour-text parser; and the
// operations the script view adds to every engine animation.
#include <string>

#include "Framework/Core/ResourceManager.h"
#include "Platform/Hge/Animation.h"

class CAnimation : public hgeAnimation
{
  public:
    // frames frames of w x h, the first at (x, y), at fps frames per second,
    // on the handle's texture (0 for an empty handle). The handle is taken by
    // value: the caller keeps its own reference.
    CAnimation(TextureHandle texture, int frames, float fps, float x, float y, float w, float h);
    // Drops the texture reference before the engine animation goes.
    ~CAnimation();
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;

    // Empty when loading the texture failed.
    TextureHandle m_texture;
};

// A one-frame, 1 fps animation over the whole image of the named texture,
// hot spot in its centre; the caller owns it. Throws the cache's
// CTextureNameError when the name resolves to no file; a file the engine
// cannot read gives a 0 x 0 animation on texture 0.
CAnimation* CreateAnimationByTextureName(const std::string& name);

// ARGB from "0x" + hexadecimal digits (the whole text, prefix included, goes
// through HexToInt, so "0xFF" gives 0xFFF) or from a decimal number (stream
// extraction). Text of neither form gives 0; decimals beyond 32 bits give
// 0xFFFFFFFF, as a 32-bit reading saturates.
unsigned long ParseColorString(const std::string& text);

// Script operations on any engine animation.
// The last frame when toEnd, else frame 0.
void RewindAnimation(hgeAnimation& animation, bool toEnd);
// Counts below 1 are ignored: the frame arithmetic divides by the count.
void SetAnimationFrames(hgeAnimation& animation, int frames);
// ParseColorString, then that colour on all four vertices.
void SetAnimationColor(hgeAnimation& animation, const std::string& text);
// Vertex 0's colour as "0x" and eight upper-case hexadecimal digits.
std::string GetAnimationColorStr(const hgeAnimation& animation);
float GetAnimationHotX(const hgeAnimation& animation);
float GetAnimationHotY(const hgeAnimation& animation);
// Moves frame 0's region by (dx, dy), wrapped into the texture image; the
// frame number is not re-applied (meant for one-frame animations). An axis
// of size 0 (no texture) is moved without wrapping.
void ChangeAnimationTextureRect(hgeAnimation& animation, float dx, float dy);
// SetTextureRect with size adjustment, then the current frame re-applied.
void SetAnimationTextureRect(hgeAnimation& animation, float x, float y, float w, float h);

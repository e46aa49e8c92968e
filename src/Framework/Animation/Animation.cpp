/*
 * Builds animations that hold on to their texture and provides the operations on them that need
 * more than one engine call. CAnimation pairs the engine's animation with a texture handle, and
 * CreateAnimationByTextureName fills one from a whole image. The other functions take any
 * hgeAnimation by reference and change or read its frame, colour, hot spot or texture rectangle in
 * place. Colours pass through text, parsed on the way in and written as hexadecimal on the way
 * out.
 */
#include "Framework/Animation/Animation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

#include "Framework/Core/Utils.h"

// The base class gets only the raw texture, so the handle is kept beside it for as long as the
// animation may draw.
CAnimation::CAnimation(TextureHandle texture, int frames, float fps, float x, float y, float w, float h)
    : hgeAnimation(HTEXTURE(texture.Get()), frames, fps, x, y, w, h), m_texture(texture)
{
}

CAnimation::~CAnimation()
{
    m_texture.Reset();
}

// Makes one frame covering the whole image, with the hot spot in its centre: 128 x 64 gives (64,
// 32). An empty handle still yields an animation, of size 0 x 0. The caller owns the result.
CAnimation* CreateAnimationByTextureName(const std::string& name)
{
    // Throws through for a name that resolves to no file: nothing is made.
    TextureHandle handle = CResourceManager::GetInstance()->GetTexture(name, false);
    const HTEXTURE texture = HTEXTURE(handle.Get());
    int w = 0;
    int h = 0;
    if (texture)
    {
        // hgeCreate adds a reference to the one shared HGE object, so each call needs its Release.
        HGE* hge = hgeCreate(HGE_VERSION);
        // The image as loaded, not the possibly larger surface.
        w = hge->Texture_GetWidth(texture, true);
        h = hge->Texture_GetHeight(texture, true);
        hge->Release();
    }
    CAnimation* animation = new CAnimation(handle, 1, 1.0f, 0.0f, 0.0f, float(w), float(h));
    animation->SetHotSpot(w * 0.5f, h * 0.5f);
    return animation;
}

// Only a lower-case "0x" selects hexadecimal; other text is read as a decimal number. "-1" gives
// 0xFFFFFFFF, "4294967296" saturates to the same value, and "abc" gives 0.
unsigned long ParseColorString(const std::string& text)
{
    if (text.compare(0, 2, "0x") == 0)
        return static_cast<uint32_t>(HexToInt(text));

    std::istringstream in(text);
    // Keeps the program's global locale from changing how digits are grouped.
    in.imbue(std::locale::classic());
    unsigned long long value = 0;
    if (!(in >> value))
        // Overflow leaves the maximum; no number at all leaves 0.
        return value == std::numeric_limits<unsigned long long>::max() ? 0xFFFFFFFFul : 0ul;
    // Reading into an unsigned type has already folded the sign into the value, so it is looked up
    // in the text.
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    const bool negative = first != std::string::npos && text[first] == '-';
    // A negative number wraps as a 32-bit reading does; a positive one above
    // 32 bits saturates.
    if (!negative && value > 0xFFFFFFFFull)
        return 0xFFFFFFFFul;
    return static_cast<uint32_t>(value);
}

void RewindAnimation(hgeAnimation& animation, bool toEnd)
{
    animation.SetFrame(toEnd ? animation.GetFrames() - 1 : 0);
}

void SetAnimationFrames(hgeAnimation& animation, int frames)
{
    // A count below 1 keeps the old one, since RewindAnimation relies on a last frame at
    // GetFrames() - 1.
    if (frames < 1)
        return;
    animation.SetFrames(frames);
}

void SetAnimationColor(hgeAnimation& animation, const std::string& text)
{
    // Index -1 colours all four corners.
    animation.SetColor(static_cast<DWORD>(ParseColorString(text)), -1);
}

std::string GetAnimationColorStr(const hgeAnimation& animation)
{
    // Reads the first corner only, which speaks for all after SetAnimationColor.
    return ToHexString(animation.GetColor(0));
}

float GetAnimationHotX(const hgeAnimation& animation)
{
    float x = 0.0f;
    float y = 0.0f;
    animation.GetHotSpot(&x, &y);
    return x;
}

float GetAnimationHotY(const hgeAnimation& animation)
{
    float x = 0.0f;
    float y = 0.0f;
    animation.GetHotSpot(&x, &y);
    return y;
}

// Scrolls the rectangle over the image and wraps its origin, keeping its size. With a width of
// 256, x 250 moved by 10 becomes 4, and x 0 moved by -10 becomes 246. Without a texture the origin
// moves unwrapped.
void ChangeAnimationTextureRect(hgeAnimation& animation, float dx, float dy)
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    animation.GetTextureRect(&x, &y, &w, &h);

    int imageW = 0;
    int imageH = 0;
    if (const HTEXTURE texture = animation.GetTexture())
    {
        HGE* hge = hgeCreate(HGE_VERSION);
        imageW = hge->Texture_GetWidth(texture, true);
        imageH = hge->Texture_GetHeight(texture, true);
        hge->Release();
    }

    // Single precision throughout, so the result lands in [0, size).
    x = x + dx;
    if (imageW > 0)
    {
        const float size = float(imageW);
        // floor rounds towards minus infinity, so negative positions wrap to the far side too.
        x = x - size * std::floor(x / size);
        if (x >= size) // a tiny negative x rounds up to the size itself
            x = 0.0f;
    }
    y = y + dy;
    if (imageH > 0)
    {
        const float size = float(imageH);
        y = y - size * std::floor(y / size);
        if (y >= size)
            y = 0.0f;
    }
    animation.SetTextureRect(x, y, w, h, true);
}

void SetAnimationTextureRect(hgeAnimation& animation, float x, float y, float w, float h)
{
    animation.SetTextureRect(x, y, w, h, true);
    // Setting the same frame again places it according to the new rectangle, without restarting
    // the animation.
    animation.SetFrame(animation.GetFrame());
}

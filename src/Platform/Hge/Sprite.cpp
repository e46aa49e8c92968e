#include "Platform/Hge/Sprite.h"

#include <cmath>
#include <utility>

#include "Platform/Hge/Rect.h"

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : m_hge(hgeCreate(HGE_VERSION)), m_texX(x), m_texY(y), m_texW(w), m_texH(h), m_texWidth(0.0f),
      m_texHeight(0.0f), m_width(w), m_height(h), m_hotX(0.0f), m_hotY(0.0f), m_flipX(false), m_flipY(false),
      m_hotFlipX(false), m_hotFlipY(false)
{
    for (hgeVertex& v : m_quad.v)
    {
        v.x = 0.0f;
        v.y = 0.0f;
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    m_quad.blend = BLEND_DEFAULT;
    // Must come last: it reads m_hge, the region and the flip flags to fill the texture
    // coordinates, which are not set before this call.
    SetTexture(tex);
}

hgeSprite::hgeSprite(const hgeSprite& other)
    : m_hge(hgeCreate(HGE_VERSION)), m_quad(other.m_quad), m_texX(other.m_texX), m_texY(other.m_texY),
      m_texW(other.m_texW), m_texH(other.m_texH), m_texWidth(other.m_texWidth),
      m_texHeight(other.m_texHeight), m_width(other.m_width), m_height(other.m_height), m_hotX(other.m_hotX),
      m_hotY(other.m_hotY), m_flipX(other.m_flipX), m_flipY(other.m_flipY), m_hotFlipX(other.m_hotFlipX),
      m_hotFlipY(other.m_hotFlipY)
{
}

hgeSprite& hgeSprite::operator=(const hgeSprite& other)
{
    // Everything but the engine reference, which each object holds once.
    m_quad = other.m_quad;
    m_texX = other.m_texX;
    m_texY = other.m_texY;
    m_texW = other.m_texW;
    m_texH = other.m_texH;
    m_texWidth = other.m_texWidth;
    m_texHeight = other.m_texHeight;
    m_width = other.m_width;
    m_height = other.m_height;
    m_hotX = other.m_hotX;
    m_hotY = other.m_hotY;
    m_flipX = other.m_flipX;
    m_flipY = other.m_flipY;
    m_hotFlipX = other.m_hotFlipX;
    m_hotFlipY = other.m_hotFlipY;
    return *this;
}

hgeSprite::~hgeSprite()
{
    if (m_hge)
        m_hge->Release();
}

void hgeSprite::Draw()
{
    if (m_hge)
        m_hge->Gfx_RenderQuad(&m_quad);
}

void hgeSprite::Render(float x, float y)
{
    // Example: a 32 x 32 sprite with hot spot (1, 1) drawn at (100, 50) spans (99, 49) to (131,
    // 81).
    const float x1 = x - m_hotX;
    const float y1 = y - m_hotY;
    const float x2 = x1 + m_width;
    const float y2 = y1 + m_height;
    m_quad.v[0].x = x1;
    m_quad.v[0].y = y1;
    m_quad.v[1].x = x2;
    m_quad.v[1].y = y1;
    m_quad.v[2].x = x2;
    m_quad.v[2].y = y2;
    m_quad.v[3].x = x1;
    m_quad.v[3].y = y2;
    Draw();
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale)
{
    RenderEx(x, y, rot, hscale, hscale);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    // Corner offsets from the hot spot, already scaled; turning these and only then adding (x, y)
    // keeps the hot spot on the given point. With width 32, m_hotX 8 and hscale 2, left is -16 and
    // right is 48.
    const float left = -m_hotX * hscale;
    const float top = -m_hotY * vscale;
    const float right = (m_width - m_hotX) * hscale;
    const float bottom = (m_height - m_hotY) * vscale;
    if (rot != 0.0f)
    {
        // y points down, so this turns clockwise on screen for rot > 0.
        const float c = std::cos(rot);
        // A quarter turn has c = 0 and s = 1, so the offset (10, 0) becomes (0, 10), straight
        // below the hot spot.
        const float s = std::sin(rot);
        m_quad.v[0].x = left * c - top * s + x;
        m_quad.v[0].y = left * s + top * c + y;
        m_quad.v[1].x = right * c - top * s + x;
        m_quad.v[1].y = right * s + top * c + y;
        m_quad.v[2].x = right * c - bottom * s + x;
        m_quad.v[2].y = right * s + bottom * c + y;
        m_quad.v[3].x = left * c - bottom * s + x;
        m_quad.v[3].y = left * s + bottom * c + y;
    }
    else
    {
        m_quad.v[0].x = left + x;
        m_quad.v[0].y = top + y;
        m_quad.v[1].x = right + x;
        m_quad.v[1].y = top + y;
        m_quad.v[2].x = right + x;
        m_quad.v[2].y = bottom + y;
        m_quad.v[3].x = left + x;
        m_quad.v[3].y = bottom + y;
    }
    Draw();
}

void hgeSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    Render4V(x1, y1, x2, y1, x2, y2, x1, y2);
}

void hgeSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    m_quad.v[0].x = x0;
    m_quad.v[0].y = y0;
    m_quad.v[1].x = x1;
    m_quad.v[1].y = y1;
    m_quad.v[2].x = x2;
    m_quad.v[2].y = y2;
    m_quad.v[3].x = x3;
    m_quad.v[3].y = y3;
    Draw();
}

void hgeSprite::SetTexture(HTEXTURE tex)
{
    m_quad.tex = tex;
    // Zeroed first so that a null texture or a missing engine leaves the size unknown, rather than
    // keeping the previous texture's.
    m_texWidth = 0.0f;
    m_texHeight = 0.0f;
    if (tex && m_hge)
    {
        m_texWidth = static_cast<float>(m_hge->Texture_GetWidth(tex));
        m_texHeight = static_cast<float>(m_hge->Texture_GetHeight(tex));
    }
    UpdateTexCoords();
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    m_texX = x;
    m_texY = y;
    m_texW = w;
    m_texH = h;
    // Without adjSize the old drawn size stays and the new region is stretched over it. The hot
    // spot is unchanged in either case.
    if (adjSize)
    {
        m_width = w;
        m_height = h;
    }
    UpdateTexCoords();
}

void hgeSprite::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = m_texX;
    *y = m_texY;
    *w = m_texW;
    *h = m_texH;
}

void hgeSprite::UpdateTexCoords()
{
    // Texture 0 (or one of unknown size) counts as 1 x 1.
    const float tw = m_texWidth > 0.0f ? m_texWidth : 1.0f;
    const float th = m_texHeight > 0.0f ? m_texHeight : 1.0f;
    // A region at x 32, 32 wide, gives u 0.5 to 1 on a texture 64 wide, and 0.125 to 0.25 on one
    // 256 wide.
    float u1 = m_texX / tw;
    float v1 = m_texY / th;
    float u2 = (m_texX + m_texW) / tw;
    float v2 = (m_texY + m_texH) / th;
    // Mirroring swaps the coordinates, not the corners, so the position code needs no knowledge of
    // it.
    if (m_flipX)
        std::swap(u1, u2);
    if (m_flipY)
        std::swap(v1, v2);
    m_quad.v[0].tx = u1;
    m_quad.v[0].ty = v1;
    m_quad.v[1].tx = u2;
    m_quad.v[1].ty = v1;
    m_quad.v[2].tx = u2;
    m_quad.v[2].ty = v2;
    m_quad.v[3].tx = u1;
    m_quad.v[3].ty = v2;
}

void hgeSprite::SetColor(DWORD col, int i)
{
    if (i == -1)
    {
        for (hgeVertex& v : m_quad.v)
            v.col = col;
    }
    else if (i >= 0 && i < 4)
        m_quad.v[i].col = col;
}

void hgeSprite::SetZ(float z, int i)
{
    if (i == -1)
    {
        for (hgeVertex& v : m_quad.v)
            v.z = z;
    }
    else if (i >= 0 && i < 4)
        m_quad.v[i].z = z;
}

DWORD hgeSprite::GetColor(int i) const
{
    return i >= 0 && i < 4 ? m_quad.v[i].col : 0;
}

float hgeSprite::GetZ(int i) const
{
    return i >= 0 && i < 4 ? m_quad.v[i].z : 0.0f;
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    const bool hotX = bX && bHotSpot;
    const bool hotY = bY && bHotSpot;
    // The hot spot moves only when its mirror state changes, so repeating a call has no effect.
    // With width 32, hot spot x 1 becomes 31 on the first mirrored call and returns to 1 when
    // mirroring ends.
    if (hotX != m_hotFlipX)
        m_hotX = m_width - m_hotX;
    if (hotY != m_hotFlipY)
        m_hotY = m_height - m_hotY;
    m_hotFlipX = hotX;
    m_hotFlipY = hotY;
    m_flipX = bX;
    m_flipY = bY;
    UpdateTexCoords();
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const
{
    rect->Set(x - m_hotX, y - m_hotY, x - m_hotX + m_width, y - m_hotY + m_height);
    return rect;
}

hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale,
                                     hgeRect* rect) const
{
    const float left = -m_hotX * hscale;
    const float top = -m_hotY * vscale;
    const float right = (m_width - m_hotX) * hscale;
    const float bottom = (m_height - m_hotY) * vscale;
    const float c = std::cos(rot);
    const float s = std::sin(rot);
    rect->Clear();
    rect->Encapsulate(left * c - top * s + x, left * s + top * c + y);
    rect->Encapsulate(right * c - top * s + x, right * s + top * c + y);
    rect->Encapsulate(right * c - bottom * s + x, right * s + bottom * c + y);
    rect->Encapsulate(left * c - bottom * s + x, left * s + bottom * c + y);
    return rect;
}

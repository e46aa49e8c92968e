#pragma once
// A textured quad cut from a region of a texture, drawn through the engine.
// Positions are screen pixels; the hot spot is the point of the region (in
// pixels from its top-left corner) that lands on the position given to Render.
#include "Platform/Engine/HGE.h"

class hgeRect;

class hgeSprite
{
  public:
    // Region (x, y, w, h) of tex; hot spot (0, 0), colour 0xFFFFFFFF, blend
    // BLEND_DEFAULT. Texture 0 counts as a 1 x 1 texture for coordinates.
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
    hgeSprite(const hgeSprite& other);
    hgeSprite& operator=(const hgeSprite& other);
    ~hgeSprite();

    // The hot spot lands on (x, y).
    void Render(float x, float y);
    // Scaled about the hot spot by (hscale, vscale), turned by rot radians
    // (positive = clockwise on screen), hot spot placed on (x, y). With four
    // arguments the vertical scale equals the horizontal one.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f);
    void RenderEx(float x, float y, float rot, float hscale, float vscale);
    // Corner (x1, y1) to corner (x2, y2); the hot spot is ignored.
    void RenderStretch(float x1, float y1, float x2, float y2);
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    // Keeps the region in pixels; texture coordinates follow the new size.
    void SetTexture(HTEXTURE tex);
    // With adjSize the sprite's drawn size becomes (w, h). A region beyond the
    // texture wraps or clamps when drawn (engine state).
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    // i = -1: all four vertices; 0..3 one corner (TL, TR, BR, BL).
    void SetColor(DWORD col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { m_quad.blend = blend; }
    void SetHotSpot(float x, float y)
    {
        m_hotX = x;
        m_hotY = y;
    }
    // Sets the mirror state of the texture (absolute, not a toggle). With
    // bHotSpot the hot spot is mirrored along with each axis that is flipped
    // (hx becomes w - hx); a later call without it mirrors it back.
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);

    HTEXTURE GetTexture() const { return m_quad.tex; }
    DWORD GetColor(int i = 0) const;
    float GetZ(int i = 0) const;
    int GetBlendMode() const { return m_quad.blend; }
    void GetHotSpot(float* x, float* y) const
    {
        *x = m_hotX;
        *y = m_hotY;
    }
    void GetFlip(bool* bX, bool* bY) const
    {
        *bX = m_flipX;
        *bY = m_flipY;
    }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    // Screen box of Render(x, y) / RenderEx(x, y, rot, hscale, vscale).
    hgeRect* GetBoundingBox(float x, float y, hgeRect* rect) const;
    hgeRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const;
    // The quad as it was last drawn or set up: texture, the current region's
    // coordinates, blend and colours (positions are those of the last draw).
    const hgeQuad& GetQuad() const { return m_quad; }

  protected:
    void UpdateTexCoords();
    void Draw();

    HGE* m_hge;
    hgeQuad m_quad;
    float m_texX, m_texY, m_texW, m_texH; // region in texture pixels
    float m_texWidth, m_texHeight;        // texture size; 0 for texture 0 or unknown
    float m_width, m_height;              // drawn size
    float m_hotX, m_hotY;
    bool m_flipX, m_flipY;
    bool m_hotFlipX, m_hotFlipY; // the hot spot is currently mirrored on that axis
};

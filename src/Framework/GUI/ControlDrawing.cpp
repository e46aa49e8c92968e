/*
 * Draws sprites at a given opacity and leaves them as they were: a scope object sets the faded
 * colour, the draw runs, and the scope's end restores all four vertex colours.
 */
#include "Framework/GUI/ControlDrawing.h"

#include "Platform/Hge/Sprite.h"

float ComputeControlOpacity(const ZelvoFramework::CEntity& entity)
{
    const ZelvoFramework::CEntity* parent = entity.GetParent();
    // A parent at screen opacity 0.5 and an own opacity of 0.5 give 0.25.
    return parent ? parent->GetScrOpacity() * entity.GetOpacity() : entity.GetOpacity();
}

uint32_t ScaleColorAlpha(uint32_t colour, float opacity)
{
    // The result is truncated: alpha 255 at 0.5 is 127.5 and becomes 127.
    float alpha = float(colour >> 24) * opacity;
    // Opacities are kept in [0, 1]; guard the conversion all the same.
    if (!(alpha > 0.0f))
        alpha = 0.0f;
    else if (alpha > 255.0f)
        alpha = 255.0f;
    return (uint32_t(alpha) << 24) | (colour & 0x00FFFFFFu);
}

namespace
{
// Scales the alpha of vertex 0's colour onto all four vertices for one draw.
class CFadeScope
{
  public:
    CFadeScope(hgeSprite& sprite, float opacity) : m_sprite(sprite)
    {
        for (int i = 0; i < 4; ++i)
            m_colours[i] = sprite.GetColor(i);
        // Index -1 sets all four vertices, so differing corner colours do not show during the
        // fade.
        sprite.SetColor(ScaleColorAlpha(m_colours[0], opacity), -1);
    }
    ~CFadeScope()
    {
        // Restored one by one, because the corners may differ.
        for (int i = 0; i < 4; ++i)
            m_sprite.SetColor(m_colours[i], i);
    }
    CFadeScope(const CFadeScope&) = delete;
    CFadeScope& operator=(const CFadeScope&) = delete;

  private:
    hgeSprite& m_sprite;
    DWORD m_colours[4];
};
} // namespace

void RenderFaded(hgeSprite& sprite, float opacity, float x, float y)
{
    CFadeScope fade(sprite, opacity);
    sprite.Render(x, y);
}

void RenderStretchFaded(hgeSprite& sprite, float opacity, float x1, float y1, float x2, float y2)
{
    CFadeScope fade(sprite, opacity);
    sprite.RenderStretch(x1, y1, x2, y2);
}

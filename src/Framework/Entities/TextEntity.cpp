/*
 * Draws and measures text with font objects shared between texts. Each use of a font first saves
 * its drawing state in a guard, then sets this text's scale, colour and spacing, and lets the
 * guard restore the font at the end of the scope. Rendering takes one of two paths: a point text,
 * which can be rotated, or a text wrapped into a box. Hovering only swaps the current colour,
 * which the next Render reads.
 */
#include "Framework/Entities/TextEntity.h"

#include <cmath>

#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Font.h"

namespace
{
const char kDefaultFont[] = "data/Font/main.fnt";

int CountLineFeeds(const std::string& text)
{
    // Adds 1 for each line feed, a trailing one included: "a\nb\n" gives 2, which Render counts as
    // three lines.
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// The font's drawing state, put back when the scope ends: the font object
// is shared by every text that uses the file.
class CFontStateGuard
{
  public:
    // Reads the font at once, so the font must not be null and the guard must be made before the
    // first setter is called.
    explicit CFontStateGuard(hgeFont* font)
        : m_font(font), m_scale(font->GetScale()), m_color(font->GetColor()), m_blend(font->GetBlendMode()),
          m_tracking(font->GetTracking()), m_spacing(font->GetSpacing()), m_rotation(font->GetRotation())
    {
    }
    ~CFontStateGuard()
    {
        m_font->SetBlendMode(m_blend);
        m_font->SetScale(m_scale);
        m_font->SetColor(m_color);
        m_font->SetTracking(m_tracking);
        m_font->SetSpacing(m_spacing);
        m_font->SetRotation(m_rotation);
    }
    // A copy would restore the same font a second time, possibly over state set in between.
    CFontStateGuard(const CFontStateGuard&) = delete;
    CFontStateGuard& operator=(const CFontStateGuard&) = delete;

  private:
    hgeFont* m_font;
    float m_scale;
    DWORD m_color;
    int m_blend;
    float m_tracking;
    float m_spacing;
    float m_rotation;
};

// A colour with its alpha multiplied by the opacity (truncated).
DWORD WithOpacity(uint32_t color, float opacity)
{
    // The top byte is the alpha: 0x80FFFFFF at opacity 0.5 gives 128 * 0.5 = 64, so 0x40FFFFFF.
    float a = static_cast<float>(color >> 24) * opacity;
    // Written as a negated test so that NaN also becomes 0; converting NaN or a negative value to
    // DWORD would be undefined.
    if (!(a > 0.0f))
        a = 0.0f;
    if (a > 255.0f)
        a = 255.0f;
    return (static_cast<DWORD>(a) << 24) | (color & 0x00FFFFFFu);
}
} // namespace

CTextEntity::CTextEntity(const std::string& name, ZelvoFramework::CButtonListener*)
    : m_alignment(HGETEXT_CENTER), m_boxWidth(-1.0f), m_boxHeight(-1.0f), m_color(0xFFFFFFFFu),
      m_highlightColor(0xFFFFFFFFu), m_currentColor(0xFFFFFFFFu), m_tracking(0.0f), m_spacing(0.0f),
      m_clipping(false), m_trackingSet(false), m_spacingSet(false), m_fontScale(1.0f),
      m_blendMode(BLEND_DEFAULT)
{
    // Replaces the white m_color with the font's colour if the font is there; m_currentColor stays
    // white until SetColorValue or a hover change.
    SetFontPointer(CResourceManager::GetInstance()->GetFont(kDefaultFont, true));
    m_name = name;
}

CTextEntity::~CTextEntity() {}

void CTextEntity::SetFontPointer(const FontHandle& font)
{
    m_font = font;
    if (hgeFont* f = m_font.Get())
        m_color = f->GetColor();
}

void CTextEntity::SetFont(const std::string& path)
{
    SetFontPointer(CResourceManager::GetInstance()->GetFont(path, true));
}

float CTextEntity::GetSpacing() const
{
    if (m_spacingSet)
        return m_spacing;
    hgeFont* font = m_font.Get();
    return font ? font->GetSpacing() : 1.0f;
}

void CTextEntity::EnableClipping(float x, float y, float w, float h)
{
    const float px = m_parent ? m_parent->GetScrX() : 0.0f;
    const float py = m_parent ? m_parent->GetScrY() : 0.0f;
    // The sum is taken once: with the parent at (100, 50), a call with (10, 5, 200, 30) stores
    // (110, 55, 200, 30). The parent's scale is not applied.
    m_clipRect = CRectF(px + x, py + y, w, h);
    m_clipping = true;
}

void CTextEntity::OnMouseOver(bool inside)
{
    // A paused text ignores leaving as well as entering, so it keeps the colour it had.
    if (IsPaused())
        return;
    m_currentColor = inside ? m_highlightColor : m_color;
}

void CTextEntity::Render()
{
    hgeFont* font = m_font.Get();
    if (m_text.empty() || !font)
        return;
    // Taken after the early return, so each reference obtained here meets the Release at the end.
    HGE* hge = hgeCreate(HGE_VERSION);

    {
        CFontStateGuard guard(font);
        const float scale = GetScrScale() * m_fontScale;
        font->SetScale(scale);
        if (m_trackingSet)
            font->SetTracking(m_tracking);
        if (m_spacingSet)
            font->SetSpacing(m_spacing);
        font->SetColor(WithOpacity(m_currentColor, GetScrOpacity()));
        font->SetBlendMode(m_blendMode);

        if (m_clipping && hge)
            hge->Gfx_SetClipping(static_cast<int>(m_clipRect.x), static_cast<int>(m_clipRect.y),
                                 static_cast<int>(m_clipRect.w), static_cast<int>(m_clipRect.h));

        float x = GetScrX();
        float y = GetScrY();
        // GetHeight is the unscaled height, hence the factor.
        const float lineHeight = font->GetHeight() * scale;
        bool transformed = false;
        if (!HasBox())
        {
            const float angle = GetScrAngle();
            if (angle != 0.0f && hge)
            {
                // Moves the origin to the text's position and turns around it; x and y are then
                // zeroed because the transform already carries the position.
                hge->Gfx_SetTransform(0, 0, x, y, -angle, 1, 1);
                transformed = true;
                x = 0.0f;
                y = 0.0f;
            }
            // printf handles only horizontal alignment, so the vertical shift is made here. With a
            // line height of 20, three middle-aligned lines move up by 30; other alignments move
            // up by 10, centring the first line on y.
            if ((m_alignment & HGETEXT_VERTMASK) == HGETEXT_MIDDLE)
                y -= lineHeight * static_cast<float>(1 + CountLineFeeds(m_text)) * 0.5f;
            else
                y -= lineHeight * 0.5f;
            // Literal text: a percent sign is an ordinary character.
            font->printf(x, y, m_alignment, "%s", m_text.c_str());
        }
        else
        {
            const float w = m_boxWidth * GetScrScaleX();
            const float h = m_boxHeight * GetScrScaleY();
            // For centred text x is the middle of the box, otherwise its left edge: at x = 400 and
            // w = 200 a centred box starts at 300.
            if (m_alignment & HGETEXT_CENTER)
                x -= w * 0.5f;
            y -= lineHeight * 0.5f;
            font->printfb(x, y, w, h, m_alignment, "%s", m_text.c_str());
        }

        // The clipping belongs to the engine, not the font, so the guard does not undo it; left
        // set, it would cut whatever is drawn next.
        if (m_clipping && hge)
            hge->Gfx_SetClipping(0, 0, 1024, 768);
        // A vertical scale of 0 tells the engine to go back to the identity transform.
        if (transformed)
            hge->Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
    }
    if (hge)
        hge->Release();
}

float CTextEntity::GetWidth()
{
    if (HasBox())
        return m_boxWidth;
    hgeFont* font = m_font.Get();
    if (!font)
        return 0.0f;
    CFontStateGuard guard(font);
    // GetStringWidth multiplies by the font's current scale, which may be left from other use, so
    // it is set for the measurement and the guard puts it back.
    font->SetScale(GetScrScale());
    return font->GetStringWidth(m_text.c_str(), true);
}

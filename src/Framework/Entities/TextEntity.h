#pragma once
// A text drawn with a shared engine font at the entity's screen position,
// scale, angle and opacity: at a point (one or more lines) or word-wrapped
// into a box. A GUI control, so it can be hovered (highlight colour). Not
// registered by its constructor: its creator (or a factory) decides.
#include <cstdint>
#include <string>

#include "Framework/Core/ResourceManager.h"
#include "Framework/Entities/ButtonListener.h"
#include "Framework/GUI/GUIControl.h"

class CTextEntity : public CGUIControl
{
  public:
    // The listener is accepted for the script constructor's shape only.
    CTextEntity(const std::string& name, ZelvoFramework::CButtonListener* listener = nullptr);
    ~CTextEntity() override;

    void Render() override;                 // 2
    void OnMouseOver(bool inside) override; // 15

    // Takes the handle; the normal colour becomes the font's current one
    // (the colour drawn is left as it is).
    void SetFontPointer(const FontHandle& font);
    // The cached font of that file, kept for the whole run.
    void SetFont(const std::string& path);
    FontHandle GetFontPointer() const { return m_font; }

    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    void SetTextAlignment(int alignment) { m_alignment = alignment; }
    int GetTextAlignment() const { return m_alignment; }
    // -1 on either side: a point text.
    void SetBorderSize(float w, float h)
    {
        m_boxWidth = w;
        m_boxHeight = h;
    }
    void SetTracking(float tracking)
    {
        m_tracking = tracking;
        m_trackingSet = true;
    }
    void SetSpacing(float spacing)
    {
        m_spacing = spacing;
        m_spacingSet = true;
    }
    // The own line spacing when set, else the font's.
    float GetSpacing() const;
    void SetColorValue(uint32_t color) { m_color = m_currentColor = color; }
    void SetHighlightColorValue(uint32_t color) { m_highlightColor = color; }
    uint32_t GetColor() const { return m_color; }
    uint32_t GetHighlightColor() const { return m_highlightColor; }
    uint32_t GetCurrentColor() const { return m_currentColor; }
    void SetFontScale(float scale) { m_fontScale = scale; }
    float GetFontScale() const { return m_fontScale; }
    void SetBlendMode(int blend) { m_blendMode = blend; }
    // (x, y) relative to the parent's screen position as it is now; the
    // rectangle does not follow later moves of the parent.
    void EnableClipping(float x, float y, float w, float h);
    bool IsClipping() const { return m_clipping; }
    const CRectF& GetClipRect() const { return m_clipRect; }
    // The box width for a boxed text (unscaled); else the widest line at the
    // screen scale (without the font scale) and the font's own tracking.
    float GetWidth();

  protected:
    bool HasBox() const { return m_boxWidth != -1.0f && m_boxHeight != -1.0f; }

    FontHandle m_font;
    std::string m_text;
    int m_alignment;
    float m_boxWidth;
    float m_boxHeight;
    uint32_t m_color;
    uint32_t m_highlightColor;
    uint32_t m_currentColor;
    CRectF m_clipRect;
    float m_tracking;
    float m_spacing;
    bool m_clipping;
    bool m_trackingSet;
    bool m_spacingSet;
    float m_fontScale;
    int m_blendMode;
};

#pragma once
// An optional clip rectangle for a drawable object. The owner brackets its
// drawing with BeginClipping and EndClipping; with no rectangle set both leave
// the engine's clipping alone. There is no nesting: EndClipping restores the
// whole screen, not an outer rectangle.
class CRenderClipper
{
  public:
    enum EClipFlags
    {
        EClipEnabled = 1
    };

    CRenderClipper();
    virtual ~CRenderClipper();                                        // 0
    virtual void SetClippingRect(float x, float y, float w, float h); // 1
    virtual void ResetClippingRect();                                 // 2: the rectangle stays
    virtual void AssignClippingRect(const CRenderClipper* other);     // 3: null changes nothing

    // The engine clips to the rectangle, each value truncated toward zero.
    void BeginClipping() const;
    // The engine draws on the whole screen again.
    void EndClipping() const;

    bool IsClippingEnabled() const { return (m_clipFlags & EClipEnabled) != 0; }
    float GetClipX() const { return m_clipX; }
    float GetClipY() const { return m_clipY; }
    float GetClipWidth() const { return m_clipWidth; }
    float GetClipHeight() const { return m_clipHeight; }

  protected:
    unsigned m_clipFlags;
    float m_clipX;
    float m_clipY;
    float m_clipWidth;
    float m_clipHeight;
};

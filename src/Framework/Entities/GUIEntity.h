#pragma once
// An entity with a hit rectangle (screen coordinates) that tracks the mouse
// against every other live GUI entity and reports hover and button changes.
#include <vector>

#include "Framework/Entities/Entity.h"
#include "Platform/Hge/Rect.h"

namespace ZelvoFramework
{

class CGUIEntity : public CEntity
{
  public:
    // Every live GUI entity, in construction order; not owned. Never
    // destroyed, so entities deleted at exit still find it.
    static std::vector<CGUIEntity*>& s_entities;

    CGUIEntity();
    ~CGUIEntity() override;

    void Update(float dt) override;
    // Re-centres the hit rectangle on the new screen position, keeping its size.
    void OnPositionChanged() override;

    // Slots 14 to 17, in this order.
    virtual void OnMouseOver(bool inside);
    virtual void OnLeftButton(bool down);
    virtual void OnRightButton(bool down);
    virtual bool HitTest(float x, float y);

    // m_rect = (x, y, x + w, y + h).
    void SetRect(float x, float y, float w, float h);
    const hgeRect& GetRect() const { return m_rect; }
    bool IsMouseOver() const { return m_mouseOver; }
    bool IsLeftDown() const { return m_leftDown; }
    bool IsRightDown() const { return m_rightDown; }

    void TrackMouse();

  protected:
    hgeRect m_rect;
    bool m_mouseOver;
    bool m_leftDown;
    bool m_rightDown;

  private:
    void Leave();
};

} // namespace ZelvoFramework

#pragma once
// The animation entity that scripts drive ("AnimEntity"): a CAnimEntity with
// the script operations on its animation. Every operation on the animation
// does nothing while the entity has none.
#include <string>

#include "Framework/Entities/AnimEntity.h"

class CAnimExEntity : public ZelvoFramework::CAnimEntity
{
  public:
    CAnimExEntity();
    ~CAnimExEntity() override;

    // Uses the resource script's animation of that name without owning it.
    // An undeclared name is logged and changes nothing.
    void SetAnimRef(const std::string& name);
    void SetHotSpot(float x, float y);
    void Play();
    void SetFrame(int n);
    void SetFlip(bool x, bool y, bool hotSpot);
    void SetPosXY(float x, float y);
    // Each axis notifies the change on its own: x first, then y.
    void SetScaleXY(float sx, float sy);
    void SetPosZ(float z);
    // Colour text ("0xAARRGGBB" or decimal) as the colour the entity draws with.
    void SetColor(const std::string& text);
    void SetBlendMode(int mode);
    void SetMode(int mode);
    DWORD GetColor() const { return m_color; }
};

// A new animation entity owned by the entity manager; null without one.
CAnimExEntity* CreateAnimationEntity();

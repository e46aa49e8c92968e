#pragma once
// An entity that draws an engine animation at its screen position, angle and
// scales, and advances it every update.
#include "Framework/Entities/Entity.h"
#include "Platform/Engine/HGE.h"

class hgeAnimation;

namespace ZelvoFramework
{

class CAnimEntity : public CEntity
{
  public:
    CAnimEntity();
    ~CAnimEntity() override;

    void Update(float dt) override;
    void Render() override;

    // Uses a without owning it; the colour becomes a's first-vertex colour.
    void SetAnimation(hgeAnimation* a);
    // Owns a copy of a; the colour becomes the copy's first-vertex colour.
    void SetAnimationCopy(const hgeAnimation& a);
    hgeAnimation* GetAnimation() const { return m_animation; }

  protected:
    hgeAnimation* m_animation;
    bool m_ownsAnimation;
    DWORD m_color;
};

// The colour with its alpha scaled by opacity (truncated).
DWORD ScaleAlpha(DWORD color, float opacity);

} // namespace ZelvoFramework

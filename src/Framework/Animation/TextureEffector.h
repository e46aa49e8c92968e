#pragma once
// Scrolls the texture of its parent animation entity horizontally at a
// constant speed, so a picture moves endlessly through its frame. The
// rectangle's x is never wrapped: the picture repeats because texture
// addressing wraps (the game switches texture clamping off). Draws nothing;
// its own Stop does nothing, but a paused parent pauses it. Main thread only.
#include "Framework/Entities/Entity.h"

class CAnimExEntity;

class CTextureEffector : public ZelvoFramework::CEntity
{
  public:
    // Speed 1, not playing; registers itself with the engine's entity
    // manager when there is one (otherwise the creator keeps it).
    CTextureEffector();
    ~CTextureEffector() override;

    // Adds speed * dt to the x of the parent's texture rectangle while
    // playing. Nothing without a parent that is an animation entity holding
    // an animation.
    void Update(float dt) override; // 1
    // Deliberately nothing: the effector is not paused by Stop.
    void Stop() override; // 6

    // The animation entity as the parent; null does nothing.
    void AttachToAnimation(CAnimExEntity* animation);
    // Starts scrolling; nothing stops it but a paused parent.
    void Play() { m_flags |= kPlaying; }
    bool IsPlaying() const { return (m_flags & kPlaying) != 0; }
    float GetSpeed() const { return m_speed; }
    // Texture pixels per second; a speed that is not finite is ignored (it
    // would lose the rectangle for good).
    void SetSpeed(float speed);

  private:
    static const unsigned kPlaying = 1u;

    unsigned m_flags;
    float m_speed;
};

// A new texture effector owned by the entity manager (registered by its
// constructor); null (and an error logged) while there is no manager.
CTextureEffector* CreateTextureEffector();

#pragma once
// The one entity that follows the mouse: every update it moves to the
// pointer, so entities attached to it move with the pointer. A position set
// from outside (a script's SetX, SetXY ...) moves the pointer instead. It is
// never drawn.
#include <cstdint>

#include "Framework/Entities/Entity.h"

class CMouseHolder : public ZelvoFramework::CEntity
{
  public:
    // The holder, made and registered with the entity manager on first use
    // and again after the manager deleted it. Null while there is no manager.
    static CMouseHolder* GetInstance();

    CMouseHolder();
    ~CMouseHolder() override;

    void Update(float dt) override;
    // Warps the pointer to the holder's position while bit 0 of m_flags is
    // set; the children are not notified.
    void OnPositionChanged() override;

    static CMouseHolder* s_instance;

  protected:
    enum : uint8_t
    {
        WARP_ON_MOVE = 1
    };
    uint8_t m_flags;
};

#pragma once
// One engine input event as the element tree sees it: built on the stack for
// one HandleEvent call; nothing keeps it.
#include "Framework/Core/RefCounter.h"

struct hgeInputEvent;

enum EInputEventKind
{
    InputNone = 0,
    InputLeftDown = 1,
    InputLeftUp = 2,
    InputRightDown = 3,
    InputRightUp = 4,
    InputMouseMove = 5,
    InputWheel = 6,
    InputKeyDown = 7,
    InputKeyUp = 8,
};

class CInputEvent : public CRefCounter
{
  public:
    CInputEvent() : m_x(0), m_y(0), m_kind(InputNone), m_wheel(0) {}
    explicit CInputEvent(const hgeInputEvent& event);

    static EInputEventKind KindOf(const hgeInputEvent& event);

    float m_x, m_y;
    EInputEventKind m_kind;
    int m_wheel;
};

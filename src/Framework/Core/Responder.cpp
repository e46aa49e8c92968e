/*
 * Supplies the default answers of an input receiver: each event handler returns false, meaning not
 * consumed, so a derived class overrides just the events it wants. Both focus questions default to
 * true. The link to the next responder starts null, and no handler here follows it.
 */
#include "Framework/Core/Responder.h"

CResponder::CResponder() : m_nextResponder(nullptr) {}

CResponder::~CResponder() {}

bool CResponder::HandleInput(const CInputEvent&)
{
    return false;
}
bool CResponder::LeftMouseDown(const CInputEvent&)
{
    return false;
}
bool CResponder::LeftMouseUp(const CInputEvent&)
{
    return false;
}
bool CResponder::RightMouseDown(const CInputEvent&)
{
    return false;
}
bool CResponder::RightMouseUp(const CInputEvent&)
{
    return false;
}
bool CResponder::MouseMove(const CInputEvent&)
{
    return false;
}
bool CResponder::MouseEnter(const CInputEvent&)
{
    return false;
}
bool CResponder::MouseLeave(const CInputEvent&)
{
    return false;
}
bool CResponder::MouseWheel(const CInputEvent&)
{
    return false;
}
bool CResponder::KeyDown(const CInputEvent&)
{
    return false;
}
bool CResponder::KeyUp(const CInputEvent&)
{
    return false;
}
bool CResponder::AcceptsFocus()
{
    return true;
}
bool CResponder::ResignsFocus()
{
    return true;
}

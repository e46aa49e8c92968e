/*
 * Keeps an integer state and draws one of two owned images for it. The base class polls the mouse
 * during Update and calls OnLeftButton; the release changes the state first and sends the action
 * second, so a handler that reads the state gets the new value. Images enter through Replace,
 * which frees the one it displaces, and the destructor frees what is left.
 */
#include "Framework/GUI/CheckBox.h"

#include "Framework/Animation/Animation.h"
#include "Framework/Core/MousePosition.h"
#include "Framework/GUI/ControlDrawing.h"

namespace
{
void Replace(CAnimation*& slot, CAnimation* animation)
{
    // Setting the image already held must not delete it, or the slot would keep a dangling
    // pointer.
    if (animation == slot)
        return;
    delete slot;
    slot = animation;
}
} // namespace

CCheckBox::CCheckBox() : m_state(0), m_onTexture(nullptr), m_offTexture(nullptr) {}

CCheckBox::~CCheckBox()
{
    delete m_onTexture;
    delete m_offTexture;
}

void CCheckBox::Update(float dt)
{
    CGUIControl::Update(dt);
}

void CCheckBox::OnLeftButton(bool down)
{
    const Point mouse = GetMousePosition();
    if (down)
        return;
    // Any non-zero state counts as on: 5 stored through SetState becomes 0 here, and the next
    // click gives 1.
    if (HitTest(mouse.x, mouse.y))
        m_state = m_state == 0 ? 1 : 0;
    if ((m_flags & FlagLeftDown) && (m_flags & FlagMouseOver))
        SendAction();
}

void CCheckBox::Render()
{
    const float x2 = m_rect.x + m_rect.w;
    const float y2 = m_rect.y + m_rect.h;
    // An on state without an on image falls through to the off image.
    if (m_state != 0 && m_onTexture)
        RenderStretchFaded(*m_onTexture, ComputeControlOpacity(*this), m_rect.x, m_rect.y, x2, y2);
    else if (m_offTexture)
        m_offTexture->RenderStretch(m_rect.x, m_rect.y, x2, y2);
}

void CCheckBox::SetOnTexture(const std::string& name)
{
    SetOnImage(CreateAnimationByTextureName(name));
}

void CCheckBox::SetOffTexture(const std::string& name)
{
    SetOffImage(CreateAnimationByTextureName(name));
}

void CCheckBox::SetOnImage(CAnimation* animation)
{
    Replace(m_onTexture, animation);
}

void CCheckBox::SetOffImage(CAnimation* animation)
{
    Replace(m_offTexture, animation);
}

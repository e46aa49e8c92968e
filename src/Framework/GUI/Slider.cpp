/*
 * Turns the mouse position into a value and draws a knob there. A press copies the value into a
 * drag value; each Update recomputes that copy before the base class polls the buttons, so a
 * release seen in the same Update commits the newest position. Until then GetValue still gives the
 * value from before the drag.
 */
#include "Framework/GUI/Slider.h"

#include <algorithm>

#include "Framework/Animation/Animation.h"
#include "Framework/Core/MousePosition.h"
#include "Framework/GUI/ControlDrawing.h"

float ClampFloat(float value, float low, float high)
{
    // A NaN value fails both comparisons and comes back unchanged.
    return std::min(std::max(value, low), high);
}

CSlider::CSlider()
    : m_sliderFlags(SliderHorizontal), m_value(0.0f), m_dragValue(0.0f), m_knobSize(5), m_background(nullptr),
      m_knob(nullptr)
{
}

CSlider::~CSlider()
{
    delete m_background;
    delete m_knob;
}

void CSlider::SetContinuous(bool continuous)
{
    if (continuous)
        m_sliderFlags |= SliderContinuous;
    else
        m_sliderFlags &= ~uint32_t(SliderContinuous);
}

void CSlider::SetBackgroundTexture(const std::string& name)
{
    SetBackground(CreateAnimationByTextureName(name));
}

void CSlider::SetKnobTexture(const std::string& name)
{
    SetKnob(CreateAnimationByTextureName(name));
}

void CSlider::SetBackground(CAnimation* animation)
{
    // The same pointer again must not be deleted, since it stays in use.
    if (animation == m_background)
        return;
    delete m_background;
    m_background = animation;
}

void CSlider::SetKnob(CAnimation* animation)
{
    if (animation == m_knob)
        return;
    delete m_knob;
    m_knob = animation;
}

void CSlider::ComputeKnobCentre(float& x, float& y) const
{
    const float k = float(m_knobSize);
    // The centre travels w - k, which keeps the knob inside the rectangle at both ends. With x
    // 100, w 205 and k 5, value 0 gives 102.5, 0.5 gives 202.5 and 1 gives 302.5.
    x = m_rect.x + k / 2 + (m_rect.w - k) * GetShownValue();
    y = m_rect.y + m_rect.h / 2;
}

void CSlider::OnLeftButton(bool down)
{
    if (down)
    {
        // Without this copy the knob would jump to the end of the previous drag until the next
        // UpdateDrag.
        m_dragValue = m_value;
        m_sliderFlags |= SliderDragging;
    }
    else if (m_sliderFlags & SliderDragging)
        EndDrag();
}

void CSlider::EndDrag()
{
    // The flag and the value are settled before the action, so its handler reads the final value
    // from GetValue.
    m_sliderFlags &= ~uint32_t(SliderDragging);
    m_value = m_dragValue;
    SendAction();
}

void CSlider::UpdateDrag()
{
    const Point mouse = GetMousePosition();
    const float k = float(m_knobSize);
    // The inverse of ComputeKnobCentre: on a track at x 100, w 205 with k 5, a mouse at 202.5
    // gives (202.5 - 100 - 2.5) / 200 = 0.5.
    const float travel = m_rect.w - k;
    // A track no longer than the knob leaves no room to move: the value stays.
    if (travel > 0.0f)
        m_dragValue = ClampFloat((mouse.x - m_rect.x - k / 2) / travel, 0.0f, 1.0f);
    // m_value is not yet updated here; a handler that wants the live position reads the drag value
    // or the shown value.
    if (m_sliderFlags & SliderContinuous)
        SendAction();
}

void CSlider::Update(float dt)
{
    if (m_sliderFlags & SliderDragging)
        UpdateDrag();
    CGUIControl::Update(dt);
}

void CSlider::Render()
{
    if (m_background)
        m_background->RenderStretch(m_rect.x, m_rect.y, m_rect.x + m_rect.w, m_rect.y + m_rect.h);
    if (m_knob)
    {
        float cx = 0, cy = 0;
        ComputeKnobCentre(cx, cy);
        // The control's opacity is applied to the knob only; the background above is drawn with
        // its own colours.
        RenderFaded(*m_knob, ComputeControlOpacity(*this), cx, cy);
    }
}

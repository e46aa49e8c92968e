#pragma once
// A horizontal slider: a stretched background and a knob dragged along the
// control's rectangle, giving a value from 0 to 1. The action fires when a
// drag ends, and on every frame of a drag when the slider is continuous.
#include <cstdint>
#include <string>

#include "Framework/GUI/GUIControl.h"

class CAnimation;

// The larger of value and low, then no more than high (high wins when low
// exceeds high).
float ClampFloat(float value, float low, float high);

class CSlider : public CGUIControl
{
  public:
    enum
    {
        SliderHorizontal = 1u << 0,
        SliderContinuous = 1u << 1,
        SliderDragging = 1u << 2,
    };

    CSlider();
    ~CSlider() override;

    void Update(float dt) override;
    void Render() override;
    // Starts a drag on a press anywhere on the rectangle, ends it on the
    // release the base reports.
    void OnLeftButton(bool down) override;

    float GetValue() const { return m_value; }
    // Stored as given: no clamping, no action, no sound.
    void SetValue(float value) { m_value = value; }
    float GetDragValue() const { return m_dragValue; }
    int GetKnobSize() const { return m_knobSize; }
    void SetKnobSize(int size) { m_knobSize = size; }
    bool IsContinuous() const { return (m_sliderFlags & SliderContinuous) != 0; }
    void SetContinuous(bool continuous);
    bool IsDragging() const { return (m_sliderFlags & SliderDragging) != 0; }
    uint32_t GetSliderFlags() const { return m_sliderFlags; }

    // One-frame animations of the whole named texture. The new one is made
    // before the old one goes: an unknown name throws and keeps the old one.
    void SetBackgroundTexture(const std::string& name);
    void SetKnobTexture(const std::string& name);
    // Takes ownership; null removes the image.
    void SetBackground(CAnimation* animation);
    void SetKnob(CAnimation* animation);
    CAnimation* GetBackground() const { return m_background; }
    CAnimation* GetKnob() const { return m_knob; }

    // The drag value while dragging, else the value.
    float GetShownValue() const { return IsDragging() ? m_dragValue : m_value; }
    void ComputeKnobCentre(float& x, float& y) const;

  protected:
    uint32_t m_sliderFlags;
    float m_value;
    float m_dragValue;
    int m_knobSize;
    CAnimation* m_background;
    CAnimation* m_knob;

  private:
    void UpdateDrag();
    void EndDrag();
};

#pragma once
// A slider that also draws a digit from 0 to 9 on its knob, cut from a strip
// of number images (one for dragging, one for resting).
#include "Framework/GUI/Slider.h"

class CNumberedSlider : public CSlider
{
  public:
    void Render() override;

    // The digit shown for value v: 0 for v <= 0, else (v * 9 + 1) truncated,
    // at most 9.
    static int DigitForValue(float v);
    int GetDigit() const { return DigitForValue(GetShownValue()); }
};

#pragma once
// A fraction from 0 to 1 shown as a bar growing from the left inside a
// margin, under a frame image; takes no input.
#include <string>

#include "Framework/GUI/GUIControl.h"

class CAnimation;

class CProgressBar : public CGUIControl
{
  public:
    CProgressBar();
    ~CProgressBar() override;

    // No mouse tracking, no key equivalent.
    void Update(float dt) override;
    void Render() override;

    float GetProgress() const { return m_progress; }
    // Clamped to [0, 1].
    void SetProgress(float progress);
    float GetVerticalMargin() const { return m_verticalMargin; }
    void SetVerticalMargin(float margin) { m_verticalMargin = margin; }
    float GetHorizontalMargin() const { return m_horizontalMargin; }
    void SetHorizontalMargin(float margin) { m_horizontalMargin = margin; }

    // The new image is made before the old one goes: an unknown name throws
    // and keeps the old one.
    void SetBackgroundTexture(const std::string& name);
    void SetProgressTexture(const std::string& name);
    // Take ownership; null removes the image.
    void SetBackgroundImage(CAnimation* animation);
    void SetProgressImage(CAnimation* animation);

  protected:
    float m_progress;
    float m_verticalMargin;
    float m_horizontalMargin;
    CAnimation* m_backgroundTexture;
    CAnimation* m_progressTexture;
};

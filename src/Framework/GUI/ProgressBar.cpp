/*
 * Draws a fraction as a stretched image with a second image over it. SetProgress keeps the
 * fraction in range, so Render can multiply by it without checking again. Both images are owned:
 * the setters pass them through Replace, which frees the old one, and the destructor frees the
 * last.
 */
#include "Framework/GUI/ProgressBar.h"

#include "Framework/Animation/Animation.h"
#include "Framework/GUI/Slider.h"

namespace
{
void Replace(CAnimation*& slot, CAnimation* animation)
{
    // Without this test, setting the current image again would delete it and keep the pointer.
    if (animation == slot)
        return;
    delete slot;
    slot = animation;
}
} // namespace

CProgressBar::CProgressBar()
    : m_progress(0.0f), m_verticalMargin(5.0f), m_horizontalMargin(5.0f), m_backgroundTexture(nullptr),
      m_progressTexture(nullptr)
{
}

CProgressBar::~CProgressBar()
{
    delete m_backgroundTexture;
    delete m_progressTexture;
}

// The base Update is not called, but the bar stays in the shared control list and can still cover
// controls beneath it.
void CProgressBar::Update(float) {}

void CProgressBar::SetProgress(float progress)
{
    // NaN would pass a plain clamp unchanged and stretch the bar to nothing
    // sensible: it counts as 0.
    m_progress = progress == progress ? ClampFloat(progress, 0.0f, 1.0f) : 0.0f;
}

void CProgressBar::Render()
{
    const float x = m_rect.x;
    const float y = m_rect.y;
    const float w = m_rect.w;
    const float h = m_rect.h;
    const float hm = m_horizontalMargin;
    const float vm = m_verticalMargin;
    // With x 10, w 110, a horizontal margin of 5 and progress 0.5, the bar runs from 15 to 15 +
    // 0.5 * 100 = 65.
    if (m_progressTexture)
        m_progressTexture->RenderStretch(x + hm, y + vm, x + hm + m_progress * (w - 2 * hm), y + h - vm);
    if (m_backgroundTexture)
        m_backgroundTexture->RenderStretch(x, y, x + w, y + h);
}

void CProgressBar::SetBackgroundTexture(const std::string& name)
{
    SetBackgroundImage(CreateAnimationByTextureName(name));
}

void CProgressBar::SetProgressTexture(const std::string& name)
{
    SetProgressImage(CreateAnimationByTextureName(name));
}

void CProgressBar::SetBackgroundImage(CAnimation* animation)
{
    Replace(m_backgroundTexture, animation);
}

void CProgressBar::SetProgressImage(CAnimation* animation)
{
    Replace(m_progressTexture, animation);
}

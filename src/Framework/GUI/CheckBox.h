#pragma once
// A two-state button drawn from an on and an off image stretched over its
// rectangle; a click toggles it, then fires the action.
#include <string>

#include "Framework/GUI/GUIControl.h"

class CAnimation;

class CCheckBox : public CGUIControl
{
  public:
    CCheckBox();
    ~CCheckBox() override;

    void Update(float dt) override;
    void Render() override;
    // A release over the box toggles it whether or not it is enabled; the
    // action needs the press and the release over it.
    void OnLeftButton(bool down) override;

    int GetState() const { return m_state; }
    // Stored as given; no action, no sound.
    void SetState(int state) { m_state = state; }

    // The new image is made before the old one goes: an unknown name throws
    // and keeps the old one.
    void SetOnTexture(const std::string& name);
    void SetOffTexture(const std::string& name);
    // Take ownership; null removes the image.
    void SetOnImage(CAnimation* animation);
    void SetOffImage(CAnimation* animation);

  protected:
    int m_state;
    CAnimation* m_onTexture;
    CAnimation* m_offTexture;
};

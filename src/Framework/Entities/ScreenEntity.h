#pragma once
// Base of every screen: a GUI control that fades itself in and out, hides and
// then pauses (or destroys) itself when a fade-out ends, stops and resumes its
// children with it, and turns mapped keys into named button presses while it
// is the top of the modal stack. It does not track the mouse itself.
#include <map>
#include <string>

#include "Framework/GUI/GUIControl.h"

class CScreenEntity : public CGUIControl
{
  public:
    explicit CScreenEntity(const std::string& name);
    ~CScreenEntity() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Slots 18 to 20.
    virtual void ScreenDestroy();
    virtual void ButtonPress(const std::string& buttonName);
    virtual bool IsActive() const;

    // The fades start from the current opacity; neither changes it.
    void ScreenShow();
    void ScreenHide();
    // Stop / Go on every direct child (on a copy of the list).
    void StopChilds();
    void ActivateChilds();

    bool IsHiding() const { return m_hiding; }
    bool IsShowing() const { return m_showing; }
    bool GetDestroyOnHide() const { return m_destroyOnHide; }
    // Key (engine key code) to button name.
    void MapKey(int key, const std::string& buttonName) { m_keyMap[key] = buttonName; }
    const std::map<int, std::string>& GetKeyMap() const { return m_keyMap; }

  protected:
    bool m_hiding;
    bool m_showing;
    bool m_destroyOnHide;
    std::map<int, std::string> m_keyMap;
    bool m_active;
};

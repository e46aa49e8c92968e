#pragma once
// The game's push button: draws one of three sprites of the resource script
// (up, over, down), carries a text caption as an owned child, reports
// presses, releases and hover changes to its listener by its own name, calls
// script functions by name on enter and leave, and fires the control's
// action on a click. Registers itself with the entity manager.
#include <string>

#include "Framework/Entities/ButtonListener.h"
#include "Framework/GUI/GUIControl.h"

class hgeSprite;
class CTextEntity;

class CButtonExEntity : public CGUIControl
{
  public:
    // Empty sprite names (or names the resource script lacks) leave that
    // state without a sprite. Without an entity manager the button stays
    // unregistered and belongs to its creator.
    CButtonExEntity(const std::string& up, const std::string& over, const std::string& down,
                    const std::string& name, ZelvoFramework::CButtonListener* listener);
    ~CButtonExEntity() override;

    void Update(float dt) override;          // 1
    void Render() override;                  // 2
    void Stop() override;                    // 6
    void Go() override;                      // 7
    void OnLeftButton(bool down) override;   // 14
    void OnMouseOver(bool inside) override;  // 15
    bool HitTest(float x, float y) override; // 17

    void SetSpriteUp(const std::string& name);
    void SetSpriteOver(const std::string& name);
    void SetSpriteDown(const std::string& name);
    void SetMouseOverScale(float scale) { m_mouseOverScale = scale; }
    // Verbatim: not looked up in the localization table.
    void SetTitle(const std::string& text);
    std::string GetTitle() const;
    CTextEntity* GetCaption() const { return m_caption; }
    void DisableIfHidden(bool flag) { m_disableIfHidden = flag; }
    void UseRectAndTextureTestpoint(bool flag) { m_useRectTest = flag; }
    void SetEventHandlerOnEnter(const std::string& name) { m_onEnterHandler = name; }
    void SetEventHandlerOnLeave(const std::string& name) { m_onLeaveHandler = name; }
    // Destroys and detaches every child, the caption included.
    void DestroyChildren();

    ZelvoFramework::CButtonListener* GetListener() const { return m_listener; }
    hgeSprite* GetSpriteUp() const { return m_spriteUp; }
    hgeSprite* GetSpriteOver() const { return m_spriteOver; }
    hgeSprite* GetSpriteDown() const { return m_spriteDown; }
    // The sprite last drawn (a state without a sprite leaves it as it was).
    hgeSprite* GetCurrentSprite() const { return m_currentSprite; }
    bool IsMouseOver() const { return m_mouseOver; }
    bool IsPressed() const { return m_pressed; }

  protected:
    static hgeSprite* FindSprite(const std::string& name);

    ZelvoFramework::CButtonListener* m_listener;
    CTextEntity* m_caption;
    hgeSprite* m_spriteUp;
    hgeSprite* m_spriteOver;
    hgeSprite* m_spriteDown;
    hgeSprite* m_currentSprite;
    float m_mouseOverScale;
    bool m_mouseOver;
    bool m_pressed;
    bool m_disableIfHidden;
    bool m_useRectTest;
    std::string m_onEnterHandler;
    std::string m_onLeaveHandler;
};

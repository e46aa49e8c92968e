#pragma once
// Base of the game's own GUI controls (sliders, check boxes, text fields,
// buttons, screens): an entity with a hit rectangle that tracks the mouse
// against every other live control, reports hover and button changes through
// four virtual slots and fires one counted action, with an optional sound, on
// a click or on its key equivalent. Counted: once registered the entity
// manager holds one reference and deletes the control through Release.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/InvocationArg.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"
#include "Framework/Core/ValueHolder.h"
#include "Framework/Entities/Entity.h"

// A float rectangle whose four edges all count as inside.
struct CRectF
{
    float x;
    float y;
    float w;
    float h;

    CRectF() : x(0), y(0), w(0), h(0) {}
    CRectF(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

    bool Contains(float px, float py) const { return x <= px && px <= x + w && y <= py && py <= y + h; }
};

class CGUIControl;

// The property values a script stores on a control.
typedef CValueHolder<float> CFloatProperty;
typedef CValueHolder<std::string> CStringProperty;
typedef CInvocationArg<CGUIControl*> CGUIControlAction;

class CGUIControl : public ZelvoFramework::CEntity, public CRefCounter
{
  public:
    enum
    {
        FlagEnabled = 1u << 0,
        FlagMouseOver = 1u << 1,
        FlagLeftDown = 1u << 2,
        FlagRightDown = 1u << 3,
    };

    // Every live control, in construction order; not owned. Never destroyed,
    // so controls deleted at exit (by the script state closing) still find it.
    static std::vector<CGUIControl*>& s_controls;

    CGUIControl();
    ~CGUIControl() override;

    void Update(float dt) override;
    void OnPositionChanged() override;

    // Slots 14 to 17, in this order.
    virtual void OnLeftButton(bool down);
    virtual void OnMouseOver(bool inside);
    virtual void OnRightButton(bool down);
    virtual bool HitTest(float x, float y);

    void TrackMouse();
    // Sound, then the action, when enabled. The action is held across the call:
    // it may replace itself.
    void SendAction();

    void SetRect(float x, float y, float w, float h) { m_rect = CRectF(x, y, w, h); }
    const CRectF& GetRect() const { return m_rect; }
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    CGUIControlAction* GetAction() const { return m_action.Get(); }
    // Takes a reference to the new action, drops the one to the old.
    void SetAction(CGUIControlAction* action) { m_action = action; }
    bool IsEnabled() const { return (m_flags & FlagEnabled) != 0; }
    void SetEnabled(bool enabled);
    const std::string& GetActionSound() const { return m_actionSound; }
    void SetActionSound(const std::string& sound) { m_actionSound = sound; }
    int GetKeyEquivalent() const { return m_keyEquivalent; }
    void SetKeyEquivalent(int key) { m_keyEquivalent = key; }
    uint32_t GetFlags() const { return m_flags; }

    // A new box under name; any earlier value of that name goes.
    void SetAttribute(float value, const std::string& name);
    void SetAttribute(const std::string& value, const std::string& name);
    // Copies a string value into out; out is left as it is for a missing name
    // or a value of another type.
    void GetPropertyString(const std::string& name, std::string& out) const;
    bool GetPropertyFloat(const std::string& name, float& out) const;

  protected:
    // Whether c may take the mouse from another control.
    static bool Competes(CGUIControl* c, float x, float y);

    std::map<std::string, CPointer<CRefCounter>> m_attributes;
    uint32_t m_flags;
    CPointer<CGUIControlAction> m_action;
    std::string m_actionSound;
    int m_tag;
    int m_keyEquivalent;
    CRectF m_rect;
};

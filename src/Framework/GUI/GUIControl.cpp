/*
 * Turns polled mouse and key state into hover, press and click events for controls. Each Update
 * first checks the key equivalent, then TrackMouse compares this control with the others in one
 * shared list and gives way to one drawn above it. A press is remembered in a flag, and its
 * release reaches SendAction only while the hover flag is still set as well. The constructor and
 * destructor keep the shared list in step with the live objects. The attribute methods are a
 * separate store of named, typed values.
 */
#include "Framework/GUI/GUIControl.h"
#include "Framework/Core/HgeRef.h"

#include <algorithm>

#include "Framework/Core/Engine.h"
#include "Framework/Core/ProcessObject.h"
#include "Framework/Media/AudioManager.h"
#include "Platform/Engine/HGE.h"

namespace
{
// Only named as a template argument, so it needs no definition.
struct SControlListTag;

std::vector<CGUIControl*>& ControlList()
{
    static const SProcessRow row = {"the GUI control list", EProcessEnd::KeptUntilExit,
                                    "controls may be made by any static initialiser and deleted by the "
                                    "Lua state's closing or a static destructor"};
    return *CProcessObject<std::vector<CGUIControl*>, SControlListTag>::Get(row);
}

} // namespace

// Bound during static initialisation, perhaps after another file's static control has been built.
// The constructor and destructor therefore call ControlList() and not this reference.
std::vector<CGUIControl*>& CGUIControl::s_controls = ControlList();

// The key equivalent of -1 fails the "> 0" test in Update, so a new control reacts to no key until
// one is set.
CGUIControl::CGUIControl() : m_flags(FlagEnabled), m_tag(-1), m_keyEquivalent(-1)
{
    ControlList().push_back(this);
}

CGUIControl::~CGUIControl()
{
    std::vector<CGUIControl*>& list = ControlList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CGUIControl::Update(float)
{
    if (m_keyEquivalent > 0)
    {
        CHgeRef hge;
        // Input_KeyDown reports the press itself, so holding the key does not repeat the action.
        // The mouse need not be over the control.
        if (hge && hge->Input_KeyDown(m_keyEquivalent))
            SendAction();
    }
    TrackMouse();
}

// Only the corner follows the entity; width and height stay as SetRect left them.
void CGUIControl::OnPositionChanged()
{
    CEntity::OnPositionChanged();
    m_rect.x = m_x;
    m_rect.y = m_y;
}

// Press inside, leave, release outside: leaving clears FlagMouseOver, so no action. Coming back
// before the release sets it again and the click counts.
void CGUIControl::OnLeftButton(bool down)
{
    if (!down && (m_flags & FlagMouseOver) && (m_flags & FlagLeftDown))
        SendAction();
}

void CGUIControl::OnMouseOver(bool) {}
void CGUIControl::OnRightButton(bool) {}

bool CGUIControl::HitTest(float x, float y)
{
    return m_rect.Contains(x, y);
}

bool CGUIControl::Competes(CGUIControl* c, float x, float y)
{
    return c->HitTest(x, y) && !c->IsPaused() && c->m_visible && !c->m_destroyed && !c->IsHidden();
}

void CGUIControl::TrackMouse()
{
    // Without an engine the mouse counts as being at (0, 0), which a rectangle at the origin still
    // contains.
    const float mx = m_engine ? m_engine->m_mouseX : 0.0f;
    const float my = m_engine ? m_engine->m_mouseY : 0.0f;
    CHgeRef hge;

    if (HitTest(mx, my))
    {
        const float layer = GetLayer();
        const float z = GetScrZ();
        // By index: a handler may add or delete controls.
        std::vector<CGUIControl*>& list = ControlList();
        for (size_t i = 0; i < list.size(); ++i)
        {
            CGUIControl* c = list[i];
            if (c == this || !Competes(c, mx, my))
                continue;
            const float otherLayer = c->GetLayer();
            // Layer decides before z: layer 2 at z 0 covers layer 1 at z 9, while within layer 1 z
            // 5 covers z 3. On a full tie neither covers the other, and the one tracked later
            // takes the hover.
            if (otherLayer > layer || (otherLayer == layer && c->GetScrZ() > z))
            {
                // Covered: a release now is not seen.
                if (m_flags & FlagMouseOver)
                {
                    OnMouseOver(false);
                    m_flags &= ~FlagMouseOver;
                }
                return;
            }
            // Sent without testing the other control's flag, so an override must accept repeated
            // "false" calls while it was never hovered.
            c->OnMouseOver(false);
            c->m_flags &= ~FlagMouseOver;
        }

        if (!(m_flags & FlagMouseOver))
        {
            // The handler runs before the flag changes, so GetFlags() inside it still shows the
            // old state.
            OnMouseOver(true);
            m_flags |= FlagMouseOver;
        }
        if (hge)
        {
            // Needs a fresh press: a button already held when the cursor slides onto the control
            // starts no click.
            if (!(m_flags & FlagLeftDown) && hge->Input_KeyDown(HGEK_LBUTTON))
            {
                OnLeftButton(true);
                m_flags |= FlagLeftDown;
            }
            if (!(m_flags & FlagRightDown) && hge->Input_KeyDown(HGEK_RBUTTON))
            {
                OnRightButton(true);
                m_flags |= FlagRightDown;
            }
        }
    }
    else if (m_flags & FlagMouseOver)
    {
        OnMouseOver(false);
        m_flags &= ~FlagMouseOver;
    }

    // Without an engine nothing is held: a pending press ends.
    if ((m_flags & FlagLeftDown) &&
        (!hge || hge->Input_KeyUp(HGEK_LBUTTON) || !hge->Input_GetKeyState(HGEK_LBUTTON)))
    {
        // Before the flag clears: the default click test reads it.
        OnLeftButton(false);
        m_flags &= ~FlagLeftDown;
    }
    if ((m_flags & FlagRightDown) &&
        (!hge || hge->Input_KeyUp(HGEK_RBUTTON) || !hge->Input_GetKeyState(HGEK_RBUTTON)))
    {
        OnRightButton(false);
        m_flags &= ~FlagRightDown;
    }
}

void CGUIControl::SendAction()
{
    // A disabled control still tracks hover and buttons; only the sound and the action are
    // withheld.
    if (!IsEnabled())
        return;
    if (!m_actionSound.empty() && m_engine)
    {
        if (AudioManager* audio = m_engine->GetAudioManager())
            audio->PlaySound(m_actionSound.c_str(), false);
    }
    // The action may replace (or drop) itself while it runs.
    CPointer<CGUIControlAction> action(m_action);
    if (action)
        action->Invoke(this);
}

void CGUIControl::SetEnabled(bool enabled)
{
    if (enabled)
        m_flags |= FlagEnabled;
    else
        m_flags &= ~FlagEnabled;
}

void CGUIControl::SetAttribute(float value, const std::string& name)
{
    // Floats and strings share one map, so storing a string under a float's name replaces the
    // float, and GetPropertyFloat then returns false for it.
    m_attributes[name] = new CFloatProperty(value);
}

void CGUIControl::SetAttribute(const std::string& value, const std::string& name)
{
    m_attributes[name] = new CStringProperty(value);
}

void CGUIControl::GetPropertyString(const std::string& name, std::string& out) const
{
    const auto it = m_attributes.find(name);
    if (it == m_attributes.end())
        return;
    if (const CStringProperty* box = dynamic_cast<const CStringProperty*>(it->second.Get()))
        out = box->m_value;
}

// On false, out is untouched, so a caller can preset it with a default.
bool CGUIControl::GetPropertyFloat(const std::string& name, float& out) const
{
    const auto it = m_attributes.find(name);
    if (it == m_attributes.end())
        return false;
    const CFloatProperty* box = dynamic_cast<const CFloatProperty*>(it->second.Get());
    if (!box)
        return false;
    out = box->m_value;
    return true;
}

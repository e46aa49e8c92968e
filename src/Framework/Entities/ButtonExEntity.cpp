/*
 * Draws a three-state button and turns hover and press events into listener calls, script calls
 * and caption updates. The input handlers set the hover and press flags, Render picks a sprite
 * from them and remembers it, and HitTest falls back on that remembered sprite when there is no
 * over sprite, so the last drawing influences the next hover decision. Stop sends the leave event
 * before it pauses, because the handlers ignore a paused button; Go resumes first and then tests
 * the cursor again.
 */
#include "Framework/Entities/ButtonExEntity.h"

#include <cmath>

#include "Framework/Core/Engine.h"
#include "Framework/Core/MousePosition.h"
#include "Framework/Core/SpritePixel.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/TextEntity.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"

namespace
{
const DWORD kEnabledRgb = 0x00FFFFFFu;
const DWORD kDisabledRgb = 0x00A5A5A5u;
} // namespace

CButtonExEntity::CButtonExEntity(const std::string& up, const std::string& over, const std::string& down,
                                 const std::string& name, ZelvoFramework::CButtonListener* listener)
    : m_listener(listener), m_caption(new CTextEntity("")), m_spriteUp(nullptr), m_spriteOver(nullptr),
      m_spriteDown(nullptr), m_currentSprite(nullptr), m_mouseOverScale(1.0f), m_mouseOver(false),
      m_pressed(false), m_disableIfHidden(false), m_useRectTest(false)
{
    m_name = name;
    SetXY(0, 0);
    SetZ(1);
    if (!up.empty())
        m_spriteUp = FindSprite(up);
    if (!over.empty())
        m_spriteOver = FindSprite(over);
    if (!down.empty())
        m_spriteDown = FindSprite(down);
    // As a child the caption sits at the button's origin, and its z adds to the button's: 1 + 1 =
    // 2 for a button without a parent.
    m_caption->AttachTo(this);
    m_caption->SetXY(0, 0);
    m_caption->SetZ(1);
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
}

CButtonExEntity::~CButtonExEntity()
{
    // The member is cleared before the caption is touched, so the null checks in the other methods
    // hold from here on.
    if (CTextEntity* caption = m_caption)
    {
        m_caption = nullptr;
        caption->SetVisible(false);
        // A caption that something else registered or counts is left to that owner.
        if (!caption->IsRegistered() && caption->GetRefCount() == 0)
            delete caption;
        else
            caption->Detach();
    }
}

hgeSprite* CButtonExEntity::FindSprite(const std::string& name)
{
    // The sprites are borrowed from the resource manager; the button never deletes them.
    hgeResourceManager* resources = g_engine ? g_engine->GetResources() : nullptr;
    return resources ? resources->GetSprite(name.c_str()) : nullptr;
}

// The new sprite reaches m_currentSprite, and so the fallback hit test, only when Render next
// draws this state.
void CButtonExEntity::SetSpriteUp(const std::string& name)
{
    m_spriteUp = FindSprite(name);
}

void CButtonExEntity::SetSpriteOver(const std::string& name)
{
    m_spriteOver = FindSprite(name);
}

void CButtonExEntity::SetSpriteDown(const std::string& name)
{
    m_spriteDown = FindSprite(name);
}

void CButtonExEntity::SetTitle(const std::string& text)
{
    if (m_caption)
        m_caption->SetText(text);
}

std::string CButtonExEntity::GetTitle() const
{
    return m_caption ? m_caption->GetText() : std::string();
}

void CButtonExEntity::DestroyChildren()
{
    // Destroy marks a child's own children too; Detach shrinks the list.
    while (!m_children.empty())
    {
        CEntity* child = m_children.back();
        child->Destroy();
        child->Detach();
    }
}

void CButtonExEntity::Update(float dt)
{
    if (IsPaused())
        return;
    if (m_disableIfHidden && !IsVisible())
        return;
    CGUIControl::Update(dt);
}

void CButtonExEntity::Render()
{
    const bool enabled = IsEnabled();
    float k = 1.0f;
    hgeSprite* sprite;
    // Pressed and disabled share the down sprite; the grey tint below tells a disabled button
    // apart. The hover scale applies to the over state alone.
    if (m_pressed || !enabled)
        sprite = m_spriteDown;
    else if (!m_mouseOver)
        sprite = m_spriteUp;
    else
    {
        sprite = m_spriteOver;
        k = m_mouseOverScale;
    }
    // A state without a sprite draws nothing but keeps the last drawn one for
    // the hit test: clearing it would make a hovered button without an over
    // sprite lose the mouse on the next frame, and win it back on the one after.
    if (!sprite)
        return;
    m_currentSprite = sprite;

    // Opacity 0.5 gives 127.5, cut to 0x7F, so the colour is 0x7FFFFFFF when enabled and
    // 0x7FA5A5A5 when disabled. The negated test turns NaN into 0 before the cast.
    float alpha = 255.0f * GetScrOpacity();
    if (!(alpha > 0.0f))
        alpha = 0.0f;
    if (alpha > 255.0f)
        alpha = 255.0f;
    const DWORD color = (static_cast<DWORD>(alpha) << 24) | (enabled ? kEnabledRgb : kDisabledRgb);
    sprite->SetColor(color, -1);
    sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX() * k, GetScrScaleY() * k);
}

bool CButtonExEntity::HitTest(float x, float y)
{
    // The over sprite is preferred so that the tested shape stays the same while the button
    // switches between its up and over states.
    hgeSprite* sprite = m_spriteOver ? m_spriteOver : m_currentSprite;
    // Without a sprite the rectangle alone decides. With m_useRectTest a point inside the
    // rectangle is enough, and a point outside still gets the pixel test.
    if (!sprite || m_useRectTest)
    {
        const bool inRect = CGUIControl::HitTest(x, y);
        if (inRect || !sprite)
            return inRect;
    }
    const float sx = GetScrScaleX();
    const float sy = GetScrScaleY();
    // A button scaled to nothing covers no pixel.
    if (sx == 0.0f || sy == 0.0f)
        return false;
    // Undoes the drawing transform: subtract the position, rotate back by the angle, divide by the
    // scale. For a button at (100, 100) with angle 0 and scale 2, the point (110, 100) becomes u =
    // 5, v = 0. The hover scale is left out, so hovering does not change the tested area.
    const double a = GetScrAngle();
    const double dx = x - GetScrX();
    const double dy = y - GetScrY();
    const double c = std::cos(a);
    const double s = std::sin(a);
    const float u = static_cast<float>((dx * c + dy * s) / sx);
    const float v = static_cast<float>((-dx * s + dy * c) / sy);
    return IsSpritePixelOpaque(sprite, u, v);
}

void CButtonExEntity::OnMouseOver(bool inside)
{
    if (IsPaused())
        return;
    // Runs before m_mouseOver is updated, since the old value is what shows that the mouse has
    // just entered. Only the button's own opacity counts here, not its parents'.
    if (inside && !m_mouseOver && IsVisible() && m_opacity > 0.0f)
        CScriptManager::GetInstance()->CallFunction("ButtonMouseEntered");
    // The script handlers run on a change only, while the listener and the caption below are told
    // on every call, changed or not.
    if (inside != m_mouseOver)
    {
        const std::string& handler = inside ? m_onEnterHandler : m_onLeaveHandler;
        if (!handler.empty())
        {
            // The script may replace the handler while it runs.
            const std::string name = handler;
            CScriptManager::GetInstance()->CallFunction(name);
        }
    }
    m_mouseOver = inside;
    if (m_listener)
    {
        const std::string name = m_name;
        if (inside)
            m_listener->OnButtonMouseEnter(name);
        else
            m_listener->OnButtonMouseLeave(name);
    }
    if (m_caption)
        m_caption->OnMouseOver(inside);
}

void CButtonExEntity::OnLeftButton(bool down)
{
    if (IsPaused())
        return;
    m_pressed = down;
    if (m_listener)
    {
        // By copy: the listener may rename or destroy the button.
        const std::string name = m_name;
        if (down)
            m_listener->OnButtonPressed(name);
        else
            m_listener->OnButtonReleased(name);
    }
    // The control's own handling comes after the listener has heard of the press or release.
    CGUIControl::OnLeftButton(down);
}

void CButtonExEntity::Stop()
{
    OnMouseOver(false);
    m_paused = true;
}

void CButtonExEntity::Go()
{
    // Clears the button's own pause only; under a paused parent OnMouseOver still returns at once.
    m_paused = false;
    const Point mouse = GetMousePosition();
    if (HitTest(mouse.x, mouse.y))
        OnMouseOver(true);
    // A release during the pause was ignored by OnLeftButton, so the flag could still be set from
    // before.
    m_pressed = false;
}

/*
 * Draws and advances an engine animation through the entity's screen transform. Each render first
 * writes the entity's own colour, faded by its screen opacity, into the animation, so the stored
 * colour is never changed by fading. The two setters replace the animation together with the
 * ownership flag that decides whether it is deleted here, and both overwrite the stored colour.
 */
#include "Framework/Entities/AnimEntity.h"

#include "Platform/Hge/Animation.h"

namespace ZelvoFramework
{

DWORD ScaleAlpha(DWORD color, float opacity)
{
    // Written as a negated test so that NaN also ends as 0 and never reaches the integer cast.
    if (!(opacity > 0.0f))
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    // Alpha 255 at opacity 0.5 gives 127.5, stored as 127 (0x7F).
    const DWORD alpha = static_cast<DWORD>(static_cast<float>(color >> 24) * opacity);
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

CAnimEntity::CAnimEntity() : m_animation(nullptr), m_ownsAnimation(false), m_color(0xFFFFFFFFu) {}

CAnimEntity::~CAnimEntity()
{
    if (m_ownsAnimation)
        delete m_animation;
}

void CAnimEntity::Update(float dt)
{
    if (m_animation)
        m_animation->Update(dt);
}

void CAnimEntity::Render()
{
    if (!m_animation)
        return;
    m_animation->SetColor(ScaleAlpha(m_color, GetScrOpacity()), -1);
    m_animation->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

void CAnimEntity::SetAnimation(hgeAnimation* a)
{
    // The current one again: deleting it first would leave a dangling pointer.
    if (a == m_animation)
        return;
    if (m_ownsAnimation)
        delete m_animation;
    m_animation = a;
    m_ownsAnimation = false;
    if (a)
        m_color = a->GetColor(0);
}

void CAnimEntity::SetAnimationCopy(const hgeAnimation& a)
{
    // Copied before the old one goes: a may be the owned animation itself.
    hgeAnimation* copy = new hgeAnimation(a);
    if (m_ownsAnimation)
        delete m_animation;
    m_animation = copy;
    m_ownsAnimation = true;
    m_color = copy->GetColor(0);
}

} // namespace ZelvoFramework

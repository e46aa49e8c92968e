/*
 * Draws one picture as a textured quad and caches its transform between frames. Update advances
 * the picture and then the owned effector, whose life window comes back into the element through
 * SetVisible. Render first brings the matrices up to date, parent elements before children, then
 * writes colour and texture coordinates into the stored quad and hands it to HGE. The frame number
 * kept with the matrices tells children whether their parent was rebuilt in the current frame.
 */
#include "Framework/Animation/CompositionElement.h"

#include <cstring>

#include "Framework/Animation/Animation.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/RenderContext.h"

// The dirty flag forces the first matrix build even if position, scale and angle happen to equal
// the zeroed cache, and frame -1 keeps frame 0 from looking already done.
CCompositionElement::CCompositionElement(CAnimation* texture)
    : m_compositionFlags(EFlagTransformDirty), m_texture(texture), m_effector(new CAnimationEffectorEx()),
      m_parentElement(nullptr), m_cachedX(0.0f), m_cachedY(0.0f), m_cachedScaleX(0.0f), m_cachedScaleY(0.0f),
      m_cachedAngle(0.0f), m_hotSpotX(0.0f), m_hotSpotY(0.0f), m_transformFrame(-1), m_inheritedOpacity(1.0f),
      m_elementVisible(true), m_blendColor(0), m_ownerSequence(nullptr)
{
    std::memset(&m_quad, 0, sizeof(m_quad));
    m_effector->AttachTo(this);
}

CCompositionElement::~CCompositionElement()
{
    delete m_texture;
    m_texture = nullptr;
    // Its destructor detaches it from this element.
    delete m_effector;
    m_effector = nullptr;
}

void CCompositionElement::Update(float dt)
{
    // A hidden element's picture stands still, but the effector below still runs, so that its life
    // window can show the element again.
    if (m_elementVisible && m_texture)
        m_texture->Update(dt);
    CCompositionEffectorScope scope(false);
    m_effector->Update(dt);
}

void CCompositionElement::SetTransformDirty(bool dirty)
{
    if (dirty)
        m_compositionFlags |= EFlagTransformDirty;
    else
        m_compositionFlags &= ~unsigned(EFlagTransformDirty);
}

void CCompositionElement::SetVisible(bool visible)
{
    m_elementVisible = visible;
}

void CCompositionElement::RewindOwnEffector(bool toEnd)
{
    {
        // The previous flag value is put back, because a rewind can be reached while an outer
        // scope still needs the flag set.
        CCompositionEffectorScope scope(true);
        if (toEnd)
            m_effector->SetToFinish();
        else
            m_effector->SetToStart();
        m_effector->ApplyLifeTime();
    }
    m_effector->Go();
}

void CCompositionElement::Rewind(bool toEnd)
{
    RewindOwnEffector(toEnd);
}

void CCompositionElement::SetBlendColor(DWORD color)
{
    // The flag is needed because every colour value, 0 included, is valid. Once set, the picture's
    // own colour is no longer used.
    m_blendColor = color;
    m_compositionFlags |= EFlagBlendColor;
}

void CCompositionElement::SetParentElement(CCompositionElement* parent)
{
    // The walk begins at the new parent itself. If A already has parent B, giving B the parent A
    // visits A, then B, and is refused. A null parent skips the loop and unlinks the element.
    for (const CCompositionElement* e = parent; e; e = e->m_parentElement)
    {
        if (e == this)
        {
            CGameLog::GetInstance().Error("Composition element \"" + GetName() +
                                          "\" cannot be the parent of itself or of one of its parents.");
            return;
        }
    }
    m_parentElement = parent;
}

void CCompositionElement::SetHotSpot(float x, float y)
{
    if (m_texture)
        m_texture->SetHotSpot(x, y);
    m_hotSpotX = x;
    m_hotSpotY = y;
}

void CCompositionElement::UpdateWorldTransform()
{
    const int frame = g_renderContext ? g_renderContext->GetFrameId() : 0;
    if (frame == m_transformFrame)
        return;

    bool parentRebuilt = false;
    if (m_parentElement)
    {
        // A parent that was checked but not rebuilt carries frame - 1, so only a real rebuild
        // forces this element to recompute its world matrix.
        m_parentElement->UpdateWorldTransform();
        parentRebuilt = m_parentElement->m_transformFrame == frame;
    }

    const float x = GetUnrotatedScrX();
    const float y = GetUnrotatedScrY();
    float scaleX = m_scaleX;
    float scaleY = m_scaleY;
    if (m_parent)
    {
        scaleX *= m_parent->GetScrScaleX();
        scaleY *= m_parent->GetScrScaleY();
    }
    const float angle = m_angle;

    const bool changed = x != m_cachedX || y != m_cachedY || scaleX != m_cachedScaleX ||
                         scaleY != m_cachedScaleY || angle != m_cachedAngle ||
                         (m_compositionFlags & EFlagTransformDirty);
    if (changed)
    {
        m_compositionFlags &= ~unsigned(EFlagTransformDirty);
        m_cachedX = x;
        m_cachedY = y;
        m_cachedScaleX = scaleX;
        m_cachedScaleY = scaleY;
        m_cachedAngle = angle;
        // The order matters: the hot spot moves to the origin, so scaling and rotation turn around
        // it, and the position comes last. With hot spot x 10, scale 2, no angle and x 100, the
        // left edge goes 0, -10, -20, 80, while the hot spot lands on 100.
        m_localMatrix = Matrix2x3(1.0f, 0.0f, 0.0f, 1.0f, -m_hotSpotX, -m_hotSpotY);
        if (scaleX != 1.0f || scaleY != 1.0f)
            m_localMatrix.Multiply(Matrix2x3(scaleX, 0.0f, 0.0f, scaleY, 0.0f, 0.0f));
        if (angle != 0.0f)
            m_localMatrix.Rotate(angle);
        m_localMatrix.Multiply(Matrix2x3(1.0f, 0.0f, 0.0f, 1.0f, x, y));
    }
    else if (!parentRebuilt)
    {
        // Checked this frame, nothing to rebuild; a parent rebuild may still
        // come in this frame through another path.
        m_transformFrame = frame - 1;
        return;
    }

    m_worldMatrix = m_localMatrix;
    if (m_parentElement)
        m_worldMatrix.Multiply(m_parentElement->m_worldMatrix);
    m_transformFrame = frame;

    if (m_texture)
    {
        // The copy brings the texture and its coordinates; the corners are then reset to an
        // unplaced w by h rectangle, clockwise from the top left, before the matrix places them.
        m_quad = m_texture->GetQuad();
        const float w = m_texture->GetWidth();
        const float h = m_texture->GetHeight();
        m_quad.v[0].x = 0.0f;
        m_quad.v[0].y = 0.0f;
        m_quad.v[1].x = w;
        m_quad.v[1].y = 0.0f;
        m_quad.v[2].x = w;
        m_quad.v[2].y = h;
        m_quad.v[3].x = 0.0f;
        m_quad.v[3].y = h;
        m_worldMatrix.TransformQuad(m_quad);
    }
}

void CCompositionElement::Render()
{
    UpdateWorldTransform();
    if (!m_texture)
        return;
    float o = m_inheritedOpacity * m_opacity;
    // Written as a negated comparison so that a NaN opacity is skipped too.
    if (!(o >= 0.01f))
        return;
    if (o > 1.0f)
        o = 1.0f; // an inherited value above 1 would overflow the alpha byte

    const DWORD c = (m_compositionFlags & EFlagBlendColor) ? m_blendColor : m_texture->GetColor();
    // Only the top byte is scaled, and the fraction is cut off: alpha 255 at opacity 0.5 becomes
    // 127.
    const DWORD alpha = static_cast<DWORD>(static_cast<float>(c >> 24) * o);
    const DWORD color = (alpha << 24) | (c & 0x00FFFFFFu);

    const hgeQuad& picture = m_texture->GetQuad();
    const bool playing = m_texture->IsPlaying();
    for (int i = 0; i < 4; ++i)
    {
        // A playing picture changes its frame without any transform change, so its coordinates are
        // copied at each draw; otherwise those from the last rebuild stay.
        if (playing)
        {
            m_quad.v[i].tx = picture.v[i].tx;
            m_quad.v[i].ty = picture.v[i].ty;
        }
        m_quad.v[i].col = color;
    }

    HGE* hge = hgeCreate(HGE_VERSION);
    hge->Gfx_RenderQuad(&m_quad);
    hge->Release();
}

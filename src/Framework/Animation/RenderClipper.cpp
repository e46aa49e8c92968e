#include "Framework/Animation/RenderClipper.h"

#include <cmath>

#include "Platform/Engine/HGE.h"

namespace
{
// Truncation toward zero; script values beyond the int range (or NaN) would
// make the conversion undefined, so they are clamped (NaN gives 0).
int ToClipInt(float v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(v);
}
} // namespace

// The rectangle has no meaningful default; zeros keep it defined.
CRenderClipper::CRenderClipper()
    : m_clipFlags(0), m_clipX(0.0f), m_clipY(0.0f), m_clipWidth(0.0f), m_clipHeight(0.0f)
{
}

CRenderClipper::~CRenderClipper() {}

void CRenderClipper::SetClippingRect(float x, float y, float w, float h)
{
    m_clipX = x;
    m_clipY = y;
    m_clipWidth = w;
    m_clipHeight = h;
    m_clipFlags |= EClipEnabled;
}

void CRenderClipper::ResetClippingRect()
{
    m_clipFlags &= ~unsigned(EClipEnabled);
}

void CRenderClipper::AssignClippingRect(const CRenderClipper* other)
{
    if (!other || other == this)
        return;
    m_clipFlags = (m_clipFlags & ~unsigned(EClipEnabled)) | (other->m_clipFlags & EClipEnabled);
    m_clipX = other->m_clipX;
    m_clipY = other->m_clipY;
    m_clipWidth = other->m_clipWidth;
    m_clipHeight = other->m_clipHeight;
}

void CRenderClipper::BeginClipping() const
{
    if (!IsClippingEnabled())
        return;
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->Gfx_SetClipping(ToClipInt(m_clipX), ToClipInt(m_clipY), ToClipInt(m_clipWidth),
                         ToClipInt(m_clipHeight));
    hge->Release();
}

void CRenderClipper::EndClipping() const
{
    if (!IsClippingEnabled())
        return;
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->Gfx_SetClipping(0, 0, 0, 0);
    hge->Release();
}

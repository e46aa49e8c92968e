/*
 * Walks the element tree to update, draw and hit-test it, and works out world matrices on demand.
 * Setters only store values and mark the element dirty; the matrix is rebuilt in UpdateTransform
 * during the next render. A rebuild marks the direct children dirty, so a change travels down
 * level by level, even past children that were hidden at the time. Drawing and hit testing share
 * one z-sorted list, walked in opposite directions.
 */
#include "Framework/Core/Element.h"

CElement::CElement()
    : m_elementFlags(ElementTransformDirty), m_visible(true), m_inactive(false), m_x(0.0f), m_y(0.0f),
      m_scaleX(1.0f), m_scaleY(1.0f), m_hotSpotX(0.0f), m_hotSpotY(0.0f), m_zOrder(0), m_rotation(0.0f),
      m_frameId(0)
{
}

CElement::~CElement()
{
    // Normally the parent's list released its reference first; this covers an
    // element deleted directly while still listed.
    UnlinkFromParent(this);
}

void CElement::Update(float dt)
{
    // By index with a held reference: a child may change this list while it updates.
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        CPointer<CElement> child(m_children[i]);
        child->Update(dt);
    }
}

void CElement::Render(int frameId)
{
    SortChildren();
    UpdateTransform(frameId);
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        CPointer<CElement> child(m_children[i]);
        if (!child->m_visible)
            continue;
        // Gives an overriding Render a current matrix without needing the base call. The base
        // Render's own call then returns early.
        child->UpdateTransform(frameId);
        child->Render(frameId);
    }
}

bool CElement::HitTest(float, float)
{
    // A plain element has no area of its own, so it is not found itself, though its children can
    // be.
    return false;
}

void CElement::InvalidatePosition(float, float)
{
    m_elementFlags |= ElementTransformDirty;
}

void CElement::InvalidateScale(float, float)
{
    m_elementFlags |= ElementTransformDirty;
}

void CElement::InvalidateHotSpot(float, float)
{
    m_elementFlags |= ElementTransformDirty;
}

void CElement::InvalidateRotation(float)
{
    m_elementFlags |= ElementTransformDirty;
}

void CElement::UpdateTransform(int frameId)
{
    const bool dirty = (m_elementFlags & ElementTransformDirty) != 0;
    // A dirty element recomputes even when the id came round again (every 1000 renders).
    if (m_frameId == frameId && !dirty)
        return;
    CElement* parent = GetParentElement();
    if (parent)
        parent->UpdateTransform(frameId);
    // m_frameId records the last rebuild, not the last check. A clean element is rebuilt only if
    // its parent was rebuilt for this id; otherwise its old matrix still holds.
    if (!dirty && !(parent && parent->m_frameId == frameId))
        return;

    m_frameId = frameId;
    m_elementFlags &= ~static_cast<uint32_t>(ElementTransformDirty);

    // The order matters: hot spot to the origin, scale, rotate, move, then the parent. With hot
    // spot 10, scale 2 and position 100, local x 15 becomes 5, then 10, then 110.
    Matrix2x3 world;
    if (m_hotSpotX != 0.0f || m_hotSpotY != 0.0f)
        world.Translate(-m_hotSpotX, -m_hotSpotY);
    if (m_scaleX != 1.0f || m_scaleY != 1.0f)
        world.Scale(m_scaleX, m_scaleY);
    if (m_rotation != 0.0f)
    {
        // One negative parent scale reverses the sense of rotation, so the angle is negated: scale
        // (-1, 1) gives product -1, while (-1, -1) gives 1 and keeps the angle. Only the direct
        // parent is looked at.
        const bool mirrored = parent && parent->m_scaleX * parent->m_scaleY < 0.0f;
        world.Rotate(mirrored ? -m_rotation : m_rotation);
    }
    if (m_x != 0.0f || m_y != 0.0f)
        world.Translate(m_x, m_y);
    if (parent)
        world.Multiply(parent->m_world);
    m_world = world;

    // Children skipped while hidden would otherwise keep the old matrix of this one.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->m_elementFlags |= ElementTransformDirty;
}

CElement* CElement::GetParentElement() const
{
    CTreeRoot<CElement>* parent = GetParent();
    return parent ? dynamic_cast<CElement*>(parent) : nullptr;
}

void CElement::SetNoHitTest(bool noHitTest)
{
    if (noHitTest)
        m_elementFlags |= ElementNoHitTest;
    else
        m_elementFlags &= ~static_cast<uint32_t>(ElementNoHitTest);
}

// The fields are stored before the virtual call, so an override already sees the new values. The
// other transform setters do the same.
void CElement::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    InvalidatePosition(x, y);
}

void CElement::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
    InvalidateScale(x, y);
}

void CElement::SetHotSpot(float x, float y)
{
    m_hotSpotX = x;
    m_hotSpotY = y;
    InvalidateHotSpot(x, y);
}

void CElement::SetRotation(float angle)
{
    m_rotation = angle;
    InvalidateRotation(angle);
}

void CElement::SetZOrder(int z)
{
    // An unchanged value returns early and spares the parent a re-sort.
    if (z == m_zOrder)
        return;
    m_zOrder = z;
    if (CTreeRoot<CElement>* parent = GetParent())
        parent->SetNeedsSort();
}

void CElement::OnParentChanged()
{
    // A new parent means a new world matrix.
    m_elementFlags |= ElementTransformDirty;
}

CPointer<CElement> FindElementAt(CTreeRoot<CElement>* root, float x, float y)
{
    if (!root)
        return CPointer<CElement>();
    root->SortChildren();
    // A snapshot: hit tests may change the tree.
    const CTreeRoot<CElement>::ChildList snapshot = root->GetChildren();
    // Walks backwards because the last child is drawn last and so lies on top. The snapshot's
    // references keep each child alive during its test.
    for (size_t i = snapshot.size(); i-- > 0;)
    {
        CElement* child = snapshot[i].Get();
        CPointer<CElement> found = FindElementAt(child, x, y);
        if (found)
            return found;
        if (!child->IsNoHitTest() && child->HitTest(x, y))
            return snapshot[i];
    }
    return CPointer<CElement>();
}

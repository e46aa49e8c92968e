/*
 * Links entities into a tree, turns local values into screen values and back, and keeps the
 * manager's render list in step with what is visible. Position and scale setters store the value
 * first and then notify the subtree; depth and layer setters mark the render list as dirty. Hide,
 * Show, SetVisible and AttachTo end in UpdateVisibility, which walks the subtree and adds or
 * removes entries. The manager is fetched anew for each use and may be null, in which case the
 * list work is skipped.
 */
#include "Framework/Entities/Entity.h"

#include <algorithm>
#include <cmath>

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"

namespace ZelvoFramework
{

// A new entity counts as visible but is in no render list until something calls UpdateVisibility.
CEntity::CEntity()
    : m_x(0), m_y(0), m_z(0), m_layer(0), m_angle(0), m_opacity(1), m_scaleX(1), m_scaleY(1),
      m_destroyed(false), m_hidden(false), m_paused(false), m_visible(true), m_updatable(true),
      m_inRenderList(false), m_engine(g_engine), m_parent(nullptr), m_registered(false), m_owner(nullptr),
      m_refCounter(nullptr), m_scriptOwner(nullptr), m_heldByContainer(false)
{
}

CEntity::~CEntity()
{
    // Deleted by someone else while a script holder owned it: the holder must
    // not delete it again when Lua collects it.
    if (IScriptOwner* holder = m_scriptOwner)
    {
        // Cleared before the call, because IScriptOwner promises that the entity has already
        // forgotten its holder by then.
        m_scriptOwner = nullptr;
        holder->EntityDeleted();
    }
    // Whoever deletes an entity, no list of the manager may keep it. The live
    // manager is reached through g_engine: after teardown there is none.
    if (m_owner)
        m_owner->ForgetEntity(this);
    // Not tied to m_owner: UpdateVisibility can put an entity that was never registered into the
    // render list.
    if (EntityManager* manager = GetEntityManager())
    {
        if (m_inRenderList)
            manager->RemoveFromRenderList(this);
        // Called without a test, since the entity has no flag that tells whether it is on the
        // modal stack.
        manager->EraseFromModalStack(this);
    }
    Detach();
    // Children outlive their parent and become roots. Calling Detach on them here would erase from
    // m_children while the loop runs over it.
    for (CEntity* child : m_children)
        child->m_parent = nullptr;
}

void CEntity::TakeFromScript()
{
    if (IScriptOwner* holder = m_scriptOwner)
    {
        m_scriptOwner = nullptr;
        holder->OwnershipTaken();
    }
}

void CEntity::Update(float) {}
void CEntity::Render() {}
bool CEntity::IsAlive() const
{
    return !m_destroyed;
}

void CEntity::Hide()
{
    m_hidden = true;
    UpdateVisibility();
}

void CEntity::Show()
{
    m_hidden = false;
    UpdateVisibility();
}

void CEntity::Stop()
{
    m_paused = true;
}
void CEntity::Go()
{
    m_paused = false;
}
void CEntity::OnActivate() {}
void CEntity::OnDeactivate() {}
void CEntity::OnRegistered() {}
void CEntity::OnAttached() {}

// By index: a child's handler may change the list.
void CEntity::OnPositionChanged()
{
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnPositionChanged();
}

void CEntity::OnScaleChanged()
{
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnScaleChanged();
}

float CEntity::GetScale() const
{
    return std::max(m_scaleX, m_scaleY);
}

void CEntity::SetX(float x)
{
    m_x = x;
    OnPositionChanged();
}

void CEntity::SetY(float y)
{
    m_y = y;
    OnPositionChanged();
}

void CEntity::SetXY(float x, float y)
{
    // Both values are stored before the single notification, so no handler sees a new x with an
    // old y.
    m_x = x;
    m_y = y;
    OnPositionChanged();
}

// Only the parent's own scale divides, and its rotation is ignored.
void CEntity::SetScrX(float x)
{
    if (!m_parent)
        m_x = x;
    else if (m_parent->m_scaleX != 0.0f)
        m_x = (x - m_parent->GetScrX()) / m_parent->m_scaleX;
    OnPositionChanged();
}

void CEntity::SetScrY(float y)
{
    if (!m_parent)
        m_y = y;
    else if (m_parent->m_scaleY != 0.0f)
        m_y = (y - m_parent->GetScrY()) / m_parent->m_scaleY;
    OnPositionChanged();
}

void CEntity::SetScrXY(float x, float y)
{
    if (!m_parent)
    {
        m_x = x;
        m_y = y;
    }
    else
    {
        // The offset is turned back by the parent's screen angle, then divided by the parent's own
        // scale. With a root parent at (100, 100), turned 90 degrees and scaled by 2, the target
        // (100, 120) gives dx 0 and dy 20, so u is 20, v is 0 and the local position becomes (10,
        // 0).
        const double a = m_parent->GetScrAngle();
        const double dx = x - m_parent->GetScrX();
        const double dy = y - m_parent->GetScrY();
        const double u = dx * std::cos(a) + dy * std::sin(a);
        const double v = -dx * std::sin(a) + dy * std::cos(a);
        if (m_parent->m_scaleX != 0.0f)
            m_x = static_cast<float>(u / m_parent->m_scaleX);
        if (m_parent->m_scaleY != 0.0f)
            m_y = static_cast<float>(v / m_parent->m_scaleY);
    }
    OnPositionChanged();
}

void CEntity::SetScale(float s)
{
    m_scaleX = s;
    m_scaleY = s;
    OnScaleChanged();
}

void CEntity::SetScaleX(float s)
{
    m_scaleX = s;
    OnScaleChanged();
}

void CEntity::SetScaleY(float s)
{
    m_scaleY = s;
    OnScaleChanged();
}

void CEntity::SetOpacity(float o)
{
    // Without this test std::max would turn NaN into 0 and the entity would become fully
    // transparent.
    if (std::isnan(o))
        return;
    m_opacity = std::min(1.0f, std::max(0.0f, o));
}

void CEntity::SetZ(float z)
{
    m_z = z;
    // Screen depth adds up along the parents, so a new z can move descendants too; the flag covers
    // the whole list.
    if (EntityManager* manager = GetEntityManager())
        manager->m_renderListDirty = true;
}

void CEntity::SetLayer(float layer)
{
    m_layer = layer;
    if (EntityManager* manager = GetEntityManager())
        manager->m_renderListDirty = true;
}

void CEntity::SetVisible(bool visible)
{
    m_visible = visible;
    UpdateVisibility();
}

float CEntity::GetScrAngle() const
{
    return m_parent ? m_angle + m_parent->GetScrAngle() : m_angle;
}

float CEntity::GetScrZ() const
{
    return m_parent ? m_z + m_parent->GetScrZ() : m_z;
}

float CEntity::GetScrOpacity() const
{
    return m_parent ? m_opacity * m_parent->GetScrOpacity() : m_opacity;
}

float CEntity::GetScrScaleX() const
{
    return m_parent ? m_scaleX * m_parent->GetScrScaleX() : m_scaleX;
}

float CEntity::GetScrScaleY() const
{
    return m_parent ? m_scaleY * m_parent->GetScrScaleY() : m_scaleY;
}

// The larger of the two products, not the product of the GetScale values: a child scaled (1, 3)
// under a root scaled (2, 1) gives max(2, 3) = 3, not 3 * 2 = 6.
float CEntity::GetScrScale() const
{
    return std::max(GetScrScaleX(), GetScrScaleY());
}

// A layer of 0 means "inherit": the nearest non-zero layer wins. With 0 here, 3 on the parent and
// 5 above it, the result is 3.
float CEntity::GetLayer() const
{
    for (const CEntity* e = this; e; e = e->m_parent)
        if (e->m_layer != 0.0f)
            return e->m_layer;
    return 0.0f;
}

// Screen y points down, so a positive angle turns clockwise on screen.
float CEntity::GetScrX() const
{
    if (!m_parent)
        return m_x;
    // The local offset is scaled first and rotated afterwards, both with the parent's screen
    // values, which already include its ancestors.
    const double a = m_parent->GetScrAngle();
    const float sx = m_parent->GetScrScaleX();
    const float sy = m_parent->GetScrScaleY();
    return static_cast<float>(m_parent->GetScrX() + m_x * sx * std::cos(a) - m_y * sy * std::sin(a));
}

float CEntity::GetScrY() const
{
    if (!m_parent)
        return m_y;
    const double a = m_parent->GetScrAngle();
    const float sx = m_parent->GetScrScaleX();
    const float sy = m_parent->GetScrScaleY();
    return static_cast<float>(m_parent->GetScrY() + m_x * sx * std::sin(a) + m_y * sy * std::cos(a));
}

// Adds up the scaled offsets as if every angle were 0: x 10 under a root at 100 with scale 2 gives
// 120, however the root is turned.
float CEntity::GetUnrotatedScrX() const
{
    return m_parent ? m_parent->GetUnrotatedScrX() + m_x * m_parent->GetScrScaleX() : m_x;
}

float CEntity::GetUnrotatedScrY() const
{
    return m_parent ? m_parent->GetUnrotatedScrY() + m_y * m_parent->GetScrScaleY() : m_y;
}

bool CEntity::IsHidden() const
{
    for (const CEntity* e = this; e; e = e->m_parent)
        if (e->m_hidden)
            return true;
    return false;
}

bool CEntity::IsPaused() const
{
    for (const CEntity* e = this; e; e = e->m_parent)
        if (e->m_paused)
            return true;
    return false;
}

// Hidden is inherited, m_visible is not: Hide on a parent also removes its children from view,
// while SetVisible(false) leaves them drawn.
bool CEntity::IsVisible() const
{
    return m_visible && !m_destroyed && !IsHidden();
}

std::string CEntity::GetFullName() const
{
    return m_parent ? m_parent->GetFullName() + "." + m_name : m_name;
}

bool CEntity::IsAncestorOrSelf(const CEntity* entity) const
{
    for (const CEntity* e = entity; e; e = e->m_parent)
        if (e == this)
            return true;
    return false;
}

void CEntity::AttachTo(CEntity* parent)
{
    if (!parent)
        return;
    // The walk goes up from the proposed parent; meeting this entity on the way means the link
    // would close a loop.
    if (IsAncestorOrSelf(parent))
    {
        CGameLog::GetInstance().Error("Entity \"" + GetFullName() +
                                      "\" cannot be attached to itself or to one of its descendants.");
        return;
    }
    if (m_heldByContainer)
    {
        CGameLog::GetInstance().Warning("Entity \"" + CGameLog::Escape(GetFullName()) +
                                        "\" not attached: a composition sequence holds it.");
        return;
    }
    // Comes after the checks, so a refused call keeps the old parent. Attaching to the same parent
    // again moves the entity to the end of the children.
    Detach();
    m_parent = parent;
    parent->m_children.push_back(this);
    // Runs before OnAttached, so the handler finds the render list already matching the new
    // parent.
    UpdateVisibility();
    OnAttached();
}

void CEntity::Detach()
{
    if (!m_parent)
        return;
    std::vector<CEntity*>& siblings = m_parent->m_children;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end())
        siblings.erase(it);
    m_parent = nullptr;
}

// Only marks the subtree; nothing is deleted or unlinked here, and the render list is not touched.
void CEntity::Destroy()
{
    m_destroyed = true;
    for (CEntity* child : m_children)
        child->Destroy();
}

void CEntity::UpdateVisibility()
{
    EntityManager* manager = GetEntityManager();
    if (manager)
        UpdateVisibility(*manager, m_parent && m_parent->IsHidden());
}

// The hidden state of the ancestors is handed down instead of walked again.
void CEntity::UpdateVisibility(EntityManager& manager, bool ancestorHidden)
{
    const bool hidden = ancestorHidden || m_hidden;
    const bool shown = m_visible && !m_destroyed && !hidden;
    // The manager is called only when the wanted state differs from m_inRenderList, so repeated
    // calls add no second entry.
    if (shown && !m_inRenderList)
        manager.AddToRenderList(this);
    else if (!shown && m_inRenderList)
        manager.RemoveFromRenderList(this);
    // Passes on hidden rather than !shown, which keeps m_visible from affecting the children, as
    // in IsVisible.
    for (CEntity* child : m_children)
        child->UpdateVisibility(manager, hidden);
}

} // namespace ZelvoFramework

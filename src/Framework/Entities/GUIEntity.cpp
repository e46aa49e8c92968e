/*
 * Lets each GUI entity decide for itself, once per Update, whether the mouse is on it and not on
 * something drawn above it. The constructor and destructor keep a process-wide list of live
 * entities, and TrackMouse scans it for a covering one. Changes go out through the virtual
 * handlers, with the member flags remembering what was last reported.
 */
#include "Framework/Entities/GUIEntity.h"

#include <algorithm>

#include "Framework/Core/Engine.h"
#include "Framework/Core/ProcessObject.h"
#include "Platform/Engine/HGE.h"

namespace ZelvoFramework
{

namespace
{
// Never defined: it only makes this template instantiation distinct from another one over the same
// vector type.
struct SEntityListTag;

std::vector<CGUIEntity*>& EntityList()
{
    static const SProcessRow row = {"the GUI entity list", EProcessEnd::KeptUntilExit,
                                    "entities may be made by any static initialiser and deleted by the "
                                    "Lua state's closing or a static destructor"};
    return *CProcessObject<std::vector<CGUIEntity*>, SEntityListTag>::Get(row);
}
} // namespace

std::vector<CGUIEntity*>& CGUIEntity::s_entities = EntityList();

CGUIEntity::CGUIEntity() : m_rect(0, 0, 0, 0), m_mouseOver(false), m_leftDown(false), m_rightDown(false)
{
    // Goes through the function, not s_entities: a static initialiser in another source file may
    // construct an entity before that reference is bound.
    EntityList().push_back(this);
}

CGUIEntity::~CGUIEntity()
{
    std::vector<CGUIEntity*>& list = EntityList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CGUIEntity::Update(float)
{
    TrackMouse();
}

void CGUIEntity::OnPositionChanged()
{
    CEntity::OnPositionChanged();
    // The size is read before SetRect overwrites the rectangle. With a 100 by 40 rectangle and
    // screen position (200, 100), the result runs from (150, 80) to (250, 120).
    const float w = m_rect.x2 - m_rect.x1;
    const float h = m_rect.y2 - m_rect.y1;
    SetRect(GetScrX() - w / 2, GetScrY() - h / 2, w, h);
}

void CGUIEntity::OnMouseOver(bool) {}
void CGUIEntity::OnLeftButton(bool) {}
void CGUIEntity::OnRightButton(bool) {}

bool CGUIEntity::HitTest(float x, float y)
{
    return m_rect.TestPoint(x, y);
}

void CGUIEntity::SetRect(float x, float y, float w, float h)
{
    m_rect.Set(x, y, x + w, y + h);
}

void CGUIEntity::Leave()
{
    if (m_mouseOver)
    {
        // The handler runs before the flag changes, so IsMouseOver() still answers true inside it.
        OnMouseOver(false);
        m_mouseOver = false;
    }
}

void CGUIEntity::TrackMouse()
{
    const float mx = m_engine ? m_engine->m_mouseX : 0.0f;
    const float my = m_engine ? m_engine->m_mouseY : 0.0f;
    // hgeCreate takes a reference, so each way out of this method has to release it.
    HGE* hge = hgeCreate(HGE_VERSION);

    if (!HitTest(mx, my))
    {
        // Outside the rectangle presses are ignored, but control still reaches the release checks
        // below, so a button pressed here and let go elsewhere gets its release.
        Leave();
    }
    else
    {
        const float layer = GetLayer();
        const float z = GetScrZ();
        // By index: a handler may add or delete entities.
        std::vector<CGUIEntity*>& list = EntityList();
        for (size_t i = 0; i < list.size(); ++i)
        {
            CGUIEntity* other = list[i];
            if (other == this || !other->HitTest(mx, my) || other->IsPaused() || !other->IsVisible())
                continue;
            const float otherLayer = other->GetLayer();
            // Layer decides first, screen z only on a tie. On equal layer and z neither entity
            // covers the other, and both react.
            if (layer < otherLayer || (layer == otherLayer && z < other->GetScrZ()))
            {
                // Covered: not even a release is reported this frame.
                Leave();
                if (hge)
                    hge->Release();
                return;
            }
        }

        if (!m_mouseOver)
        {
            OnMouseOver(true);
            m_mouseOver = true;
        }
        if (hge && hge->Input_KeyDown(HGEK_LBUTTON))
        {
            OnLeftButton(true);
            m_leftDown = true;
        }
        if (hge && hge->Input_KeyDown(HGEK_RBUTTON))
        {
            OnRightButton(true);
            m_rightDown = true;
        }
    }

    if (hge)
    {
        // The flag limits releases to presses this entity has reported; one that began elsewhere
        // ends silently here.
        if (m_leftDown && hge->Input_KeyUp(HGEK_LBUTTON))
        {
            OnLeftButton(false);
            m_leftDown = false;
        }
        if (m_rightDown && hge->Input_KeyUp(HGEK_RBUTTON))
        {
            OnRightButton(false);
            m_rightDown = false;
        }
        hge->Release();
    }
}

} // namespace ZelvoFramework

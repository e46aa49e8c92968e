/*
 * Ties one invisible entity to the mouse cursor in both directions. Update copies the cursor
 * position into the entity; a position change at other times moves the cursor instead. The
 * instance is made on first request and owned by the entity manager.
 */
#include "Framework/Entities/MouseHolder.h"

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/MousePosition.h"
#include "Framework/Entities/EntityManager.h"

CMouseHolder* CMouseHolder::s_instance = nullptr;

CMouseHolder* CMouseHolder::GetInstance()
{
    if (!s_instance)
    {
        EntityManager* manager = GetEntityManager();
        if (!manager)
        {
            // Nobody would own it.
            CGameLog::GetInstance().Warning("The mouse holder is not available without an entity manager.");
            return nullptr;
        }
        s_instance = new CMouseHolder();
        manager->AddEntity(s_instance);
    }
    return s_instance;
}

CMouseHolder::CMouseHolder() : m_flags(WARP_ON_MOVE)
{
    m_visible = false;
    UpdateVisibility();
}

CMouseHolder::~CMouseHolder()
{
    // A destroyed holder must not be handed out again.
    if (s_instance == this)
        s_instance = nullptr;
}

void CMouseHolder::Update(float)
{
    // Cleared while the position is copied in, or OnPositionChanged would send the point just read
    // back to the mouse.
    m_flags &= static_cast<uint8_t>(~WARP_ON_MOVE);
    const Point mouse = GetMousePosition();
    m_x = mouse.x;
    m_y = mouse.y;
    OnPositionChanged();
    m_flags |= WARP_ON_MOVE;
}

void CMouseHolder::OnPositionChanged()
{
    if (!(m_flags & WARP_ON_MOVE))
        return;
    SetMousePosition(m_x, m_y);
    if (g_engine)
    {
        // The engine's copy is set too, so its readers see the new position at once.
        g_engine->m_mouseX = m_x;
        g_engine->m_mouseY = m_y;
    }
}

/*
 * Runs a screen's fades and key presses from its update. ScreenShow and ScreenHide choose the
 * direction and start or stop the children; Update then moves the opacity step by step and, when a
 * fade-out ends, hides the screen and pauses or destroys it. Mapped keys are polled after the
 * fade.
 */
#include "Framework/Entities/ScreenEntity.h"

#include <vector>

#include "Platform/Engine/HGE.h"

CScreenEntity::CScreenEntity(const std::string& name)
    : m_hiding(false), m_showing(false), m_destroyOnHide(false), m_active(false)
{
    m_name = name;
}

CScreenEntity::~CScreenEntity() {}

void CScreenEntity::Update(float dt)
{
    float o = GetScrOpacity();
    if (m_showing && o < 1.0f)
    {
        // With dt in seconds, a full fade from 0 to 1 takes half a second.
        o += 2.0f * dt;
        SetOpacity(o);
        if (o >= 1.0f)
            m_showing = false;
    }
    // A fade-out that starts at or below 0 (a screen shown at opacity 0 and
    // destroyed before its first update) ends in this update too.
    if (m_hiding)
    {
        if (o > 0.0f)
        {
            o -= 2.0f * dt;
            SetOpacity(o);
        }
        // Tests the value just computed: from 0.3 with a dt of 0.1, o becomes 0.1 and in the next
        // update falls below 0, which ends the fade.
        if (!(o > 0.0f))
        {
            m_hiding = false;
            m_hidden = true;
            UpdateVisibility();
            if (m_destroyOnHide)
                Destroy();
            else
                m_paused = true;
        }
    }

    if (m_keyMap.empty())
        return;
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge)
        return;
    // On a copy: a button press may change the map.
    const std::map<int, std::string> keys = m_keyMap;
    // IsActive is asked again for each pressed key, so a press that deactivates the screen
    // silences the keys after it.
    for (const auto& entry : keys)
        if (hge->Input_KeyDown(entry.first) && IsActive())
            ButtonPress(entry.second);
    hge->Release();
}

void CScreenEntity::Render() {}

void CScreenEntity::OnActivate()
{
    m_active = true;
}

void CScreenEntity::OnDeactivate()
{
    m_active = false;
}

void CScreenEntity::ScreenDestroy()
{
    m_destroyOnHide = true;
    ScreenHide();
}

void CScreenEntity::ButtonPress(const std::string&) {}

bool CScreenEntity::IsActive() const
{
    return m_active;
}

void CScreenEntity::ScreenShow()
{
    m_showing = true;
    m_hiding = false;
    m_hidden = false;
    UpdateVisibility();
    m_paused = false;
    ActivateChilds();
}

void CScreenEntity::ScreenHide()
{
    m_hiding = true;
    m_showing = false;
    StopChilds();
}

void CScreenEntity::StopChilds()
{
    // If a Stop changed m_children, a loop over the member itself would be left with invalid
    // iterators.
    const std::vector<ZelvoFramework::CEntity*> children = m_children;
    for (ZelvoFramework::CEntity* child : children)
        child->Stop();
}

void CScreenEntity::ActivateChilds()
{
    const std::vector<ZelvoFramework::CEntity*> children = m_children;
    for (ZelvoFramework::CEntity* child : children)
        child->Go();
}

/*
 * Shows itself from the constructor, returns when activated while hidden, and passes button hover
 * on to script functions by name.
 */
#include "Screens/MenuScreen.h"

#include "Screens/ScreenKeys.h"

CMenuScreen::CMenuScreen(const std::string& name) : CScreenEx(name), m_deactivated(false)
{
    MapKey(kSelectPlayerKey, "SelectPlayer");
    SetZ(-1.0f);
    SetOpacity(0.0f);
    ScreenShow();
    SetLayer(1.0f);
    m_deactivated = false;
}

CMenuScreen::~CMenuScreen() {}

void CMenuScreen::Update(float dt)
{
    CScreenEx::Update(dt);
}

// The empty override keeps the base class's Render from running.
void CMenuScreen::Render() {}

void CMenuScreen::OnActivate()
{
    CScreenEx::OnActivate();
    m_deactivated = false;
    // A menu that stayed visible under another screen is not shown a second time.
    if (IsHidden())
        ScreenShow();
}

void CMenuScreen::OnDeactivate()
{
    CScreenEx::OnDeactivate();
    m_deactivated = true;
}

void CMenuScreen::OnButtonMouseEnter(const std::string& buttonName)
{
    CallScriptWithString("MenuButtonMouseEnter", buttonName);
}

void CMenuScreen::OnButtonMouseLeave(const std::string& buttonName)
{
    CallScriptWithString("MenuButtonMouseLeave", buttonName);
}

/*
 * Builds a dimming sprite and a hit area as children, then waits for a key. Update answers the
 * listener and starts the closing; Render draws the word itself, with the screen's current
 * opacity. Losing activation closes the screen too, but without an answer, and the flag it sets
 * makes Update ignore later keys.
 */
#include "Screens/PauseScreen.h"

#include <cstdint>

#include "Framework/Core/ResourceManager.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/GUIEntity.h"
#include "Framework/Entities/SpriteEntity.h"
#include "Platform/Hge/Font.h"
#include "Screens/ScreenKeys.h"

namespace
{
// A plain sprite entity with a colour of its own.
class CDimLayer : public ZelvoFramework::CSpriteEntity
{
  public:
    // m_color is written from inside a derived class, which is this subclass's sole purpose.
    void SetColorValue(DWORD color) { m_color = color; }
};

void Register(ZelvoFramework::CEntity* entity)
{
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(entity);
}
} // namespace

CPauseScreen::CPauseScreen(CQuestionListener* listener)
    : CScreenEx("PauseScreen"), m_deactivated(false), m_listener(listener)
{
    SetOpacity(0.0f);

    CDimLayer* dim = new CDimLayer();
    dim->AttachTo(this);
    dim->LoadTextureSprite("");
    dim->SetZ(-10.0f);
    // The top byte is alpha: 0x99 is 153 of 255, so black at 60 percent.
    dim->SetColorValue(0x99000000u);
    dim->SetScaleX(1024.0f);
    dim->OnScaleChanged();
    dim->SetScaleY(768.0f);
    dim->OnScaleChanged();
    Register(dim);

    // Covers the GUI entities under it; GUI controls still track the mouse.
    ZelvoFramework::CGUIEntity* hitArea = new ZelvoFramework::CGUIEntity();
    hitArea->AttachTo(this);
    hitArea->SetRect(0.0f, 0.0f, 1024.0f, 768.0f);
    Register(hitArea);

    ScreenShow();
    m_deactivated = false;
}

CPauseScreen::~CPauseScreen() {}

void CPauseScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    // Keys during the fade-out answer again: the listener takes repeats.
    if (GetPressedKey() != 0 && !m_deactivated)
    {
        // A listener that went away cleared itself: nobody to answer.
        if (m_listener)
            m_listener->OnYesNoAnswer("SetPaused", false);
        // Comes after the answer and also runs without a listener, so a key closes the screen
        // either way.
        ScreenDestroy();
    }
}

void CPauseScreen::Render()
{
    FontHandle handle = CResourceManager::GetInstance()->GetFont("data/Font/default.fnt", true);
    hgeFont* font = handle.Get();
    if (!font)
        return;
    // Opacity 0.5 gives 127.5, cut to 127 (0x7F), and the colour becomes 0x7FFF0000, a half
    // transparent red. The mask keeps the value within one byte.
    const uint32_t alpha = static_cast<uint32_t>(GetScrOpacity() * 255.0f) & 0xFFu;
    font->SetColor(0x00FF0000u | (alpha << 24));
    // The local string keeps the characters alive while Render uses the pointer from c_str.
    const std::string text = StringManager::GetInstance()->GetString("PAUSE");
    font->Render(512.0f, 284.0f, HGETEXT_CENTER, text.c_str());
}

void CPauseScreen::OnActivate()
{
    CScreenEx::OnActivate();
    m_deactivated = false;
}

void CPauseScreen::OnDeactivate()
{
    CScreenEx::OnDeactivate();
    // Set before the closing starts, so keys during the fade-out are ignored.
    m_deactivated = true;
    ScreenDestroy();
}

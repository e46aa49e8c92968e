/*
 * Scrolls a credits list upwards through a clipped rectangle. Update moves one value, m_scrollY,
 * the top of the content; Layout turns it into positioned sprites, headings and names, and Render
 * draws them, so item positions are not stored between frames. Update checks for the end only once
 * Render has set m_contentHeight; then a cyclic screen starts again from the bottom, and any other
 * calls the script function CreditsFinished and stops. A button press closes the screen, whichever
 * button it was.
 */
#include "Screens/CreditsScreen.h"

#include <algorithm>

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/ResourceManager.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/Font.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"
#include "Screens/ScreenKeys.h"

namespace
{
const char* const kFont = "data/Font/Parisian_45.fnt";
} // namespace

// How far the content top travels above the rectangle before a run ends. In a 768-high rectangle
// at y 0 it goes from 768 to below -2900, 3668 units, or about 122 units of dt at the initial
// speed of 30.
const float CreditsScreen::kContentHeight = 2900.0f;

// Built on the first call and shared after that. Headings are string keys, looked up at layout
// time; names are drawn as written.
const std::vector<CreditsScreen::SCreditsSection>& CreditsScreen::GetSections()
{
    // The names are the demo's own placeholders.
    static const std::vector<SCreditsSection> sections = {
        {"CREDITS_PRODUCERS", {"Ada Marsh", "Tobias Reed"}},
        {"CREDITS_PROJECT_MANAGER", {"Lena Holt"}},
        {"CREDITS_SCENARIO", {"Mira Quill", "Owen Fenn"}},
        {"CREDITS_GAME_DESIGN", {"Owen Fenn", "Ada Marsh"}},
        {"CREDITS_PROGRAMMING", {"Jonas Vale", "Petra Lind", "Sam Orrin"}},
        {"CREDITS_LEAD_ARTIST", {"Iris Dunmore"}},
        {"CREDITS_ARTISTS", {"Nell Brook", "Caspar Wynd", "Rosa Tarn", "Eli Moss"}},
        {"CREDITS_QUALITY_ASSURANCE", {"Hugo Pell", "Dora Finch"}},
        {"CREDITS_MUSIC_AND_SOUND", {"Vastmoor"}},
        {"CREDITS_COMPOSER", {"Felix Arden"}},
        {"CREDITS_SPECIAL_THANKS", {"Our families", "Everyone who played the demo"}},
        {"CREDITS_ALL_RIGHTS_RESERVED", {}},
    };
    return sections;
}

CreditsScreen::CreditsScreen(const std::string& name)
    : CScreenEx(name), m_creditsFlags(CreditsCyclic), m_scrollY(0.0f), m_speed(30.0f), m_contentHeight(-1.0f),
      m_rectX(0.0f), m_rectY(0.0f), m_rectWidth(0.0f), m_rectHeight(0.0f)
{
    const float width = g_engine ? g_engine->m_screenWidth : 1024.0f;
    const float height = g_engine ? g_engine->m_screenHeight : 768.0f;
    SetRect(0.0f, 0.0f, width, height);
}

CreditsScreen::~CreditsScreen() {}

void CreditsScreen::SetRect(float x, float y, float width, float height)
{
    m_rectX = x;
    m_rectY = y;
    m_rectWidth = width;
    m_rectHeight = height;
    SetClippingRect(x, y, width, height);
    // Puts the content top at the rectangle's lower edge, so changing the rectangle during a run
    // also restarts the scroll.
    m_scrollY = y + height;
}

void CreditsScreen::SetCyclic(bool cyclic)
{
    if (cyclic)
        m_creditsFlags |= CreditsCyclic;
    else
        m_creditsFlags &= ~uint32_t(CreditsCyclic);
}

void CreditsScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    m_scrollY -= dt * m_speed;
    // Still -1 until the first Render, so a run can't end before anything was drawn.
    if (m_contentHeight <= 0.0f)
        return;
    if (m_scrollY < m_rectY - m_contentHeight)
    {
        if (IsCyclic())
        {
            m_scrollY = m_rectY + m_rectHeight;
        }
        else
        {
            CScriptManager::GetInstance()->CallFunction("CreditsFinished");
            // Paused from here on: the call is made once.
            Stop();
        }
    }
}

std::vector<CreditsScreen::SCreditsItem> CreditsScreen::Layout() const
{
    std::vector<SCreditsItem> items;
    const float s = std::max(GetScrScaleX(), GetScrScaleY());
    const float cx = m_rectX + m_rectWidth / 2;
    // Opacity 0.5 gives 127, so alpha is 0x7F000000, ready to be ORed with an RGB value.
    const uint32_t alpha = (static_cast<uint32_t>(GetScrOpacity() * 255.0f) & 0xFFu) << 24;
    items.push_back({SCreditsItem::Sprite, "VastmoorLogoMini", cx, m_scrollY + 64 * s, alpha | 0xFFFFFFu});
    items.push_back({SCreditsItem::Sprite, "HlmLogoCredits", cx, m_scrollY + 280 * s, alpha | 0xFFFFFFu});
    StringManager* strings = StringManager::GetInstance();
    float y = m_scrollY + 420 * s;
    for (const SCreditsSection& section : GetSections())
    {
        items.push_back(
            {SCreditsItem::Heading, strings->GetString(section.roleKey), cx, y, alpha | 0xFFFF9Bu});
        float line = y + 80 * s;
        for (const std::string& name : section.names)
        {
            items.push_back({SCreditsItem::Name, name, cx, line, alpha | 0xFFFFFFu});
            line += 55 * s;
        }
        // At scale 1 a section with two names puts its heading at y, the names at y + 80 and y +
        // 135, and the next heading at y + 290. A section without names takes 180.
        y += 180 * s + static_cast<float>(section.names.size()) * 55 * s;
    }
    return items;
}

void CreditsScreen::Render()
{
    // Must stay paired with EndClipping, so the loop below skips an item with continue and does
    // not return.
    BeginClipping();
    const float s = std::max(GetScrScaleX(), GetScrScaleY());
    FontHandle handle = CResourceManager::GetInstance()->GetFont(kFont, true);
    hgeFont* font = handle.Get();
    if (font)
        font->SetScale(s);
    hgeResourceManager* resources = g_engine ? g_engine->GetResources() : nullptr;
    for (const SCreditsItem& item : Layout())
    {
        if (item.kind == SCreditsItem::Sprite)
        {
            hgeSprite* sprite = resources ? resources->GetSprite(item.text.c_str()) : nullptr;
            if (!sprite)
            {
                // insert reports true only for a name not seen before, so the warning is logged
                // once per sprite and not every frame.
                if (m_missingSprites.insert(item.text).second)
                    CGameLog::GetInstance().Warning("Credits: no sprite \"" + item.text +
                                                    "\" in the resource script.");
                continue;
            }
            sprite->SetColor(item.color);
            sprite->RenderEx(item.x, item.y, 0.0f, s);
        }
        else if (font)
        {
            font->SetColor(item.color);
            font->Render(item.x, item.y, HGETEXT_CENTER, item.text.c_str());
        }
    }
    m_contentHeight = kContentHeight;
    // Scale and colour are state of the font object, which comes from the resource manager and may
    // be used elsewhere, so they are set back to 1 and white.
    if (font)
    {
        font->SetColor(0xFFFFFFFFu);
        font->SetScale(1.0f);
    }
    EndClipping();
}

void CreditsScreen::ButtonPress(const std::string&)
{
    PlayScreenSound("BtnPress");
    Destroy();
    if (EntityManager* manager = GetEntityManager())
        manager->RemoveModal(this);
}

void CreditsScreen::OnButtonMouseEnter(const std::string&)
{
    PlayScreenSound("BtnOver");
}

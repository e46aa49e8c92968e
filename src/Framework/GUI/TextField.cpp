/*
 * Turns polled keyboard characters into edits of a string and draws the result. Update asks the
 * engine for one character per call and hands it to HandleChar, which filters it through
 * AcceptsChar and routes each edit through SetText, the one place that compares, stores and
 * announces the text. Render draws the stored text and adds a bar behind it while the field is
 * editable.
 */
#include "Framework/GUI/TextField.h"

#include <cstring>

#include "Framework/Core/Notification.h"
#include "Framework/Core/NotificationCenterImpl.h"
#include "Framework/Core/ResourceManager.h"
#include "Framework/GUI/ControlDrawing.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Font.h"

namespace
{
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const char kDigits[] = "0123456789";
const char kSeparators[] = "()-[]_ .";

bool InTable(const char* table, int c)
{
    // strchr would also find the terminating 0.
    return c > 0 && c < 256 && std::strchr(table, c) != nullptr;
}
} // namespace

CTextField::CTextField() : m_fieldFlags(FieldAcceptsSeparators), m_maxLength(-1) {}

CTextField::~CTextField() {}

void CTextField::SetEditable(bool editable)
{
    if (editable)
        m_fieldFlags |= FieldEditable;
    else
        m_fieldFlags &= ~uint32_t(FieldEditable);
}

void CTextField::SetAcceptsSeparatorCharacters(bool accepts)
{
    if (accepts)
        m_fieldFlags |= FieldAcceptsSeparators;
    else
        m_fieldFlags &= ~uint32_t(FieldAcceptsSeparators);
}

bool CTextField::SetText(const std::string& text)
{
    // Also ends the cycle when a handler of the notification sets the same text again.
    if (text == m_text)
        return false;
    m_text = text;
    // Delivered before SetText returns; the notification holds this field
    // while it lives when the field is counted (registered).
    CNotificationCenterImpl::GetInstance()->DispatchNotification(
        CNotification::Create(GetTextChangedNotificationName(), this));
    return true;
}

void CTextField::OnLeftButton(bool) {}

bool CTextField::AcceptsChar(int c) const
{
    return InTable(kLetters, c) || InTable(kDigits, c) ||
           ((m_fieldFlags & FieldAcceptsSeparators) && InTable(kSeparators, c));
}

void CTextField::HandleChar(int c)
{
    switch (c)
    {
    case 0:
    case 27:
        return;
    case 8:
        if (!m_text.empty())
            SetText(m_text.substr(0, m_text.size() - 1));
        return;
    case 13:
        SendAction();
        return;
    default:
        // A negative limit means none. With a limit of 3, "ab" takes one more character and "abc"
        // takes none; Backspace works at any length.
        if ((m_maxLength < 0 || m_text.size() < size_t(m_maxLength)) && AcceptsChar(c))
            SetText(m_text + char(c));
        return;
    }
}

void CTextField::Update(float dt)
{
    CGUIControl::Update(dt);
    if (!IsEditable())
        return;
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge)
        return;
    const int c = hge->Input_GetChar();
    hge->Release();
    HandleChar(c);
}

void CTextField::Render()
{
    std::string fontName;
    GetPropertyString("Font name", fontName);
    hgeFont* font = CResourceManager::GetInstance()->GetFont(fontName, true).Get();
    if (!font || !font->IsLoaded())
        return;
    const DWORD colour = font->GetColor();
    // The font comes from the shared resource manager, so its colour is changed only for this draw
    // and put back at the end.
    font->SetColor(ScaleColorAlpha(colour, ComputeControlOpacity(*this)));
    const float x = m_rect.x + m_rect.w / 2;
    // HGETEXT_CENTER centres only horizontally, so half the scaled font height is taken off: y
    // 100, h 40 and a 20-high font at scale 1 give 110.
    const float y = m_rect.y + m_rect.h / 2 - font->GetHeight() * font->GetScale() / 2;
    if (IsEditable())
        font->printf(x, y, HGETEXT_CENTER, "%s|", m_text.c_str());
    else
        font->Render(x, y, HGETEXT_CENTER, m_text.c_str());
    font->SetColor(colour);
}

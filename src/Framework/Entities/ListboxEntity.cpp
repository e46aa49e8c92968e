/*
 * Draws text items as rows inside the entity's hit rectangle and turns mouse presses into a
 * selected row. GetDrawnRowCount, Render and OnLeftButton share one geometry, built from m_rect,
 * m_rowHeight and m_firstRow, so a change to the row layout has to be made in all three. Button
 * events arrive from CGUIEntity::TrackMouse.
 */
#include "Framework/Entities/ListboxEntity.h"

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/AnimEntity.h"
#include "Framework/Entities/ListboxListener.h"
#include "Platform/Hge/Font.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"

namespace ZelvoFramework
{

namespace
{
hgeFont* FindFont(CEngine* engine, const std::string& name)
{
    hgeResourceManager* resources = engine ? engine->GetResources() : nullptr;
    return resources ? resources->GetFont(name.c_str()) : nullptr;
}
} // namespace

CListboxEntity::CListboxEntity(const std::string& name, CListboxListener* listener)
    : m_listener(listener), m_rowHeight(15.0f), m_selected(-1), m_firstRow(0),
      m_highlight(new hgeSprite(0, 0, 0, 1, 1)), m_fontName("Main"), m_highlightColor(0x64646464u)
{
    m_name = name;
    m_highlight->SetColor(m_highlightColor, -1);
    // A font 20 high gives rows of 20 * 0.5 + 15 = 25; without the font the initial 15 stays.
    if (hgeFont* font = FindFont(m_engine, "Main"))
        m_rowHeight = font->GetHeight() * 0.5f + 15.0f;
    else
        CGameLog::GetInstance().Warning("List box \"" + name +
                                        "\": no font \"Main\" in the resource script.");
}

CListboxEntity::~CListboxEntity()
{
    // The box owns its items and the highlight sprite. The listener is not deleted here and has to
    // outlive the last click.
    for (SItem* item : m_items)
        delete item;
    delete m_highlight;
}

void CListboxEntity::SetSize(float w, float h)
{
    SetRect(GetScrX() - w / 2, GetScrY() - h / 2, w, h);
}

void CListboxEntity::AddItem(const std::string& text, int value)
{
    if (text.empty())
        return;
    m_items.push_back(new SItem{value, text});
}

void CListboxEntity::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    delete m_items[index];
    m_items.erase(m_items.begin() + index);
    if (index == m_selected)
        m_selected = -1;
}

int CListboxEntity::FindItem(const std::string& text) const
{
    if (text.empty())
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->text == text)
            return static_cast<int>(i);
    return -1;
}

const CListboxEntity::SItem* CListboxEntity::GetItem(int index) const
{
    // The box keeps ownership: the pointer is good only until that item is removed or the box is
    // destroyed.
    return index >= 0 && index < GetItemCount() ? m_items[index] : nullptr;
}

int CListboxEntity::GetDrawnRowCount() const
{
    // Written as a negated comparison so that a NaN height is refused along with zero and negative
    // ones, before the division.
    if (!(m_rowHeight > 0.0f) || m_firstRow < 0)
        return 0;
    const float rows = (m_rect.y2 - m_rect.y1) / m_rowHeight;
    int count = 0;
    // The comparison is strict, so a row that would end exactly on the bottom edge is left out.
    // Height 100 with rows of 25 gives 4 and draws 3 rows; height 110 gives 4.4 and draws 4.
    for (int i = m_firstRow; i < GetItemCount() && rows > static_cast<float>(i - m_firstRow + 1); ++i)
        ++count;
    return count;
}

void CListboxEntity::Render()
{
    if (m_items.empty())
        return;
    const float w = m_rect.x2 - m_rect.x1;
    const float h = m_rect.y2 - m_rect.y1;
    const float x = GetScrX();
    const float top = GetScrY() - h / 2;
    const float opacity = GetScrOpacity();

    hgeFont* font = FindFont(m_engine, m_fontName);
    if (font)
        font->SetColor(ScaleAlpha(0xFFFFFFFFu, opacity));
    const int drawn = GetDrawnRowCount();
    for (int k = 0; k < drawn; ++k)
    {
        const int i = m_firstRow + k;
        if (i == m_selected)
        {
            // Scaled from the stored colour on each draw, so the fading never accumulates in the
            // sprite.
            m_highlight->SetColor(ScaleAlpha(m_highlightColor, opacity), -1);
            m_highlight->RenderStretch(x - w / 2, top + k * m_rowHeight, x + w / 2,
                                       top + (k + 1) * m_rowHeight);
        }
        // Player names: drawn as text, never as a format.
        if (font)
            font->Render(x, top - 7 + k * m_rowHeight + 3, HGETEXT_CENTER, m_items[i]->text.c_str());
    }
    // The font belongs to the resource manager and may be used by others, so the faded colour must
    // not stay on it.
    if (font)
        font->SetColor(0xFFFFFFFFu);
}

void CListboxEntity::OnLeftButton(bool down)
{
    const float mouseY = m_engine ? m_engine->m_mouseY : 0.0f;
    // With the top edge at 150, the mouse at 210, rows of 25 and first row 2, r is 60 / 25 + 2 =
    // 4.4, so item 4. The range is checked before the cast, which would otherwise turn -0.5 into
    // row 0.
    const float r = (mouseY - m_rect.y1) / m_rowHeight + static_cast<float>(m_firstRow);
    if (r >= 0.0f && r < static_cast<float>(m_items.size()))
        m_selected = static_cast<int>(r);
    // The release also updates the selection, but only the press is announced, after m_selected is
    // set. A press below the last item keeps the old selection and is still announced.
    if (down && m_listener)
        m_listener->OnListboxClick(m_name, "11111");
}

} // namespace ZelvoFramework

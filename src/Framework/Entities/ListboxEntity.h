#pragma once
// A list box: rows of text in a hit area centred on the entity, one of them
// selected and drawn over a translucent bar. A press anywhere on the box
// tells the listener; the chosen row is read from the selection.
#include <string>
#include <vector>

#include "Framework/Entities/GUIEntity.h"
#include "Platform/Engine/HGE.h"

class hgeSprite;

namespace ZelvoFramework
{

class CListboxListener;

class CListboxEntity : public CGUIEntity
{
  public:
    struct SItem
    {
        int value;
        std::string text;
    };

    // The row height comes from the resource-script font "Main", once.
    CListboxEntity(const std::string& name, CListboxListener* listener);
    ~CListboxEntity() override;

    void Render() override;
    void OnLeftButton(bool down) override;

    // A w x h hit area centred on the screen position.
    void SetSize(float w, float h);
    // An empty text is ignored.
    void AddItem(const std::string& text, int value);
    // Out of range does nothing; removing the selected row clears the selection.
    void RemoveItem(int index);
    // -1 when no item has that text, or for "".
    int FindItem(const std::string& text) const;
    void SetFontName(const std::string& name) { m_fontName = name; }
    void SetHighlightColor(DWORD color) { m_highlightColor = color; }

    // -1 for none. Not kept in range by RemoveItem: readers check it.
    int GetSelected() const { return m_selected; }
    void SetSelected(int row) { m_selected = row; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The row's item, or null out of range.
    const SItem* GetItem(int index) const;
    float GetRowHeight() const { return m_rowHeight; }
    // How many rows Render draws: those that end above the bottom edge.
    int GetDrawnRowCount() const;

  protected:
    CListboxListener* m_listener;
    std::vector<SItem*> m_items;
    float m_rowHeight;
    int m_selected;
    int m_firstRow;
    hgeSprite* m_highlight;
    std::string m_fontName;
    DWORD m_highlightColor;
};

} // namespace ZelvoFramework

#pragma once
// What one cursor looks like: an animated image drawn by the application and
// the system cursor the window shows instead when the system cursor is visible.
#include <string>

#include "Framework/Core/RefCounter.h"
#include "Platform/Os/WinTypes.h"

class hgeAnimation;

// How the cursor is shown; scripts pass the numbers.
enum ECursorDisplayMode
{
    CursorHidden = 0,
    CursorImage = 1,
    CursorSystem = 2,
    CursorCustomSystem = 3,
    CursorSystemWithImage = 4,
};

class CCursor : public CRefCounter
{
  public:
    CCursor();
    ~CCursor() override;

    hgeAnimation* GetAnimation() const { return m_animation; }
    void SetAnimation(hgeAnimation* animation) { m_animation = animation; }
    HCURSOR GetSystemCursor() const { return m_systemCursor; }
    void SetSystemCursor(HCURSOR cursor) { m_systemCursor = cursor; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool GetShowBesideSystemCursor() const { return (m_cursorFlags & 1) != 0; }
    void SetShowBesideSystemCursor(bool show)
    {
        m_cursorFlags = show ? (m_cursorFlags | 1u) : (m_cursorFlags & ~1u);
    }

    unsigned m_cursorFlags;
    hgeAnimation* m_animation; // owned by the resource script
    HCURSOR m_systemCursor;    // never freed here
    std::string m_name;
};

void DrawCursor(ECursorDisplayMode mode, CCursor* cursor, float x, float y);

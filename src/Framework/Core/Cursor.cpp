/*
 * Draws the cursor image at the pointer or beside it, depending on the mode.
 */
#include "Framework/Core/Cursor.h"

#include "Platform/Hge/Animation.h"
#include "Platform/Os/Cursors.h"

CCursor::CCursor()
    : m_cursorFlags(0), m_animation(nullptr),
      m_systemCursor(platform::os::LoadSystemCursor(platform::os::IDC_ARROW))
{
}

CCursor::~CCursor() {}

void DrawCursor(ECursorDisplayMode mode, CCursor* cursor, float x, float y)
{
    if (!cursor || !cursor->m_animation)
        return;
    // Other modes draw nothing. Beside a pointer at (100, 100) the image goes to (120, 115).
    if (mode == CursorImage)
        cursor->m_animation->Render(x, y);
    else if (mode == CursorSystemWithImage && cursor->GetShowBesideSystemCursor())
        cursor->m_animation->RenderEx(x + 20, y + 15, 0, 0.7f, 0.7f);
}

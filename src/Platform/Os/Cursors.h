#pragma once
// Window cursors and the window icon. Handles are cached per id and live for
// the whole run (never freed, as the game never frees them either).
#include <cstdint>
#include <vector>

#include "Platform/Types/WinTypes.h"

struct SDL_Window;
struct SDL_Cursor;

namespace platform
{
namespace os
{
// System cursor ids.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_HAND = 32649;

// The executable's own cursor and icon images.
enum EResourceId
{
    IDI_GAME_ICON = 101,
    IDC_CURSOR_DOWN = 102,
    IDC_CURSOR_LEFT = 104,
    IDC_CURSOR_DOWNLEFT = 105,
    IDC_CURSOR_UPLEFT = 106,
    IDC_CURSOR_GLASS = 107,
    IDC_CURSOR_RIGHT = 108,
    IDC_CURSOR_DOWNRIGHT = 109,
    IDC_CURSOR_UPRIGHT = 110,
    IDC_CURSOR_UP = 111
};

// IDC_ARROW / IDC_HAND (any other id gives the arrow). Never null: where SDL
// cannot make the cursor (no video yet, no display) the handle shows the
// default cursor; the SDL cursor is made on a later ApplyCursor once video runs.
HCURSOR LoadSystemCursor(int id);
// The embedded cursor images (102, 104-111). Null for unknown ids; otherwise
// never null, as above.
HCURSOR LoadCursorResource(int id);
// SDL_SetCursor + SDL_ShowCursor(1); null hides the cursor.
void ApplyCursor(HCURSOR cursor);
void HideCursor();
// 101: the game icon. 0: the default icon (nothing done, true). False for
// unknown ids or a null window.
bool SetWindowIcon(SDL_Window* window, int id);

// Frees the SDL cursors; handles stay valid and are made again on the next
// ApplyCursor once video runs. The engine calls it before SDL video shuts down,
// since SDL frees every cursor then.
void ReleaseCursors();

// The image behind a cursor or icon id: 32-bit ARGB, row-major, width*height.
struct SCursorImage
{
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> argb;
};
// False for ids without an embedded image.
bool GetEmbeddedImage(int id, SCursorImage& out);
// The SDL cursor behind a handle (null: default cursor or hidden); for the engine and tests.
SDL_Cursor* GetSdlCursor(HCURSOR cursor);
} // namespace os
} // namespace platform

#pragma once
// The primary desktop's size, as the game reads it before and after the window exists,
// and the one window operation the game asks of the desktop.
#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace os
{
// The override when set, else SDL_GetDesktopDisplayMode(0) (video is
// initialised on demand). False, with width and height untouched, when
// neither gives a size.
bool GetDesktopSize(int& width, int& height);
// Tests and headless runs (the dummy drivers report 1024x768); (0,0) clears.
void SetDesktopSizeOverride(int width, int height);
// Minimises the game window (HWND is the SDL window); null does nothing.
void MinimizeWindow(HWND window);
} // namespace os
} // namespace platform

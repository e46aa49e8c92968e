#pragma once
// The primary desktop's size, as the game reads it before and after the window exists,
// and the one window operation the game asks of the desktop.
#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace os
{
// The installed OS services' size (Platform/Types/OsServices.h), else the real one.
// False, with width and height untouched, when there is no size.
bool GetDesktopSize(int& width, int& height);
// SDL_GetDesktopDisplayMode(0), video initialised on demand (the dummy drivers
// report 1024x768).
bool NativeDesktopSize(int& width, int& height);
// Minimises the game window (HWND is the SDL window); null does nothing.
void MinimizeWindow(HWND window);
} // namespace os
} // namespace platform

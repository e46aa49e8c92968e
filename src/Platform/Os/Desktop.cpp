#include "Platform/Os/Desktop.h"
#include "Platform/Log/Log.h"
#include "Platform/Types/OsServices.h"

#include <SDL.h>

#include <cstdio>

namespace platform
{
namespace os
{
bool GetDesktopSize(int& width, int& height)
{
    if (COsServices* services = InstalledOsServices())
        return services->DesktopSize(width, height);
    return NativeDesktopSize(width, height);
}

bool NativeDesktopSize(int& width, int& height)
{
    // The game asks before the engine has started SDL video; initialising the
    // subsystem here is reference-counted, so the engine's own init stays valid.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        platform::logging::Printf("Desktop size: SDL video unavailable: %s", SDL_GetError());
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
    {
        platform::logging::Printf("Desktop size: no display mode: %s", SDL_GetError());
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}
} // namespace os
} // namespace platform

namespace platform
{
namespace os
{
void MinimizeWindow(HWND window)
{
    if (window)
        SDL_MinimizeWindow(reinterpret_cast<SDL_Window*>(window));
}
} // namespace os
} // namespace platform

/*
 * Shows a blocking message, giving installed OS services the first claim on it and SDL the rest.
 * Services receive the CP1252 texts unconverted, while the native path converts both to UTF-8
 * before SDL or stderr sees them.
 */
#include "Platform/Os/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "Platform/Os/Encoding.h"
#include "Platform/Types/OsServices.h"

namespace platform
{
namespace os
{
namespace
{
// MB_ICON_NONE and values outside the enum give 0, so SDL gets no kind flag at all.
Uint32 SdlFlags(EMessageBoxIcon icon)
{
    switch (icon)
    {
    case MB_ICON_WARNING:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICON_ERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICON_INFO:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}
} // namespace

int ShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                   EMessageBoxIcon icon)
{
    if (COsServices* services = InstalledOsServices())
        return services->ShowMessageBox(owner, captionCp1252, textCp1252, static_cast<int>(icon));
    return NativeShowMessageBox(owner, captionCp1252, textCp1252, icon);
}

int NativeShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                         EMessageBoxIcon icon)
{
    const std::string caption = Cp1252ToUtf8(captionCp1252);
    const std::string text = Cp1252ToUtf8(textCp1252);
    // SDL returns 0 for success, which becomes the 1 (OK) callers expect. The converted strings
    // are named locals because their c_str() pointers must last through this call and the stderr
    // fallback.
    if (SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(),
                                 reinterpret_cast<SDL_Window*>(owner)) == 0)
        return 1;
    // No box can show (headless, no display): the player's terminal still gets it.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return 0;
}
} // namespace os
} // namespace platform

/*
 * Shows a blocking box through SDL after turning the CP1252 texts into UTF-8, or hands the texts
 * unconverted to a sink when one is set. The sink is shared between threads behind a mutex. When
 * SDL cannot show the box, the converted texts go to stderr and the caller gets 0.
 */
#include "Platform/Os/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

#include "Platform/Os/Encoding.h"

namespace platform
{
namespace os
{
namespace
{
std::mutex g_sinkMutex;
std::function<void(const SMessageBoxRecord&)> g_sink;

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

void SetMessageBoxSink(std::function<void(const SMessageBoxRecord&)> sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

int ShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                   EMessageBoxIcon icon)
{
    std::function<void(const SMessageBoxRecord&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        // Copied so that the call below runs outside the lock: a sink that itself called
        // SetMessageBoxSink or ShowMessageBox would otherwise block on this non-recursive mutex.
        sink = g_sink;
    }
    if (sink)
    {
        sink(SMessageBoxRecord{captionCp1252, textCp1252, owner, static_cast<int>(icon)});
        return 1;
    }

    const std::string caption = Cp1252ToUtf8(captionCp1252);
    const std::string text = Cp1252ToUtf8(textCp1252);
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

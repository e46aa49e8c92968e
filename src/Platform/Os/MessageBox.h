#pragma once
// Blocking message boxes over SDL. Works before SDL_Init; where no box can show
// (headless, no display) the text goes to stderr as "caption: text".
#include <functional>
#include <string>

#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace os
{
enum EMessageBoxIcon
{
    MB_ICON_NONE,
    MB_ICON_WARNING,
    MB_ICON_ERROR,
    MB_ICON_INFO
};

// owner: the game window (reinterpret_cast<HWND>(SDL_Window*)) or null.
// Returns 1 (OK) when the box was shown (or recorded by the installed OS services,
// Platform/Types/OsServices.h), 0 when it could not show and went to stderr instead.
int ShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                   EMessageBoxIcon icon);
// The real box, whatever is installed.
int NativeShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                         EMessageBoxIcon icon);

struct SMessageBoxRecord
{
    std::string caption; // as passed (CP1252)
    std::string text;    // as passed (CP1252)
    HWND owner;
    int icon; // EMessageBoxIcon
};
} // namespace os
} // namespace platform

#pragma once
#include <string>

namespace platform
{
namespace os
{
struct SWallpaperResult
{
    std::string copyPath;          // where the picture was copied
    bool appliedToDesktop = false; // no standard way exists on this desktop: always false
};

// Copies the file (path resolved without regard to case) into `folder`, a folder
// of the game's own (created), and records the copy's path as "Wallpaper" under
// "Control Panel\Desktop". The player's own folders are never written: a user's
// picture of the same name stays as it is. A missing file does nothing and gives
// false.
bool ApplyWallpaper(const std::string& sourceFile, const std::string& folder,
                    SWallpaperResult* result = nullptr);
} // namespace os
} // namespace platform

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

// Copies the file (path resolved without regard to case) into PicturesFolder()
// (created) and records the copy's path as "Wallpaper" under
// "Control Panel\Desktop". A missing file does nothing and gives false.
bool ApplyWallpaper(const std::string& sourceFile, SWallpaperResult* result = nullptr);
} // namespace os
} // namespace platform

#include "Platform/Os/Wallpaper.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Platform/Files/FileSystem.h"
#include "Platform/Os/Registry.h"
#include "Platform/Os/UserFolders.h"

namespace platform
{
namespace os
{
namespace
{
bool SameFile(const std::string& a, const std::string& b)
{
    char* ra = ::realpath(a.c_str(), nullptr);
    char* rb = ::realpath(b.c_str(), nullptr);
    const bool same = ra != nullptr && rb != nullptr && std::string(ra) == rb;
    std::free(ra);
    std::free(rb);
    return same;
}
} // namespace

bool ApplyWallpaper(const std::string& sourceFile, const std::string& folder, SWallpaperResult* result)
{
    const std::string source = files::ResolvePath(sourceFile);
    if (source.empty() || !files::FileExists(source))
        return false; // the game ships no picture for this screen: nothing to do

    std::string pictures = folder;
    while (pictures.size() > 1 && pictures.back() == '/')
        pictures.pop_back();
    if (pictures.empty() || !CreateFolderTree(pictures))
    {
        std::fprintf(stderr, "Wallpaper: no folder for %s\n", sourceFile.c_str());
        return false;
    }
    const size_t slash = source.rfind('/');
    const std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    std::string target = pictures;
    if (target.back() != '/')
        target += '/';
    target += name;
    // Copying a picture onto itself would truncate it.
    if (!SameFile(source, target) && !files::CopyFile(source, target))
    {
        std::fprintf(stderr, "Wallpaper: cannot copy %s to %s\n", source.c_str(), target.c_str());
        return false;
    }

    CRegistryKey key("Control Panel\\Desktop");
    if (!key.SetString("Wallpaper", target))
        std::fprintf(stderr, "Wallpaper: copied to %s but not recorded\n", target.c_str());
    // Desktops share no standard way to set a wallpaper: the picture waits in
    // the game's folder for the player.
    std::fprintf(stderr, "Wallpaper: copied to %s (not applied to the desktop)\n", target.c_str());
    if (result != nullptr)
    {
        result->copyPath = target;
        result->appliedToDesktop = false;
    }
    return true;
}
} // namespace os
} // namespace platform

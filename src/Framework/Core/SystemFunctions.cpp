/*
 * Turns names given by scripts into full paths and passes them to the platform layer for
 * wallpaper, screen saver and file copies. The three script functions first check names with
 * IsContainedRelativePath and return silently on refusal. Paths are then built on the program's
 * folder, with backslashes changed to slashes.
 */
#include "Framework/Core/SystemFunctions.h"

#include "Framework/Core/Engine.h"
#include "Framework/Core/Utils.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Os/Desktop.h"
#include "Platform/Os/ScreenSaver.h"
#include "Platform/Os/Wallpaper.h"

namespace
{
std::string WithSlashes(std::string path)
{
    for (char& ch : path)
        if (ch == '\\')
            ch = '/';
    return path;
}
} // namespace

std::string GetExeDirectory()
{
    return platform::files::ProgramFolder();
}

void MakeAbsolutePath(std::string& path)
{
    if (path.empty() || path[0] != '/')
        path = GetExeDirectory() + path;
    path = WithSlashes(path);
}

// Picks by aspect ratio first, then by width. 1600x1200 is 4:3 (4800 on both sides) and gets the
// 1280x960 file; 1920x1080 gives 5760 against 4320 and falls to 1280x800.
std::string WallpaperSuffix(int width, int height)
{
    // 64-bit products: a bogus size from the display layer must not overflow.
    if (static_cast<long long>(width) * 3 == static_cast<long long>(height) * 4)
    {
        if (width == 1024)
            return "-1024x768.bmp";
        return width < 1024 ? "-800x600.bmp" : "-1280x960.bmp";
    }
    return "-1280x800.bmp";
}

bool IsContainedRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\')
        return false;
    for (const std::string& step : ExplodeString("/\\", path))
    {
        // Compares whole steps, so a name such as "..a" passes while "a/../b" is refused.
        if (step == "." || step == "..")
            return false;
        for (char ch : step)
            if (static_cast<unsigned char>(ch) < 0x20)
                return false;
    }
    // A trailing separator would name a folder, not a file.
    return path.back() != '/' && path.back() != '\\';
}

void SetSystemWallpaper(const std::string& baseName)
{
    if (!IsContainedRelativePath(baseName))
        return;
    int width = 0;
    int height = 0;
    platform::os::GetDesktopSize(width, height);
    // The copy goes into the game's own save folder, never among the player's
    // pictures, where a file of the same name would be overwritten.
    const std::string saveFolder = g_engine ? g_engine->GetSaveFolder() : std::string();
    if (saveFolder.empty())
        return;
    std::string folder = WithSlashes(saveFolder);
    if (folder.back() != '/')
        folder += '/';
    // On a 1024x768 desktop, "art/wall" becomes "art/wall-1024x768.bmp" under the program's
    // folder.
    platform::os::ApplyWallpaper(WithSlashes(GetExeDirectory() + baseName + WallpaperSuffix(width, height)),
                                 folder + "Wallpaper");
}

void SetSystemScreenSaver(const std::string& file)
{
    if (!IsContainedRelativePath(file))
        return;
    const std::string path = WithSlashes(GetExeDirectory() + file);
    if (!platform::files::FileExists(path))
        return;
    platform::os::InstallScreenSaver(path);
}

void SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& target)
{
    if (!IsContainedRelativePath(source) || !IsContainedRelativePath(target))
        return;
    const std::string documents = platform::files::DocumentsFolder();
    if (documents.empty())
        return;
    platform::files::CopyFile(WithSlashes(GetExeDirectory() + source), WithSlashes(documents + "/" + target));
}

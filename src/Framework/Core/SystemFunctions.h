#pragma once
// The desktop functions the scripts call, and the program-folder paths they use.
#include <string>

// The program's folder, ending with its separator.
std::string GetExeDirectory();

// A relative path gets the program's folder in front; backslashes become "/".
// An empty path becomes the program's folder.
void MakeAbsolutePath(std::string& path);

// The file ending chosen for a wallpaper on a desktop of this size.
std::string WallpaperSuffix(int width, int height);

// Script globals. They report nothing: a missing file or a refused name leaves
// the desktop and the documents folder as they were.
void SetSystemWallpaper(const std::string& baseName);
void SetSystemScreenSaver(const std::string& file);
// Copies a file of the program folder into the user's documents folder,
// replacing a file of the same name. Names that are absolute or step out with
// ".." are refused on both sides.
void SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& target);

// True for a non-empty relative path without "." or ".." steps (either separator).
bool IsContainedRelativePath(const std::string& path);

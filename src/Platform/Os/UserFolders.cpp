/*
 * Creates folders level by level, parents first, and builds a path below the data home for the
 * program's own files. Both public functions stop at the first level that cannot be ensured;
 * levels already made stay on disk.
 */
#include "Platform/Os/UserFolders.h"

#include <sys/stat.h>

#include <cstdio>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Log/Log.h"

namespace platform
{
namespace os
{
namespace
{
// Exact names only: a folder that differs in case is not the one asked for.
bool ExactFolderExists(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EnsureFolder(const std::string& path)
{
    // Success from CreateFolder alone is not enough: the folder must then be found under this
    // exact spelling.
    return ExactFolderExists(path) || (files::CreateFolder(path) && ExactFolderExists(path));
}
} // namespace

bool CreateFolderTree(const std::string& path)
{
    if (path.empty())
        return false;
    // The search below starts at index 1 so that a leading "/" gives no empty prefix: "/a/b"
    // ensures "/a", then "/a/b".
    const std::string normal = files::NormalizePath(path);
    // Every prefix ending before a separator, then the whole path.
    for (size_t pos = normal.find('/', 1); pos != std::string::npos; pos = normal.find('/', pos + 1))
    {
        if (!EnsureFolder(normal.substr(0, pos)))
            return false;
    }
    return EnsureFolder(normal);
}

std::string GetAppDataFolderCreated(const std::string& subPath)
{
    std::string folder = files::DataHome();
    if (folder.empty())
        return std::string();
    if (!CreateFolderTree(folder))
    {
        platform::logging::Printf("App data folder: cannot create %s", folder.c_str());
        return std::string();
    }
    size_t start = 0;
    // "a/b" has size 3: start goes 0, 2, 4 and the loop ends. With an empty subPath the single
    // empty level is skipped and the result is the data home plus "/".
    while (start <= subPath.size())
    {
        size_t end = subPath.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = subPath.size();
        const std::string level = subPath.substr(start, end - start);
        start = end + 1;
        if (level.empty() || level == ".")
            continue;
        if (level == "..")
        {
            // The folder must stay inside the data home.
            platform::logging::Printf("App data folder: \"..\" refused in %s", subPath.c_str());
            return std::string();
        }
        folder += "/" + level;
        if (!EnsureFolder(folder))
        {
            platform::logging::Printf("App data folder: cannot create %s", folder.c_str());
            return std::string();
        }
    }
    return folder + "/";
}
} // namespace os
} // namespace platform

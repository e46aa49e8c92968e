#pragma once
#include <string>

namespace platform
{
namespace os
{
// DataHome() plus each level of subPath (split on '\' and '/', empty levels
// skipped), every level created; joined with "/" and ending in "/".
// "" when DataHome() is "" or a level cannot be created.
std::string GetAppDataFolderCreated(const std::string& subPath);
// Creates path and every missing parent (mkdir -p); an existing folder is no error.
bool CreateFolderTree(const std::string& path);
} // namespace os
} // namespace platform

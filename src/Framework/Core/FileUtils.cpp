/*
 * Cuts paths apart by text search alone, without touching the disk; only FileExists asks the file
 * layer, and StringToInt parses through a string stream.
 */
#include "Framework/Core/FileUtils.h"

#include <sstream>

#include "Platform/Files/FileSystem.h"

namespace
{
const char kSeparators[] = "/\\";

size_t LastSeparator(const std::string& path)
{
    return path.find_last_of(kSeparators);
}
} // namespace

std::string GetFileExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    // A dot before the last separator belongs to a folder name: "a.b/c" gives "", while
    // "a/c.tar.gz" gives "gz".
    const size_t separator = LastSeparator(path);
    if (separator != std::string::npos && separator > dot)
        return std::string();
    return path.substr(dot + 1);
}

std::string GetFileBaseName(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = path.rfind('.');
    // A dot inside the folder part does not end the file name.
    if (dot == std::string::npos || dot < start)
        return path.substr(start);
    // For "a/b.c.png" start is 2 and dot is 5, so the result is "b.c".
    return path.substr(start, dot - start);
}

std::string GetFileDirectory(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    // A file directly under the root, such as "/a", gives "" just as a bare name does.
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

bool FileExists(const std::string& path)
{
    return !path.empty() && platform::files::FileExists(path);
}

int StringToInt(const std::string& text)
{
    std::istringstream in(text);
    int value = 0;
    in >> value; // no number leaves 0; out of range gives the nearest limit
    return value;
}

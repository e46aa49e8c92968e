#pragma once
// Path handling for data written with either separator and any letter case.
// Reads resolve names against the real entries (case-insensitively, cached);
// writes go exactly where asked.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform
{
namespace files
{
// '\' -> '/', duplicate separators collapsed.
std::string NormalizePath(const std::string& path);
// A leading '/'.
bool IsAbsolutePath(const std::string& path);
// Native path of an existing file or folder: the exact path if it exists, else a
// component-wise ASCII-case-insensitive match (exact-case entry wins, else the
// first match in byte order). Relative paths start at the current directory.
// "" when nothing matches.
std::string ResolvePath(const std::string& path);
// Separators normalised, no case folding (for writing).
std::string WritePath(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// mkdir; an existing folder is no error; parents are not created.
bool CreateFolder(const std::string& path);
// Byte copy: source resolved, destination exact. The copy is made under a
// temporary name in the destination's folder and renamed over it, so on failure
// an existing destination is left as it was.
bool CopyFile(const std::string& from, const std::string& to);
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& out);
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
// "r..." resolves; "w..."/"a..." go to the exact path. 't' in the mode selects
// text mode: LF -> CR LF on write, CR LF -> LF on read.
FILE* OpenFile(const std::string& path, const char* mode);
// Drops the cached directory listings; the layer's own writes call it.
void InvalidateCache();
// Folder of the running executable, ending in "/" (or the override).
std::string ProgramFolder();
// For tests; "" clears.
void SetProgramFolderOverride(const std::string& folder);
// Makes the program folder the working directory, so relative data paths
// mean the same however the game was launched. False when it cannot.
bool ChangeToProgramFolder();
} // namespace files
} // namespace platform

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
// Only regular files are read: a folder, a FIFO or a device counts as missing
// (a FIFO would block the reader until someone writes to it).
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& out);
// The same without case resolution: for the files the program writes itself.
bool ReadWholeFileExact(const std::string& path, std::vector<unsigned char>& out);
// Opens a native path for reading ("rb"; "r+b" when update is set) only when it
// is a regular file; null with errno set otherwise. Never blocks on a FIFO.
FILE* OpenRegularFile(const std::string& native, bool update = false);
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
// "r..." resolves; "w..."/"a..." go to the exact path. 't' in the mode selects
// text mode: LF -> CR LF on write, CR LF -> LF on read.
FILE* OpenFile(const std::string& path, const char* mode);

// Replacing a file in one step. WriteTemporary puts data into a new file with a
// unique name beside target (target + ".tmp-" + six characters), flushed to the
// disk; it answers that name, or "" (nothing left behind) when the write fails.
// CommitTemporary renames it over target (exact path); on failure the temporary
// is removed. ReplaceFile does both.
std::string WriteTemporary(const std::string& target, const void* data, size_t size);
bool CommitTemporary(const std::string& temporary, const std::string& target);
bool ReplaceFile(const std::string& target, const void* data, size_t size);
// Removes the temporaries that an interrupted replacement left in folder (exact
// path): regular files whose names end in ".tmp" or ".tmp-" and six
// characters. Answers how many went.
int RemoveLeftoverTemporaries(const std::string& folder);
// Renames an existing file (exact path) to path + "." + tag + "-YYYYMMDD-HHMMSS"
// (local time), adding "-2", "-3" ... when that name is taken; never replaces
// a file. Answers the new name, or "" when nothing was moved.
std::string MoveAside(const std::string& path, const std::string& tag);
// Whether anything (file, folder, FIFO ...) is at exactly this path.
bool EntryExists(const std::string& path);
// Deletes a file at exactly this path; a missing file is no error.
bool RemoveFile(const std::string& path);
// Drops the cached directory listings; the layer's own writes call it.
void InvalidateCache();
// The program folder, ending in "/": the installed OS services' one
// (Platform/Types/OsServices.h), else the running executable's.
std::string ProgramFolder();
// Folder of the running executable, ending in "/", whatever is installed.
std::string ExecutableFolder();
// Makes the program folder the working directory, so relative data paths
// mean the same however the game was launched. False when it cannot.
bool ChangeToProgramFolder();
} // namespace files
} // namespace platform

#pragma once
// Path and number helpers of the texture loader, used by several parts of the
// game. '/' and '\' both count as path separators.
#include <string>

// The text after the last '.', or "" when there is none or a separator follows it.
std::string GetFileExtension(const std::string& path);
// The file name without its extension (the whole file name when it has no '.',
// the whole path when it has neither a separator nor a '.').
std::string GetFileBaseName(const std::string& path);
// The text before the last separator, or "".
std::string GetFileDirectory(const std::string& path);
// An existing file that is not a folder (through the file layer: either
// separator, any letter case).
bool FileExists(const std::string& path);
// The decimal integer at the start of the text, read as a stream extraction
// would (leading blanks skipped, an optional sign); 0 when there is none, the
// nearest limit when it does not fit.
int StringToInt(const std::string& text);

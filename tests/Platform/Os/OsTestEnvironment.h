#pragma once
// Every test process gets its own home: XDG_DATA_HOME, XDG_CONFIG_HOME and
// HOME point into a fresh temporary folder, removed at exit.
#include <string>

namespace ostest
{
// The process's temporary root (holds home/, data/, config/).
const std::string& TempRoot();
// Clears the per-user folders between tests (registry store, pictures, ...).
void ResetUserFolders();
bool WriteText(const std::string& path, const std::string& text); // parent folders made
std::string ReadText(const std::string& path);
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
} // namespace ostest

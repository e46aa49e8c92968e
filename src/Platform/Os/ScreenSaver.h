#pragma once
#include <string>

namespace platform
{
namespace os
{
// The file's real path (resolved without regard to case) written as
// "SCRNSAVE.EXE" under "Control Panel\Desktop". Nothing is started or applied.
// A missing file does nothing and gives false.
bool InstallScreenSaver(const std::string& file);
} // namespace os
} // namespace platform

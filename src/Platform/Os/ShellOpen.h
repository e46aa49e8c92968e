#pragma once
// Opening web pages in the user's browser. Only "http://" and "https://" URLs
// are passed on, to xdg-open as one argument (never through a shell); anything
// else is logged (Platform/Log) and ignored.
#include <functional>
#include <string>
#include <vector>

namespace platform
{
namespace os
{
// True when the URL was accepted and xdg-open started (or recorded).
bool OpenUrl(const std::string& url);
// Whether OpenUrl would accept the URL.
bool IsOpenableUrl(const std::string& url);
// Tests: accepted calls record their argument vector instead of spawning; null clears.
void SetShellOpenRecorder(std::function<void(const std::vector<std::string>& argv)> recorder);
} // namespace os
} // namespace platform

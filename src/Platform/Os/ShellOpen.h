#pragma once
// Opening web pages in the user's browser. Only "http://" and "https://" URLs
// are passed on, to xdg-open as one argument (never through a shell); anything
// else is logged (Platform/Log) and ignored.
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
// Starts argv[0] (looked up in PATH) without a shell, its standard input /dev/null,
// reaped in the background; what OpenUrl does for an accepted link when no OS
// services are installed (Platform/Types/OsServices.h).
bool SpawnDetached(const std::vector<std::string>& argv);
} // namespace os
} // namespace platform

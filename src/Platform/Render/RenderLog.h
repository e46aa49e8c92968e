#pragma once
// Where the render module reports bad input: the platform log
// (Platform/Log), "render: " before each line while it goes to stderr.

namespace platform
{
namespace render
{
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2))); // "Warning: " + text
} // namespace render
} // namespace platform

#pragma once
// Where the render module reports bad input. Stderr until the engine routes it
// into its own log.
#include <functional>
#include <string>

namespace platform
{
namespace render
{
void SetLogSink(std::function<void(const std::string&)> sink); // empty: back to stderr
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2))); // "Warning: " + text
} // namespace render
} // namespace platform

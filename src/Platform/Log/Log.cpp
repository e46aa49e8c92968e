/*
 * Sends each log line to the current sink, or to stderr when none is set. One mutex guards the
 * sink itself, not the calls to it, so a sink may run on several threads at once and may still be
 * running after SetSink has replaced it.
 */
#include "Platform/Log/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform
{
namespace logging
{
namespace
{
// A function-local static is built on first use, so logging works even from other files' static
// initialisers.
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}
Sink& CurrentSink()
{
    static Sink sink;
    return sink;
}
} // namespace

Sink SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    std::swap(CurrentSink(), sink);
    return sink;
}

void ToStderr(const char* source, const std::string& line)
{
    if (source && *source)
        std::fprintf(stderr, "%s: %s\n", source, line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Write(const std::string& line, const char* source)
{
    // Called outside the lock: a sink may take locks of its own.
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink)
        sink(source, line);
    else
        ToStderr(source, line);
}

void Printf(const char* format, ...)
{
    // Any length: the lines carry paths.
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    // The first pass only measures. It uses up args, so the second pass needs its own copy.
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(&line[0], line.size() + 1, format, again);
    va_end(again);
    Write(line);
}

void Console(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}
} // namespace logging
} // namespace platform

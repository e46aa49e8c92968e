#include "Platform/Render/RenderLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform
{
namespace render
{
namespace
{
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::function<void(const std::string&)>& Sink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}
} // namespace

void SetLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

namespace
{
void Emit(const char* buffer)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = Sink();
    }
    if (sink)
        sink(buffer);
    else
        fprintf(stderr, "render: %s\n", buffer);
}
} // namespace

void LogError(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Emit(buffer);
}

void LogWarning(const char* format, ...)
{
    char buffer[1024] = "Warning: ";
    const size_t prefix = std::strlen(buffer);
    va_list args;
    va_start(args, format);
    vsnprintf(buffer + prefix, sizeof buffer - prefix, format, args);
    va_end(args);
    Emit(buffer);
}
} // namespace render
} // namespace platform

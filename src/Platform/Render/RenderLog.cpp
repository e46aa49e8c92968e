/*
 * Formats printf-style messages in a stack buffer and passes each finished line to the log under
 * the "render" tag.
 */
#include "Platform/Render/RenderLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Platform/Log/Log.h"

namespace platform
{
namespace render
{
namespace
{
void Emit(const char* buffer)
{
    logging::Write(buffer, "render");
}
} // namespace
void LogError(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters and still terminated.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Emit(buffer);
}

void LogWarning(const char* format, ...)
{
    char buffer[1024] = "Warning: ";
    // The nine-character prefix leaves 1015 bytes for the text and its terminator.
    const size_t prefix = std::strlen(buffer);
    va_list args;
    va_start(args, format);
    vsnprintf(buffer + prefix, sizeof buffer - prefix, format, args);
    va_end(args);
    Emit(buffer);
}
} // namespace render
} // namespace platform

/*
 * Keeps one text file open and writes whole lines to it under the engine mutex, so lines from
 * different threads don't mix. Write formats its arguments and hands the text to WriteLine, which
 * drops it while no file is open. The mutex is recursive, which lets SetFile call Close while
 * holding it.
 */
#include "Platform/Engine/EngineLog.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Log/Log.h"

namespace platform
{
namespace engine
{
CEngineLog::~CEngineLog()
{
    Close();
}

bool CEngineLog::SetFile(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    Close();
    if (path.empty())
        return true;
    m_path = files::WritePath(path);
    // Mode "w" empties an existing file, even when the same path is set again.
    m_file = std::fopen(m_path.c_str(), "w");
    if (!m_file)
    {
        platform::logging::Printf("engine: cannot create the log file %s: %s", m_path.c_str(),
                                  std::strerror(errno));
        return false;
    }
    files::InvalidateCache();
    return true;
}

std::string CEngineLog::File() const
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return m_path;
}

bool CEngineLog::IsOpen() const
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return m_file != nullptr;
}

void CEngineLog::Write(const char* format, va_list args)
{
    if (!format)
        return;
    char small[1024];
    va_list copy;
    // vsnprintf uses up its va_list, so the measuring pass gets a copy and args stays fresh for
    // the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (n < 0)
        return;
    // n leaves out the closing zero: 1023 characters still fit, 1024 need the larger buffer of
    // 1025.
    if (size_t(n) < sizeof(small))
    {
        WriteLine(std::string(small, size_t(n)));
        return;
    }
    std::vector<char> big(size_t(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    WriteLine(std::string(big.data(), size_t(n)));
}

void CEngineLog::WriteLine(const std::string& line)
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    if (!m_file)
        return;
    // One line per call: a line end the caller added is not doubled.
    size_t len = line.size();
    // "done\r\n" shrinks from 6 to 4 characters and then gets one line end; an empty text gives a
    // blank line.
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r'))
        --len;
    std::fwrite(line.data(), 1, len, m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

void CEngineLog::Close()
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_path.clear();
}
} // namespace engine
} // namespace platform

#pragma once
// The engine's text log: one line per call, flushed at once. Setting the file
// truncates it; lines written while no file is set are dropped.
// Thread-safe: every call takes platform::EngineMutex().
#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform
{
namespace engine
{
class CEngineLog
{
  public:
    ~CEngineLog();
    bool SetFile(const std::string& path); // "" closes; false when the file cannot be created
    std::string File() const;
    bool IsOpen() const;
    void Write(const char* format, va_list args);
    void WriteLine(const std::string& line);
    void Close();

  private:
    FILE* m_file = nullptr;
    std::string m_path;
};
} // namespace engine
} // namespace platform

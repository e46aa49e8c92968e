#pragma once
// Takes the platform log's lines for the life of the object: those of one
// source (all when none is given) into `lines`, the rest to stderr as usual.
// Puts the sink it replaced back when it goes.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Log/Log.h"

class CLogCapture
{
  public:
    explicit CLogCapture(const char* source = nullptr) : m_source(source ? source : "")
    {
        m_previous = platform::logging::SetSink(
            [this](const char* source, const std::string& line)
            {
                if (m_source.empty() || (source && m_source == source))
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    lines.push_back(line);
                }
                else
                    platform::logging::ToStderr(source, line);
            });
    }
    ~CLogCapture() { platform::logging::SetSink(std::move(m_previous)); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // Every captured line, one after another with a newline each.
    std::string Text()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    std::vector<std::string> lines;

  private:
    std::string m_source;
    std::mutex m_mutex;
    platform::logging::Sink m_previous;
};

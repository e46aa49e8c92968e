#pragma once
// The HTML log "Log.html": one block per run describing the machine, then one
// table row per message. Keeps the current run and the five runs before it.
// The file is CR LF throughout and a complete page after every row.
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

#include "Platform/Os/SystemReport.h"

class CGameLog
{
  public:
    typedef std::function<std::tm()> TimeSource;
    typedef std::function<platform::os::SSystemReport()> SystemSource;

    static CGameLog& GetInstance();

    // A new path forgets the previous file's footer: rows go nowhere until
    // WriteHeader has started the new file.
    void SetFileName(const std::string& path);
    const std::string& GetFileName() const { return m_fileName; }

    void WriteHeader();
    // Text is written literally, never as a format.
    void WriteRow(const std::string& text);

    // Messages are text, not HTML: "<", ">" and "&" are escaped (quotation
    // marks stay), so script errors, names and paths show as they are.
    void Info(const std::string& message);
    void Debug(const std::string& message);
    void Error(const std::string& message);
    void Warning(const std::string& message);

    // The Error row of a failed assertion; the program goes on.
    void AssertionFailed(const char* expression, const char* file, int line, const char* function);

    // "<", ">" and "&" as character references. A reference already in the text
    // ("&lt;", "&amp;", ...) is kept, so text escaped once is not escaped again.
    static std::string Escape(const std::string& text);

    // "dd.mm.yyyy, hh:mm" and "hh:mm:ss:  ".
    static std::string FormatDate(const std::tm& time);
    static std::string FormatTime(const std::tm& time);

    // Tests only: a fixed clock and machine description (empty restores the real ones).
    void SetTimeSourceForTests(TimeSource source);
    void SetSystemSourceForTests(SystemSource source);

  private:
    template <class T, class Tag> friend class CProcessObject;
    CGameLog();
    CGameLog(const CGameLog&) = delete;
    CGameLog& operator=(const CGameLog&) = delete;

    std::tm Now() const;
    platform::os::SSystemReport Describe() const;
    std::string BuildRunBlock(const std::tm& now, const platform::os::SSystemReport& system) const;

    FILE* m_file;
    std::string m_fileName;
    std::string m_document;
    std::string m_footer;

    // Rows also come from the preload script thread: every write is one
    // open-seek-write-close under this lock.
    mutable std::mutex m_mutex;
    TimeSource m_timeSource;
    SystemSource m_systemSource;
};

#define GAME_ASSERT(expression)                                                                              \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expression))                                                                                   \
            CGameLog::GetInstance().AssertionFailed(#expression, __FILE__, __LINE__, __PRETTY_FUNCTION__);   \
    } while (0)

#include "Framework/Core/GameLog.h"

#include <cstring>
#include <vector>

#include "Framework/Core/ProcessObject.h"
#include "Platform/Files/FileSystem.h"

namespace
{
const char kHead[] = "<html>\n<head>\n<title>Game log</title></head>\n<body>\n"
                     "\t\t<P><FONT face=\"Arial\" color=\"#999999\">\n"
                     "\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" border=\"0\">\n"
                     "\t\t\t\t<TBODY>\n";

// Has no line feed, so SplitPieces returns it as the last piece and ToCrLf would not alter it.
// WriteRow relies on finding these exact bytes at the end of the file.
const char kFooter[] = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";

// Separator row opening; the hyphen rule follows it.
const char kRuleStart[] =
    "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">";
const char kRuleEnd[] = "</FONT>\n\t\t\t</TD></TR>\n";
const char kCellStart[] = "\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n";
const char kCellEnd[] = "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
// After the language and the processor the closing row has no indent.
const char kCellEndFlush[] = "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n";
const char kLine[] = "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">";

const char kRowStart[] =
    "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n";
const char kRowMiddle[] = "\t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT "
                          "color=\"black\" size=\"2\">\n";
const char kRowEnd[] = "\t</FONT></TD>\n</TR>\n";

const char kInfoLabel[] = "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";
const char kDebugLabel[] = "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
const char kErrorLabel[] = "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
const char kWarningLabel[] = "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>";

// Earlier runs are found by this text; it sits on the 14th line of a run block.
const char kRunMarker[] = "Computername:";
const size_t kHeadLines = 7;
const int kEarlierRunsKept = 5;
// The two lines above the marker are the ones kCellStart writes, so a cut placed there begins at
// the opening of a table row.
const size_t kLinesAboveMarker = 2;

// The engine draws with its own software rasterizer on every machine.
const char kVideoAdapter[] = "Software rasterizer";

// The file is CR LF on disk. A line feed that already has its CR is left alone.
std::string ToCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // "a\nb" becomes "a\r\nb", while "a\r\nb" passes unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

// Counts without overlap. The word must not be empty, since the search would then never move
// forward.
size_t CountOccurrences(const std::string& text, const char* word)
{
    size_t count = 0;
    const size_t length = std::strlen(word);
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + length))
        ++count;
    return count;
}

// Appends to out, which may hold part of the file when the result is false; WriteHeader then
// carries no earlier runs over.
bool ReadWhole(FILE* file, std::string& out)
{
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.append(buffer, got);
    return !std::ferror(file);
}

// Each piece ends after its line feed; the bytes after the last one are the last piece.
std::vector<std::string> SplitPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // "a\nb" gives "a\n" and "b"; text ending in a line feed gives an empty last piece, so there
    // is always at least one.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start))
    {
        pieces.push_back(text.substr(start, at + 1 - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool WriteAll(FILE* file, const std::string& text)
{
    return text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// Pads but never cuts: 7 gives "07" and 123 stays "123".
std::string TwoDigits(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d", value);
    return buffer;
}
} // namespace

CGameLog& CGameLog::GetInstance()
{
    static const SProcessRow row = {"CGameLog", EProcessEnd::KeptUntilExit,
                                    "any destructor may log, the Lua state's objects and static destructors "
                                    "included; every row is written and closed at once, so nothing is lost"};
    return *CProcessObject<CGameLog>::Get(row);
}

CGameLog::CGameLog() : m_file(nullptr) {}

void CGameLog::SetFileName(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (path != m_fileName)
    {
        m_document.clear();
        m_footer.clear();
    }
    m_fileName = path;
}

void CGameLog::SetTimeSourceForTests(TimeSource source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeSource = std::move(source);
}

void CGameLog::SetSystemSourceForTests(SystemSource source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_systemSource = std::move(source);
}

// Called with m_mutex held, because it reads m_timeSource. A test clock must therefore not log:
// the mutex is not recursive, and the call would block on itself. localtime_r fills the local
// struct instead of a buffer shared between threads.
std::tm CGameLog::Now() const
{
    if (m_timeSource)
        return m_timeSource();
    std::tm local = {};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    return local;
}

platform::os::SSystemReport CGameLog::Describe() const
{
    return m_systemSource ? m_systemSource() : platform::os::GetSystemReport(kVideoAdapter);
}

std::string CGameLog::FormatDate(const std::tm& time)
{
    return TwoDigits(time.tm_mday) + "." + TwoDigits(time.tm_mon + 1) + "." +
           std::to_string(time.tm_year + 1900) + ", " + TwoDigits(time.tm_hour) + ":" +
           TwoDigits(time.tm_min);
}

std::string CGameLog::FormatTime(const std::tm& time)
{
    return TwoDigits(time.tm_hour) + ":" + TwoDigits(time.tm_min) + ":" + TwoDigits(time.tm_sec) + ":  ";
}

std::string CGameLog::BuildRunBlock(const std::tm& now, const platform::os::SSystemReport& system) const
{
    const std::string rule(224, '-');
    std::string block;
    block += kRuleStart + rule + kRuleEnd;
    block += kCellStart;
    block += "\t\t\t\t\t<P><STRONG><FONT color=\"black\" size=\"2\">" + FormatDate(now);
    block += "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
    block += kRuleStart + rule + kRuleEnd;
    block += kCellStart + std::string(kLine) + "Computername: " + Escape(system.computerName) + kCellEnd;
    block += kCellStart + std::string(kLine) + "OS: " + Escape(system.system) + kCellEnd;
    block += kCellStart + std::string(kLine) + "Language: " + Escape(system.language) + kCellEndFlush;
    block += kCellStart + std::string(kLine) + "Processor: " + Escape(system.processor) + kCellEndFlush;
    block += kCellStart + std::string(kLine) + "Video: " + Escape(system.videoAdapter) + kCellEnd;
    block += "\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"1\">\n" + std::string(kLine) +
             "Memory status: " + Escape(system.memory);
    block += "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n"
             "\t\t\t\t<TD colSpan=\"2\" height=\"17\"><FONT color=\"#999999\" size=\"2\">" +
             rule + "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
    return block;
}

void CGameLog::WriteHeader()
{
    std::lock_guard<std::mutex> lock(m_mutex);

    std::vector<std::string> pieces;
    size_t earlierRuns = 0;
    if (!m_fileName.empty())
    {
        if (FILE* in = platform::files::OpenRegularFile(m_fileName))
        {
            std::string old;
            if (ReadWhole(in, old))
            {
                pieces = SplitPieces(old);
                earlierRuns = CountOccurrences(old, kRunMarker);
            }
            std::fclose(in);
        }
    }

    const std::tm now = Now();
    m_document = ToCrLf(kHead);

    // Old pieces keep their own line ends. The first seven are the old head
    // and the last the old footer.
    if (earlierRuns > 0 && pieces.size() >= 2)
    {
        const size_t last = pieces.size() - 2;
        size_t start = kHeadLines;
        if (last >= kHeadLines)
        {
            int found = 0;
            for (size_t i = last + 1; i-- > kHeadLines;)
            {
                if (pieces[i].find(kRunMarker) != std::string::npos && ++found == kEarlierRunsKept)
                {
                    // Never reach back into the old head, whatever the old file held.
                    start = i >= kHeadLines + kLinesAboveMarker ? i - kLinesAboveMarker : kHeadLines;
                    break;
                }
            }
        }
        for (size_t i = start; i <= last; ++i)
            m_document += pieces[i];
    }

    m_document += ToCrLf(BuildRunBlock(now, Describe()));
    // Rows go to the file only once it holds this run's block: until then the
    // footer stays empty and rows are dropped, never added under an earlier run.
    m_footer.clear();

    if (m_fileName.empty())
        return;
    // Written beside the old file and renamed over it, so a failed write keeps the old log.
    const std::string temporary = m_fileName + ".tmp";
    m_file = std::fopen(temporary.c_str(), "wb");
    if (!m_file)
        return;
    bool written = WriteAll(m_file, m_document) && WriteAll(m_file, kFooter);
    written = (std::fclose(m_file) == 0) && written;
    m_file = nullptr;
    if (!written || std::rename(temporary.c_str(), m_fileName.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return;
    }
    m_footer = kFooter;
}

void CGameLog::WriteRow(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fileName.empty() || m_footer.empty())
        return;

    const std::string row = ToCrLf(kRowStart + FormatTime(Now()) + kRowMiddle + text + kRowEnd);

    m_file = platform::files::OpenRegularFile(m_fileName, true);
    if (!m_file)
        return;
    long position = -1;
    if (std::fseek(m_file, 0, SEEK_END) == 0)
        position = std::ftell(m_file);
    if (position >= 0)
    {
        // The row replaces the footer only when the file really ends with it;
        // otherwise it is appended, so nothing of a changed file is overwritten.
        const long footerLength = static_cast<long>(m_footer.size());
        if (position >= footerLength && std::fseek(m_file, position - footerLength, SEEK_SET) == 0)
        {
            std::string tail(m_footer.size(), '\0');
            if (std::fread(&tail[0], 1, tail.size(), m_file) == tail.size() && tail == m_footer)
                position -= footerLength;
        }
        if (std::fseek(m_file, position, SEEK_SET) == 0)
        {
            WriteAll(m_file, row);
            WriteAll(m_file, m_footer);
        }
    }
    std::fclose(m_file);
    m_file = nullptr;
}

void CGameLog::Info(const std::string& message)
{
    WriteRow(kInfoLabel + Escape(message));
}

void CGameLog::Debug(const std::string& message)
{
    WriteRow(kDebugLabel + Escape(message));
}

void CGameLog::Error(const std::string& message)
{
    WriteRow(kErrorLabel + Escape(message));
}

void CGameLog::Warning(const std::string& message)
{
    WriteRow(kWarningLabel + Escape(message));
}

void CGameLog::AssertionFailed(const char* expression, const char* file, int line, const char* function)
{
    // The line break between the expression and the place is the row's own markup.
    WriteRow(kErrorLabel + std::string("Assertion failed: (") + Escape(expression ? expression : "") +
             ")<br>" + Escape(file ? file : "") + "(" + std::to_string(line) + ") " +
             Escape(function ? function : "") + ": ");
}

namespace
{
// The references Escape itself writes; text that already holds one was escaped
// once and keeps it.
const char* const kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};

bool StartsReference(const std::string& text, size_t at)
{
    for (const char* reference : kReferences)
        if (text.compare(at, std::strlen(reference), reference) == 0)
            return true;
    return false;
}
} // namespace

std::string CGameLog::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char ch = text[i];
        switch (ch)
        {
        case '&':
            out += StartsReference(text, i) ? "&" : "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += ch;
            break;
        }
    }
    return out;
}

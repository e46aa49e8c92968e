#pragma once
// What the HTML log's run block says about the machine. Every value is one
// line of plain text (control characters become spaces); the log escapes it.
#include <cstdint>
#include <string>

namespace platform
{
namespace os
{
struct SSystemReport
{
    std::string computerName; // gethostname
    std::string system;       // /etc/os-release PRETTY_NAME + uname
    std::string language;     // from LANG (LC_ALL, LC_MESSAGES first when set)
    std::string processor;    // /proc/cpuinfo: "vendor, model, ~N Mhz"
    std::string videoAdapter; // as the engine passes it in
    std::string memory;       // "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)"
};

// Reads the machine's files each call; cheap enough for once per run.
SSystemReport GetSystemReport(const std::string& videoAdapter);

// ---- pure pieces, testable with fixed inputs ----

// /proc/meminfo text -> the memory line. Physical: MemTotal / MemAvailable
// (MemFree when absent); virtual: MemTotal+SwapTotal / available+SwapFree.
std::string MemoryDescription(const std::string& meminfoText);
// /proc/cpuinfo text -> "vendor_id, model name, ~MHz Mhz" (first processor);
// empty parts and ~0 when absent.
std::string ProcessorDescription(const std::string& cpuinfoText);
// /etc/os-release text and uname fields -> e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64".
std::string LinuxSystemDescription(const std::string& osReleaseText, const std::string& sysname,
                                   const std::string& release, const std::string& machine);
// A locale name such as "de_DE.UTF-8" -> "de_DE"; "" and "C"/"POSIX" -> "English (C)".
std::string LanguageDescription(const std::string& localeName);

// A Windows version record and the few registry facts the description reads.
struct SWindowsVersion
{
    bool queryFailed = false; // neither version query worked
    bool extended = true;     // the extended structure was read
    uint32_t platformId = 2;  // 0 Win32s, 1 Windows 95 family, 2 NT family
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    std::string servicePack; // CSD text, e.g. "Service Pack 3"
    uint32_t suiteMask = 0;
    int productType = 1;             // 1 workstation, 2 domain controller, 3 server
    bool productTypeReadable = true; // plain structure only: the ProductType registry value
    std::string productTypeValue;    // "WINNT", "LANMANNT", "SERVERNT"
    bool hotfixQ246009 = false;      // NT 4 SP6a marker key present
};
// The Windows system description for a version record.
std::string OsDescription(const SWindowsVersion& version);
// "0x" + eight upper-case hexadecimal digits.
std::string HexWord(uint32_t n);

// This platform never reports a Windows version of 6 or more.
inline bool IsVistaOrLater()
{
    return false;
}
} // namespace os
} // namespace platform

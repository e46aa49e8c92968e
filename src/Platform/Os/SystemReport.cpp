/*
 * Gathers one-line descriptions of the machine for a log. GetSystemReport does the reading (host
 * name, uname, environment, /proc and /etc) and hands plain text to the description functions,
 * which touch no system state. A file that cannot be opened arrives as empty text and ends in
 * zeros, empty parts or a fallback name, not in an error. OsDescription stands apart from that
 * path: it formats a Windows version record given by its caller.
 */
#include "Platform/Os/SystemReport.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform
{
namespace os
{
namespace
{
// /proc and /etc files are small; a cap keeps a strange one from costing much.
const size_t kMaxReadSize = 1 << 20;

// Gives "" when the file cannot be opened, which the parsers treat like a file without the wanted
// fields.
std::string ReadText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::string text;
    char buffer[4096];
    // The last, short block sets the stream's fail state but gcount still holds its bytes, so the
    // tail is kept. The next read then counts 0 and ends the loop. No file size is asked for,
    // since /proc files report 0.
    while (text.size() < kMaxReadSize && in.read(buffer, sizeof(buffer)).gcount() > 0)
        text.append(buffer, static_cast<size_t>(in.gcount()));
    return text;
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    // A non-blank character exists here, so find_last_not_of cannot fail. For " ab " b is 1 and
    // the last is 2, giving length 2.
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The log holds each value on one line and finds runs by line.
std::string OneLine(const std::string& s)
{
    std::string out = s;
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // there and be blanked as controls.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return Trim(out);
}

// "key<sep>value" lines; the first match of key wins.
bool FindField(const std::string& text, const std::string& key, char separator, std::string& out)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        // Splits at the first separator only, so a value may contain the separator itself.
        const size_t sep = line.find(separator);
        if (sep == std::string::npos)
            continue;
        // The whole trimmed key must match, case included. "cpu MHz\t\t: 2400.000" is found as
        // "cpu MHz" with the value "2400.000". Without a match, out keeps what the caller put
        // there.
        if (Trim(line.substr(0, sep)) == key)
        {
            out = Trim(line.substr(sep + 1));
            return true;
        }
    }
    return false;
}

// /proc/meminfo values are in kB; false when absent or not a number.
bool MeminfoKb(const std::string& text, const char* key, double& kb)
{
    std::string value;
    if (!FindField(text, key, ':', value))
        return false;
    char* end = nullptr;
    // strtod stops at the unit, so "16384 kB" gives 16384. An end still at the start means no
    // number was found, and kb is then left as it was.
    const double v = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || v < 0)
        return false;
    kb = v;
    return true;
}

std::string Unquote(const std::string& s)
{
    // The size test keeps a lone quote mark from counting as both the opening and the closing one.
    if (s.size() >= 2 && (s[0] == '"' || s[0] == '\'') && s.back() == s[0])
    {
        std::string out;
        for (size_t i = 1; i + 1 < s.size(); ++i)
        {
            // A backslash is dropped and the character after it kept. The bound stops the closing
            // quote from being taken as the escaped character: in "ab\" the backslash is the last
            // inner character and stays.
            if (s[i] == '\\' && i + 2 < s.size())
                ++i;
            out += s[i];
        }
        return out;
    }
    return s;
}
} // namespace

// Pads to a fixed width: 2600 gives "0x00000A28". That is 10 characters and a terminator, within
// the buffer.
std::string HexWord(uint32_t n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%08X", n);
    return buffer;
}

std::string MemoryDescription(const std::string& meminfoText)
{
    // Fields that are not found keep these zeros, so a machine without swap entries shows virtual
    // equal to physical.
    double total = 0, available = 0, swapTotal = 0, swapFree = 0;
    MeminfoKb(meminfoText, "MemTotal", total);
    if (!MeminfoKb(meminfoText, "MemAvailable", available))
        MeminfoKb(meminfoText, "MemFree", available);
    MeminfoKb(meminfoText, "SwapTotal", swapTotal);
    MeminfoKb(meminfoText, "SwapFree", swapFree);
    const double mb = 1024.0; // kB per mb
    char buffer[256];
    // With MemTotal 2048 kB and SwapTotal 1024 kB, the totals read 2.0 mb physical and 3.0 mb
    // virtual.
    std::snprintf(buffer, sizeof(buffer),
                  "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)", total / mb,
                  available / mb, (total + swapTotal) / mb, (available + swapFree) / mb);
    return buffer;
}

std::string ProcessorDescription(const std::string& cpuinfoText)
{
    // The first processor's block only.
    const size_t blank = cpuinfoText.find("\n\n");
    // Without this cut, a field absent from the first block could be filled from a later
    // processor's.
    const std::string first = blank == std::string::npos ? cpuinfoText : cpuinfoText.substr(0, blank);
    std::string vendor, model, mhz;
    FindField(first, "vendor_id", ':', vendor);
    if (!FindField(first, "model name", ':', model))
        FindField(first, "Processor", ':', model); // some ARM kernels
    FindField(first, "cpu MHz", ':', mhz);
    // Rounds to the nearest whole number, so "2399.998" gives 2400. Text that is not a number
    // gives 0.
    const long clock = mhz.empty() ? 0 : std::lround(std::strtod(mhz.c_str(), nullptr));
    return OneLine(vendor) + ", " + OneLine(model) + ", ~" + std::to_string(clock < 0 ? 0 : clock) + " Mhz";
}

std::string LinuxSystemDescription(const std::string& osReleaseText, const std::string& sysname,
                                   const std::string& release, const std::string& machine)
{
    std::string name;
    // A PRETTY_NAME that is present but empty inside its quotes also falls back to NAME.
    if (!FindField(osReleaseText, "PRETTY_NAME", '=', name) || Unquote(name).empty())
        if (!FindField(osReleaseText, "NAME", '=', name))
            name.clear();
    name = OneLine(Unquote(name));
    std::string kernel = OneLine(sysname);
    // The space is added only after earlier text, so a missing sysname leaves no leading blank.
    // "Linux", "6.1.0" and "x86_64" join as "Linux 6.1.0 x86_64".
    if (!release.empty())
        kernel += (kernel.empty() ? "" : " ") + OneLine(release);
    if (!machine.empty())
        kernel += (kernel.empty() ? "" : " ") + OneLine(machine);
    if (name.empty())
        return kernel.empty() ? "Unknown" : kernel;
    return kernel.empty() ? name : name + ", " + kernel;
}

std::string LanguageDescription(const std::string& localeName)
{
    std::string name = localeName;
    // Cutting comes before the comparison below, so "C.UTF-8" becomes "C" and is reported as
    // "English (C)". "sr_RS@latin" becomes "sr_RS".
    const size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos)
        name = name.substr(0, cut);
    name = OneLine(name);
    if (name.empty() || name == "C" || name == "POSIX")
        return "English (C)";
    return name;
}

// Text grows from left to right: product, edition, service pack, build. Each piece brings its own
// trailing space. An extended 5.0 record with product type 1, no suite bits, "Service Pack 3" and
// build 2195 gives "Microsoft Windows 2000 Professional Service Pack 3 (Build 0x00000893)".
std::string OsDescription(const SWindowsVersion& v)
{
    if (v.queryFailed)
        return "Unknown";
    const std::string build = " (Build " + HexWord(v.build) + ")";
    // On the Windows 95 family the release letter is the second character: " A" on 4.10 selects
    // "SE ". A shorter text gives '\0', which matches no letter.
    const char second = v.servicePack.size() >= 2 ? v.servicePack[1] : '\0';
    switch (v.platformId)
    {
    case 0:
        return "Microsoft Win32s";
    // This family returns straight away, without service pack or build.
    case 1:
        if (v.major == 4 && v.minor == 0)
            return std::string("Microsoft Windows 95 ") + (second == 'C' || second == 'B' ? "OSR2 " : "");
        if (v.major == 4 && v.minor == 10)
            return std::string("Microsoft Windows 98 ") + (second == 'A' ? "SE " : "");
        if (v.major == 4 && v.minor == 90)
            return "Microsoft Windows Millennium Edition";
        return std::string();
    case 2:
        break;
    default:
        return std::string();
    }

    std::string text;
    if (v.major == 5 && v.minor == 2)
        text = "Microsoft Windows Server 2003 family. ";
    else if (v.major == 5 && v.minor == 1)
        text = "Microsoft Windows XP ";
    else if (v.major == 5 && v.minor == 0)
        text = "Microsoft Windows 2000 ";
    else if (v.major <= 4)
        text = "Microsoft Windows NT ";

    if (v.extended)
    {
        if (v.productType == 1)
        {
            if (v.major == 4)
                text += "Workstation 4.0 ";
            else if (v.suiteMask & 0x200)
                text += "Home Edition ";
            else
                text += "Professional ";
        }
        else if (v.productType == 3)
        {
            if (v.major == 5 && v.minor == 2)
            {
                // The order decides when several bits are set: a mask with both 0x80 and 0x2 is
                // named Datacenter.
                if (v.suiteMask & 0x80)
                    text += "Datacenter Edition ";
                else if (v.suiteMask & 0x2)
                    text += "Enterprise Edition ";
                else if (v.suiteMask == 0x400)
                    text += "Web Edition ";
                else
                    text += "Standard Edition ";
            }
            else if (v.major == 5 && v.minor == 0)
            {
                if (v.suiteMask & 0x80)
                    text += "Datacenter Server ";
                else if (v.suiteMask & 0x2)
                    text += "Advanced Server ";
                else
                    text += "Server ";
            }
            else
                text += (v.suiteMask & 0x2) ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
        }
    }
    else
    {
        // Without the extended structure the edition comes from the registry text alone; if that
        // is unreadable, the known version numbers are dropped too.
        if (!v.productTypeReadable)
            return "Unknown";
        if (v.productTypeValue == "WINNT")
            text += "Workstation ";
        else if (v.productTypeValue == "LANMANNT")
            text += "Server ";
        else if (v.productTypeValue == "SERVERNT")
            text += "Advanced Server ";
        // Both numbers are written in hexadecimal: 4.0 reads "0x00000004.0x00000000 ".
        text += HexWord(v.major) + "." + HexWord(v.minor) + " ";
    }

    // The description is one line of the log: no line feed after "6a".
    if (v.major == 4 && v.servicePack == "Service Pack 6" && v.hotfixQ246009)
        return text + "Service Pack 6a" + build;
    return text + v.servicePack + build;
}

SSystemReport GetSystemReport(const std::string& videoAdapter)
{
    SSystemReport report;
    // The array starts zeroed and gethostname is told one byte less, so a name cut to fit still
    // ends in a terminator. On failure computerName stays empty.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof(host) - 1) == 0)
        report.computerName = OneLine(host);

    struct utsname names;
    std::memset(&names, 0, sizeof(names));
    if (::uname(&names) == 0)
        report.system =
            LinuxSystemDescription(ReadText("/etc/os-release"), names.sysname, names.release, names.machine);
    else
        report.system = LinuxSystemDescription(ReadText("/etc/os-release"), "", "", "");

    // The language the program's messages would use, as the C library picks it.
    const char* locale = nullptr;
    // The C library's own precedence for message language: the first variable that is set and not
    // empty wins, so an empty LC_ALL does not hide LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
        {
            locale = value;
            break;
        }
    }
    report.language = LanguageDescription(locale != nullptr ? locale : "");
    report.processor = ProcessorDescription(ReadText("/proc/cpuinfo"));
    report.videoAdapter = OneLine(videoAdapter);
    report.memory = MemoryDescription(ReadText("/proc/meminfo"));
    return report;
}
} // namespace os
} // namespace platform

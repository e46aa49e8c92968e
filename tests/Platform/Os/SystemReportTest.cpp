/*
 * Checks the texts of the system report. The describing functions take file contents or version
 * records as arguments, so most tests feed them fixed samples and compare whole strings, spaces
 * included. Only the last test asks the running machine, and there it checks form rather than
 * exact values.
 */
#include "Platform/Os/SystemReport.h"

#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace platform::os;

TEST(SystemReport, MemoryLineFromMeminfo)
{
    // Sizes are divided by 1024, and virtual memory is physical plus swap: (8388608 + 2097152) /
    // 1024 = 10240.0, with (4194304 + 1048576) / 1024 = 5120.0 available. MemAvailable wins over
    // MemFree, which would have given about 97.7.
    const std::string meminfo = "MemTotal:        8388608 kB\nMemFree:          100000 kB\n"
                                "MemAvailable:    4194304 kB\nBuffers:  1 kB\nSwapTotal:       2097152 kB\n"
                                "SwapFree:        1048576 kB\n";
    EXPECT_EQ(MemoryDescription(meminfo),
              "physical 8192.0 mb (available 4096.0 mb), virtual 10240.0 mb (available 5120.0 mb)");
    // Old kernels have no MemAvailable; a missing file gives zeros, not garbage.
    EXPECT_EQ(MemoryDescription("MemTotal: 1024 kB\nMemFree: 512 kB\n"),
              "physical 1.0 mb (available 0.5 mb), virtual 1.0 mb (available 0.5 mb)");
    EXPECT_EQ(MemoryDescription(""), "physical 0.0 mb (available 0.0 mb), virtual 0.0 mb (available 0.0 mb)");
    // A value that is no number counts as zero, like a missing line.
    EXPECT_EQ(MemoryDescription("MemTotal: lots\n"),
              "physical 0.0 mb (available 0.0 mb), virtual 0.0 mb (available 0.0 mb)");
}

TEST(SystemReport, ProcessorSystemAndLanguageDescriptions)
{
    // Two processors with different data: the description takes the first one's values, and the
    // clock rate loses its fraction. The number of tabs before the colon varies and must not
    // matter.
    const std::string cpuinfo =
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5 CPU\n"
        "cpu MHz\t\t: 2893.437\n\nprocessor\t: 1\nvendor_id\t: Other\ncpu MHz\t: 1.0\n";
    EXPECT_EQ(ProcessorDescription(cpuinfo), "GenuineIntel, Intel(R) Core(TM) i5 CPU, ~2893 Mhz");
    // Missing fields leave their separators in place, so the text keeps its three parts.
    EXPECT_EQ(ProcessorDescription(""), ", , ~0 Mhz");

    const std::string osRelease =
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n";
    // PRETTY_NAME is preferred over NAME and loses its quotes.
    EXPECT_EQ(LinuxSystemDescription(osRelease, "Linux", "6.1.0-18-amd64", "x86_64"),
              "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64");
    // NAME is the fallback and may stand without quotes. An empty machine name leaves no trailing
    // space.
    EXPECT_EQ(LinuxSystemDescription("NAME=Alpine\n", "Linux", "6.6", ""), "Alpine, Linux 6.6");
    EXPECT_EQ(LinuxSystemDescription("", "Linux", "6.6", "aarch64"), "Linux 6.6 aarch64");
    EXPECT_EQ(LinuxSystemDescription("", "", "", ""), "Unknown");

    // The encoding after the dot and the modifier after the @ are cut off. C, POSIX and an empty
    // locale share one text.
    struct
    {
        const char* locale;
        const char* language;
    } languages[] = {{"de_DE.UTF-8", "de_DE"}, {"en_GB", "en_GB"},       {"sr_RS@latin", "sr_RS"},
                     {"C", "English (C)"},     {"POSIX", "English (C)"}, {"", "English (C)"}};
    for (const auto& l : languages)
        EXPECT_EQ(LanguageDescription(l.locale), l.language) << l.locale;
}

TEST(SystemReport, WindowsDescriptionsFromVersionRecords)
{
    // Builds a record of platform 2; fields not set here keep the defaults of SWindowsVersion,
    // which some cases below change afterwards.
    auto nt = [](uint32_t major, uint32_t minor, uint32_t build, const char* sp, int type, uint32_t suite)
    {
        SWindowsVersion v;
        v.platformId = 2;
        v.major = major;
        v.minor = minor;
        v.build = build;
        v.servicePack = sp;
        v.productType = type;
        v.suiteMask = suite;
        return v;
    };
    SWindowsVersion sp6a = nt(4, 0, 1381, "Service Pack 6", 1, 0);
    // This flag alone turns Service Pack 6 into 6a; the table also has the same record without it.
    sp6a.hotfixQ246009 = true;
    SWindowsVersion plain = nt(4, 0, 1381, "Service Pack 5", 1, 0);
    // Without the extended data the product comes from productTypeValue, here giving a server, and
    // the version is printed as two hex words.
    plain.extended = false;
    plain.productTypeValue = "LANMANNT";
    SWindowsVersion unreadable = plain;
    // The same record, but with its product type unreadable: the whole text becomes Unknown, not
    // just the product.
    unreadable.productTypeReadable = false;
    SWindowsVersion failed;
    failed.queryFailed = true;
    SWindowsVersion win95;
    win95.platformId = 1;
    win95.major = 4;
    // The letter after the space picks the release: C gives OSR2 for minor version 0, and A gives
    // SE for minor version 10.
    win95.servicePack = " C";
    SWindowsVersion win98 = win95;
    win98.minor = 10;
    win98.servicePack = " A";
    SWindowsVersion me = win95;
    // Copied from win95 with its service pack letter, which must not show up in this version's
    // text.
    me.minor = 90;
    SWindowsVersion win32s;
    win32s.platformId = 0;

    // Build numbers are printed in hex, so 2600 becomes 0x00000A28, and an empty service pack
    // leaves two spaces before the bracket. Suite 0x400 gives the Web Edition but 0x410 the
    // Standard Edition, so having that bit is not enough. Suite 0x2 on version 5.0 gives Advanced
    // Server for product type 3 and no edition for type 2. Version 6.1 has no product name, so its
    // text starts with the edition.
    struct
    {
        SWindowsVersion version;
        const char* text;
    } cases[] = {
        {nt(5, 1, 2600, "Service Pack 3", 1, 0),
         "Microsoft Windows XP Professional Service Pack 3 (Build 0x00000A28)"},
        {nt(5, 1, 2600, "", 1, 0x200), "Microsoft Windows XP Home Edition  (Build 0x00000A28)"},
        {nt(5, 2, 3790, "", 3, 0x80),
         "Microsoft Windows Server 2003 family. Datacenter Edition  (Build 0x00000ECE)"},
        {nt(5, 2, 3790, "", 3, 0x2),
         "Microsoft Windows Server 2003 family. Enterprise Edition  (Build 0x00000ECE)"},
        {nt(5, 2, 3790, "", 3, 0x400),
         "Microsoft Windows Server 2003 family. Web Edition  (Build 0x00000ECE)"},
        {nt(5, 2, 3790, "", 3, 0x410),
         "Microsoft Windows Server 2003 family. Standard Edition  (Build 0x00000ECE)"},
        {nt(5, 0, 2195, "", 3, 0x2), "Microsoft Windows 2000 Advanced Server  (Build 0x00000893)"},
        {nt(5, 0, 2195, "", 2, 0x2), "Microsoft Windows 2000  (Build 0x00000893)"},
        {nt(4, 0, 1381, "", 3, 0x2),
         "Microsoft Windows NT Server 4.0, Enterprise Edition  (Build 0x00000565)"},
        {nt(4, 0, 1381, "Service Pack 6", 1, 0),
         "Microsoft Windows NT Workstation 4.0 Service Pack 6 (Build 0x00000565)"},
        {sp6a, "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 0x00000565)"},
        {plain, "Microsoft Windows NT Server 0x00000004.0x00000000 Service Pack 5 (Build 0x00000565)"},
        {unreadable, "Unknown"},
        {failed, "Unknown"},
        {nt(6, 1, 7601, "Service Pack 1", 1, 0), "Professional Service Pack 1 (Build 0x00001DB1)"},
        {win95, "Microsoft Windows 95 OSR2 "},
        {win98, "Microsoft Windows 98 SE "},
        {me, "Microsoft Windows Millennium Edition"},
        {win32s, "Microsoft Win32s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OsDescription(c.version), c.text);
    // Padded to eight digits, in capitals.
    EXPECT_EQ(HexWord(255), "0x000000FF");
    EXPECT_FALSE(IsVistaOrLater());
}

// LC_ALL and LC_MESSAGES take precedence over LANG in the usual locale lookup, so both are removed
// for fr_FR to be the language reported.
TEST(SystemReport, LiveReportIsOneLinePerValue)
{
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    const SSystemReport report = GetSystemReport("Software rasterizer (SDL dummy)\nsecond line");
    // Filled with zeros and passed one byte short, so the name is terminated even if gethostname
    // cuts it.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
    EXPECT_EQ(report.computerName, host);
    EXPECT_EQ(report.language, "fr_FR");
    // The line end inside the adapter text became a space, which keeps the value on one line.
    EXPECT_EQ(report.videoAdapter, "Software rasterizer (SDL dummy) second line");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(report.memory.rfind("physical ", 0), 0u) << report.memory;
    // An empty input gives the text with all zeros, so a different text shows that real numbers
    // were read.
    EXPECT_NE(report.memory, MemoryDescription("")) << "this machine has memory";
    EXPECT_NE(report.processor.find(" Mhz"), std::string::npos);
    EXPECT_FALSE(report.system.empty());
    for (const std::string* value : {&report.computerName, &report.system, &report.language,
                                     &report.processor, &report.videoAdapter, &report.memory})
        EXPECT_EQ(value->find_first_of("\r\n"), std::string::npos) << *value;
}

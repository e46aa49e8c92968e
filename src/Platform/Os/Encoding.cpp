#include "Platform/Os/Encoding.h"

#include <cstdint>

namespace platform
{
namespace os
{
namespace
{
// CP1252 0x80-0x9F; 0 marks the five undefined codes.
const uint16_t kHighTable[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ToCp1252(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] != 0 && kHighTable[i] == cp)
            return static_cast<char>(0x80 + i);
    // The five undefined codes came in as C1 controls: give them back.
    if (cp >= 0x80 && cp < 0xA0 && kHighTable[cp - 0x80] == 0)
        return static_cast<char>(cp);
    return '?';
}
} // namespace

std::string Cp1252ToUtf8(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (unsigned char c : s)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            // The undefined codes pass through as the C1 controls of the same
            // number, the way Windows converts them, so nothing is lost.
            AppendUtf8(out, kHighTable[c - 0x80] != 0 ? kHighTable[c - 0x80] : c);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
        {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int length = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if ((c & 0xE0) == 0xC0)
        {
            length = 2;
            cp = c & 0x1F;
            minimum = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            length = 3;
            cp = c & 0x0F;
            minimum = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            length = 4;
            cp = c & 0x07;
            minimum = 0x10000;
        }
        else
        {
            // A stray continuation byte or an invalid lead byte.
            out += '?';
            ++i;
            continue;
        }
        int got = 1;
        while (got < length && i + got < n && (static_cast<unsigned char>(s[i + got]) & 0xC0) == 0x80)
        {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + got]) & 0x3F);
            ++got;
        }
        if (got < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        {
            // Truncated, overlong or out of range: one '?' for the bytes consumed.
            out += '?';
            i += got;
            continue;
        }
        out += ToCp1252(cp);
        i += length;
    }
    return out;
}
} // namespace os
} // namespace platform

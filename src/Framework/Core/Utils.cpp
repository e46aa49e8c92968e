/*
 * Converts between text and numbers and splits text, with no shared mutable state. The
 * stream-based conversions fix the classic locale, so a changed global locale cannot alter digit
 * grouping or the decimal point. Malformed numbers yield zero or a lenient reading instead of an
 * error.
 */
#include "Framework/Core/Utils.h"

#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>

namespace
{
// Single-precision pi / 180, the factor the data files were written against.
const float kDegreesToRadians = 0.017453292f;

float ReadFloat(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    if (in.fail())
        return 0.0f;
    return value;
}
} // namespace

std::string IntToString(int n)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << n;
    return out.str();
}

std::string ToHexString(unsigned n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%08X", n);
    return buffer;
}

int HexToInt(const std::string& text)
{
    // Unsigned arithmetic: a negative digit must set the high bits, and a left
    // shift of a negative int would be undefined.
    uint32_t result = 0;
    for (char ch : text)
    {
        int v = static_cast<signed char>(ch);
        // Folds letters onto the codes after '9': 'a' (97) and 'A' (65) both go to 58 and end as
        // 10. A space ends as -16 and fills the upper bits.
        if (v > 96)
            v -= 39;
        if (v > 64)
            v -= 7;
        v -= 48;
        const int digit = v > 15 ? 15 : v;
        // Eight digits push out whatever came before, so "0x0000001F" reads as 31, while "0x1F"
        // keeps the x as 15 and gives 0xF1F.
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int>(result);
}

int CountLines(const std::string& text)
{
    int lines = 1;
    for (char ch : text)
        if (ch == '\n')
            ++lines;
    return lines;
}

std::vector<std::string> ExplodeString(const std::string& separators, const std::string& text)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type cut =
            separators.empty() ? std::string::npos : text.find_first_of(separators, start);
        if (cut == std::string::npos)
        {
            // The rest after the last separator, possibly empty: "a//b" gives "a", "" and "b", and
            // an empty text gives one empty piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
}

float ParseFloatWithDegrees(const std::string& text)
{
    const std::string::size_type d = text.find('d');
    // "90d" is read as 90 and becomes about 1.5708.
    if (d != std::string::npos && d + 1 == text.size())
        return ReadFloat(text.substr(0, d)) * kDegreesToRadians;
    return ReadFloat(text);
}

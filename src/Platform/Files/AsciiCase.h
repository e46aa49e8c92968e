#pragma once
// Case folding for names the game compares without regard to case (pack
// entries, resource names, device options, profile names). Only A-Z change:
// the result never depends on the locale, and UTF-8 bytes pass unchanged.
#include <string>

namespace platform
{
inline std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace platform

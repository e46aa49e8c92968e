#include "Platform/Os/Encoding.h"

#include <gtest/gtest.h>

using platform::os::Cp1252ToUtf8;
using platform::os::Utf8ToCp1252;

TEST(Encoding, EveryCp1252ByteSurvivesTheRoundTrip)
{
    for (int b = 1; b < 256; ++b)
    {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(one);
        EXPECT_EQ(Utf8ToCp1252(utf8), one) << "byte " << b;
        if (b >= 0x80)
        {
            EXPECT_GE(utf8.size(), 2u) << "byte " << b << " must become a multi-byte sequence";
        }
    }
}

TEST(Encoding, HighRangeMapsToTheWindowsCharacters)
{
    struct
    {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x80, "\xE2\x82\xAC"}, // euro sign
        {0x85, "\xE2\x80\xA6"}, // ellipsis
        {0x8A, "\xC5\xA0"},     // S caron
        {0x92, "\xE2\x80\x99"}, // right single quote
        {0x99, "\xE2\x84\xA2"}, // trade mark
        {0x9F, "\xC5\xB8"},     // Y diaeresis
        {0xA0, "\xC2\xA0"},     // no-break space (Latin-1 from here)
        {0xE9, "\xC3\xA9"},     // e acute
        {0xFF, "\xC3\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80"
                           "5"),
              "Caf\xC3\xA9 \xE2\x82\xAC"
              "5");
}

TEST(Encoding, UnmappableAndMalformedUtf8BecomeOneQuestionMarkEach)
{
    struct
    {
        const char* utf8;
        const char* cp1252;
    } cases[] = {
        {"\xE4\xB8\xAD", "?"}, // CJK character
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},                                 // emoji, 4 bytes
        {"\xE2\x82\xAC\xE4\xB8\xADx", "\x80?x"}, // euro, CJK, ASCII
        {"\xC3", "?"},                           // truncated at the end
        {"\xC3"
         "A",
         "?A"}, // truncated before ASCII
        {"\x80"
         "A",
         "?A"},                // stray continuation
        {"\xC0\xAF", "?"},     // overlong '/'
        {"\xED\xA0\x80", "?"}, // surrogate
        {"\xFF", "?"},         // invalid lead byte
        {"\xC5\x81", "?"},     // L stroke: Unicode, not in CP1252
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

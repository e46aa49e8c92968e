#include "Framework/Core/Utils.h"

#include <gtest/gtest.h>

TEST(Utils, HexToIntReadsEveryByteAsADigit)
{
    const struct
    {
        const char* text;
        unsigned expected;
    } cases[] = {
        {"ff", 0xFFu},
        {"FF00", 0xFF00u},
        {"0x10", 0xF10u},           // the letter x counts 15
        {"zZ", 0xFFu},              // other letters too
        {"\x80", 0xFFFFFF50u},      // a byte below '0' sets every higher bit
        {"123456789", 0x23456789u}, // only the last eight digits survive
        {"", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<unsigned>(HexToInt(c.text)), c.expected) << c.text;
}

TEST(Utils, NumberTexts)
{
    EXPECT_EQ(ToHexString(0), "0x00000000");
    EXPECT_EQ(ToHexString(255), "0x000000FF");
    EXPECT_EQ(ToHexString(2600), "0x00000A28");
    EXPECT_EQ(ToHexString(0xDEADBEEFu), "0xDEADBEEF");
    EXPECT_EQ(IntToString(-12), "-12");
    EXPECT_EQ(IntToString(1234567), "1234567"); // no digit grouping whatever the global locale
}

TEST(Utils, ExplodeStringKeepsEmptyPieces)
{
    EXPECT_EQ(ExplodeString(",;", "a,b;;c,"), (std::vector<std::string>{"a", "b", "", "c", ""}));
    EXPECT_EQ(ExplodeString(",", ""), (std::vector<std::string>{""}));
    EXPECT_EQ(ExplodeString("", "a,b"), (std::vector<std::string>{"a,b"}));
    EXPECT_EQ(ExplodeString(",", ","), (std::vector<std::string>{"", ""}));
}

TEST(Utils, ParseFloatWithDegrees)
{
    const struct
    {
        const char* text;
        float expected;
    } cases[] = {
        {"180d", 3.1415927f},
        {"90d", 1.5707964f},
        {"2.5", 2.5f},
        {"d", 0.0f},
        {"abc", 0.0f},
        {"  7.5xyz", 7.5f},
        {"-45d", -0.78539819f},
        {"1d5", 1.0f}, // the "d" is not last: read as a plain
                       // number
        {"", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ParseFloatWithDegrees(c.text), c.expected) << c.text;
}

TEST(Utils, CountLines)
{
    EXPECT_EQ(CountLines(""), 1);
    EXPECT_EQ(CountLines("a\nb\n"), 3);
}

#include "Platform/Files/AsciiCase.h"

#include <gtest/gtest.h>

TEST(AsciiCase, OnlyLettersAToZFold)
{
    EXPECT_EQ(platform::LowerAscii("Data\\Lua\\GameInit.LUA"), "data\\lua\\gameinit.lua");
    EXPECT_EQ(platform::LowerAscii("@[`{ 09_"), "@[`{ 09_"); // the neighbours of A-Z and a-z
    EXPECT_EQ(platform::LowerAscii("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9"); // UTF-8 bytes untouched
    EXPECT_EQ(platform::LowerAscii(""), "");
}

/*
 * Checks where log lines go: to stderr while no sink is installed, otherwise to the one current
 * sink. The sink is shared by the whole process, so a test that installs one has to clear it
 * before it ends.
 */
#include "Platform/Log/Log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
struct SLine
{
    std::string source;
    std::string line;
};

TEST(PlatformLog, WithoutASinkLinesGoToStderrAfterTheirSource)
{
    testing::internal::CaptureStderr();
    platform::logging::Write("cannot decode x.png", "render");
    platform::logging::Write("Registry: cannot write x");
    platform::logging::Printf("pack %s: file not found", "a.zip");
    EXPECT_EQ("render: cannot decode x.png\nRegistry: cannot write x\npack a.zip: file not found\n",
              testing::internal::GetCapturedStderr());
}

TEST(PlatformLog, ASinkGetsEveryLineAndHandsBackTheOneItReplaced)
{
    std::vector<SLine> outer, inner;
    EXPECT_FALSE(platform::logging::SetSink(
        [&outer](const char* source, const std::string& line) {
            // The source may be null, from which a std::string cannot be built, so it is recorded
            // as empty.
            outer.push_back({source ? source : "", line});
        }));
    platform::logging::Sink previous = platform::logging::SetSink(
        [&inner](const char* source, const std::string& line) {
            inner.push_back({source ? source : "", line});
        });
    ASSERT_TRUE(previous);

    const std::string longPath(5000, 'p'); // no line is cut short
    platform::logging::Printf("Wallpaper: no folder for %s", longPath.c_str());
    platform::logging::Write("sound file not found: a.ogg", "audio");
    ASSERT_EQ(2u, inner.size());
    EXPECT_EQ("", inner[0].source);
    EXPECT_EQ("Wallpaper: no folder for " + longPath, inner[0].line);
    EXPECT_EQ("audio", inner[1].source);
    // Sinks do not chain: while the second is installed, the first gets nothing.
    EXPECT_TRUE(outer.empty());

    platform::logging::SetSink(std::move(previous));
    platform::logging::Write("back");
    ASSERT_EQ(1u, outer.size());
    EXPECT_EQ("back", outer[0].line);
    // The restored sink refers to the local vector outer, so it has to be gone before the test
    // returns.
    platform::logging::SetSink(nullptr);
}
} // namespace

/*
 * Checks the two ways a message box ends without a window. With a sink installed, each box becomes
 * a record and the call returns 1; without one, a headless process writes the text to stderr and
 * the call returns 0. The sink is shared by the process, so each test sets the state it needs.
 */
#include "Platform/Os/MessageBox.h"
#include "Platform/Test/TestApi.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::os;

TEST(MessageBox, SinkRecordsEveryBoxInOrderAndReturnsAtOnce)
{
    std::vector<SMessageBoxRecord> records;
    platform::test::SetMessageBoxSink([&](const SMessageBoxRecord& r) { records.push_back(r); });
    // Any non-null address will do, as the handle is only recorded and compared.
    HWND window = reinterpret_cast<HWND>(&records);
    EXPECT_EQ(ShowMessageBox(nullptr, "Warning", "Sound Card not detected.", MB_ICON_WARNING), 1);
    EXPECT_EQ(ShowMessageBox(window, "Storage path error", "Caf\xE9", MB_ICON_ERROR), 1);
    // The sink refers to the local vector, so it is removed before that goes away.
    platform::test::SetMessageBoxSink(nullptr);

    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, "Warning");
    EXPECT_EQ(records[0].text, "Sound Card not detected.");
    EXPECT_EQ(records[0].owner, nullptr);
    EXPECT_EQ(records[0].icon, MB_ICON_WARNING);
    EXPECT_EQ(records[1].caption, "Storage path error");
    EXPECT_EQ(records[1].text, "Caf\xE9") << "the sink sees the game's own CP1252 text";
    EXPECT_EQ(records[1].owner, window);
    EXPECT_EQ(records[1].icon, MB_ICON_ERROR);
}

TEST(MessageBox, HeadlessBoxGoesToStderrInUtf8)
{
    platform::test::SetMessageBoxSink(nullptr);
    testing::internal::CaptureStderr();
    const int result =
        ShowMessageBox(nullptr, "Warning", "Sound Card not detected. The game will continue without audio.",
                       MB_ICON_WARNING);
    // In the output, byte E9 becomes C3 A9 and byte 80 becomes E2 82 AC. The space after \x80 also
    // ends the escape, which would otherwise take in the 1.
    const int second = ShowMessageBox(nullptr, "Caf\xE9", "\x80 1", MB_ICON_NONE);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(second, 0);
    EXPECT_NE(err.find("Warning: Sound Card not detected. The game will continue without audio.\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Caf\xC3\xA9: \xE2\x82\xAC 1\n"), std::string::npos) << err;
}

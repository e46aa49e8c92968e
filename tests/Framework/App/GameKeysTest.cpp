// The game's own keys: grave accent toggles the script console, Shift with
// grave accent writes a screenshot instead.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Base/GameApp.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/Console.h"
#include "Platform/Test/TestApi.h"

namespace
{
// Boots the game and plays both key combinations in one run of eight frames, with the input
// injected on chosen turns. The screenshot combination comes first, while the console is still
// hidden, and the plain key second. The results are read from the console singleton and, through
// the file check, from the save folder.
bool FileThere(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}
} // namespace

TEST(GameKeys, GraveTogglesTheConsoleAndShiftGraveTakesAScreenshot)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CConsole* console = CConsole::GetInstance();
    ASSERT_FALSE(console->IsVisible());

    bool hiddenAfterShot = false;
    harness.RunFrames(8,
                      [&](int turn)
                      {
                          if (turn == 2)
                          {
                              platform::test::InjectKeyState(HGEK_SHIFT, true);
                              platform::test::InjectKeyDown(HGEK_GRAVE);
                          }
                          if (turn == 3)
                          {
                              platform::test::InjectKeyUp(HGEK_GRAVE);
                              platform::test::InjectKeyState(HGEK_SHIFT, false);
                          }
                          if (turn == 5)
                          {
                              // Sampled after the shifted press and before the plain one. The
                              // plain press opens the console, so the state at the end of the run
                              // could no longer show that the screenshot left it hidden.
                              hiddenAfterShot = !console->IsVisible();
                              platform::test::InjectKeyDown(HGEK_GRAVE);
                          }
                      });
    EXPECT_TRUE(hiddenAfterShot);
    EXPECT_TRUE(FileThere(harness.SaveFolder() + "shot000.bmp"));
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsInactive());
    harness.Shutdown();
}

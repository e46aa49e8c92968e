// The demo game as a player meets it: the menu screen built by the scripts,
// a click on its Play button, the screen finishing and the next one showing.
#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Render/ImageCodec.h"
#include "Platform/Test/TestApi.h"
#include "Screens/ScreenEx.h"

namespace
{
std::string GlobalString(const char* name)
{
    lua_State* L = CScriptManager::GetInstance()->GetLuaState();
    lua_getglobal(L, name);
    const char* text = lua_tostring(L, -1);
    std::string value = text ? text : "";
    lua_pop(L, 1);
    return value;
}

std::string CurrentScreenName()
{
    CScreenEx* screen = GetGameManager()->GetCurrentScreen();
    return screen ? screen->GetName() : std::string();
}

DWORD PixelAt(CGameHarness& harness, int x, int y)
{
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    if (!harness.Framebuffer(pixels, w, h) || x >= w || y >= h)
        return 0;
    return pixels[static_cast<size_t>(y) * w + x];
}

// The frame for a look while debugging, in the harness's own temporary folder
// (removed with it).
void SaveFrame(CGameHarness& harness, const std::string& name)
{
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    if (harness.Framebuffer(pixels, w, h))
        platform::render::WritePng(harness.SaveRoot() + "/" + name, pixels.data(), w, h);
}

// The star's face: strong red and green, little blue.
bool IsStar(DWORD c)
{
    return ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0x90 && (c & 0xFF) < 0x90;
}
} // namespace

TEST(DemoScreens, ClickingPlayFinishesTheMenuAndShowsTheNextScreen)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    ASSERT_EQ(CurrentScreenName(), "menu");

    // Let the menu fade in, then press and release over the Play button.
    harness.RunFrames(110, [](int turn) {
        if (turn == 40)
            platform::test::InjectMouseMove(512, 420);
        if (turn == 42)
            platform::test::InjectMouseButton(HGEK_LBUTTON, true, 512, 420);
        if (turn == 44)
            platform::test::InjectMouseButton(HGEK_LBUTTON, false, 512, 420);
    });
    EXPECT_EQ(GlobalString("clicked"), "play");
    EXPECT_EQ(CurrentScreenName(), "play");

    // The button has gone with the menu: the new screen's tinted background shows there.
    const DWORD where = PixelAt(harness, 512, 420);
    SaveFrame(harness, "play.png");
    EXPECT_LT((where >> 16) & 0xFF, 0x60) << std::hex << where;
    harness.Shutdown();
}

TEST(DemoScreens, TheMenuShowsItsButtonsAndTheSlidingStar)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    harness.RunFrames(70);
    SaveFrame(harness, "menu.png");
    // The Play button's face (orange) at its centre, and the star at the end of its slide.
    const DWORD button = PixelAt(harness, 512, 420);
    EXPECT_GT((button >> 16) & 0xFF, 0x90) << std::hex << button;
    EXPECT_TRUE(IsStar(PixelAt(harness, 512, 236))) << std::hex << PixelAt(harness, 512, 236);
    for (int x : {200, 356, 472, 552}) // where it slid from, the middle of the slide, either side of it now
        EXPECT_FALSE(IsStar(PixelAt(harness, x, 236))) << x << ": " << std::hex << PixelAt(harness, x, 236);
    harness.Shutdown();
}

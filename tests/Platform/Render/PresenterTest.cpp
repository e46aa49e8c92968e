/*
 * Tests how a logical picture is fitted into a window and how the presenter uses that fit. The
 * first test is plain arithmetic on CLetterbox. The second opens a real SDL window, moves it
 * through windowed and full-screen mode, and compares the coordinate mapping with the box computed
 * for the current window size.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "Platform/Render/Presenter.h"

using namespace platform::render;

TEST(PresenterTest, LetterboxFit)
{
    struct Case
    {
        int ww, wh, lw, lh;
        CLetterbox want;
    };
    // The smaller of the two scales wins. For 1920x1080 these are 1.875 and 1.40625, so the width
    // is 1024 * 1.40625 = 1440 and each bar is (1920 - 1440) / 2 = 240. A window without width
    // gives an empty box.
    const Case cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, 1024, 768, {240, 0, 1440, 1080}}, // wider: bars left and right
        {1024, 1024, 1024, 768, {0, 128, 1024, 768}},  // taller: bars above and below
        {512, 384, 1024, 768, {0, 0, 512, 384}},
        {0, 600, 1024, 768, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const CLetterbox got = CLetterbox::Fit(c.ww, c.wh, c.lw, c.lh);
        EXPECT_EQ(c.want.x, got.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(c.want.y, got.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(c.want.w, got.w) << c.ww << "x" << c.wh;
        EXPECT_EQ(c.want.h, got.h) << c.ww << "x" << c.wh;
    }
}

TEST(PresenterTest, OpenPresentToggleAndMapCoordinates)
{
    CPresenter presenter;
    EXPECT_FALSE(presenter.IsOpen());
    presenter.Present(CFramebuffer()); // not open: harmless
    presenter.RePresent();
    // Skipping leaves the test here, so machines without a display do not fail it.
    if (!presenter.Open("Render test \xC3\xA9", 640, 400, true))
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    EXPECT_TRUE(presenter.IsOpen());
    ASSERT_NE(nullptr, presenter.Window());
    EXPECT_TRUE(presenter.IsWindowed());
    presenter.SetTitle("Renamed");
    EXPECT_STREQ("Renamed", SDL_GetWindowTitle(presenter.Window()));

    CFramebuffer frame;
    frame.Resize(640, 400);
    frame.Pixels()[0] = 0xFFFF0000;
    presenter.Present(frame);
    presenter.RePresent();
    presenter.PresentBlack();
    presenter.RePresent();

    // Windowed at the logical size: the mapping is the identity.
    float x = 0, y = 0;
    presenter.WindowToLogical(320, 200, x, y);
    EXPECT_FLOAT_EQ(320, x);
    EXPECT_FLOAT_EQ(200, y);

    presenter.SetWindowed(false);
    EXPECT_FALSE(presenter.IsWindowed());
    EXPECT_TRUE(SDL_GetWindowFlags(presenter.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(presenter.Window(), &ww, &wh);
    // The full-screen size depends on the desktop, so the expected box is computed from the actual
    // window.
    const CLetterbox box = CLetterbox::Fit(ww, wh, 640, 400);
    presenter.WindowToLogical(box.x, box.y + box.h / 2, x, y);
    EXPECT_NEAR(0, x, 0.01);
    // Halving the box height drops a fraction, hence the wider tolerance than for x.
    EXPECT_NEAR(200, y, 1);
    int wx = 0, wy = 0;
    presenter.LogicalToWindow(640, 400, wx, wy);
    EXPECT_EQ(box.x + box.w, wx);
    EXPECT_EQ(box.y + box.h, wy);
    presenter.Present(frame);

    presenter.SetWindowed(true);
    EXPECT_TRUE(presenter.IsWindowed());
    EXPECT_FALSE(SDL_GetWindowFlags(presenter.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    presenter.Close();
    EXPECT_FALSE(presenter.IsOpen());
    // A second Close must do nothing.
    presenter.Close();
}

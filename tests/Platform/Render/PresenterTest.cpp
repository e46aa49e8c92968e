/*
 * Drives CPresenter through opening, presenting, switching to full screen and closing, and checks
 * what arrives in the SDL window. The HOLLOWMERE_PRESENT variable selects the surface or the
 * renderer way, so CPresentChoice has to be set before Open is called. Positions in full screen
 * are not fixed numbers: they are worked out with CLetterbox::Fit, which has a table test of its
 * own. Tests that need a window skip themselves if none can be opened.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/Render/Presenter.h"

using namespace platform::render;

namespace
{
// Chooses the way of presenting for one scope.
class CPresentChoice
{
  public:
    explicit CPresentChoice(const char* choice)
    {
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv returned. m_had keeps a variable that was set but empty apart from one that was
        // not set.
        if (const char* old = std::getenv("HOLLOWMERE_PRESENT"))
            m_old = old, m_had = true;
        setenv("HOLLOWMERE_PRESENT", choice, 1);
    }
    ~CPresentChoice()
    {
        if (m_had)
            setenv("HOLLOWMERE_PRESENT", m_old.c_str(), 1);
        else
            unsetenv("HOLLOWMERE_PRESENT");
    }

  private:
    std::string m_old;
    bool m_had = false;
};

// Returns 0xRRGGBB without alpha. SDL_GetRGB hides the channel order of the surface, but the x * 4
// step assumes 4 bytes per pixel; x and y are not checked.
DWORD SurfacePixel(SDL_Surface* surface, int x, int y)
{
    Uint32 raw = 0;
    SDL_LockSurface(surface);
    raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                                           x * 4);
    Uint8 r, g, b;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    SDL_UnlockSurface(surface);
    return DWORD(r) << 16 | DWORD(g) << 8 | b;
}
} // namespace

TEST(PresenterTest, LetterboxFit)
{
    struct Case
    {
        int ww, wh, lw, lh;
        CLetterbox want;
    };
    // The smaller of the two scales wins and the rest is split evenly. For 1920x1080 they are
    // 1.875 and 1.40625, so the picture is 1440x1080 with (1920 - 1440) / 2 = 240 on the left. A
    // window without width gives an empty box, not a division by zero.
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

class PresenterPaths : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PresenterPaths, OpenPresentToggleAndMapCoordinates)
{
    // Declared before the presenter, so the variable is restored after the presenter is gone.
    CPresentChoice choice(GetParam());
    CPresenter presenter;
    EXPECT_FALSE(presenter.IsOpen());
    // Both calls come before Open on purpose and must return without a window.
    presenter.Present(CFramebuffer()); // not open: harmless
    presenter.RePresent();
    if (!presenter.Open("Render test \xC3\xA9", 640, 400, true))
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    EXPECT_TRUE(presenter.IsOpen());
    ASSERT_NE(nullptr, presenter.Window());
    EXPECT_EQ(std::string(GetParam()) == "surface", presenter.UsesSurface());
    EXPECT_TRUE(presenter.IsWindowed());
    presenter.SetTitle("Renamed");
    EXPECT_STREQ("Renamed", SDL_GetWindowTitle(presenter.Window()));

    CFramebuffer frame;
    frame.Resize(640, 400);
    frame.Pixels()[0] = 0xFFFF0000;
    presenter.Present(frame);
    presenter.RePresent();
    presenter.PresentBlack();
    // Repeats the black picture; the frame presented before it is no longer the last one.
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
    // The desktop size is not known beforehand, so the expected box is computed from the window
    // SDL reports.
    const CLetterbox box = CLetterbox::Fit(ww, wh, 640, 400);
    // The left edge of the box at half height must map to x 0 and y 200. Halving box.h can drop
    // half a pixel, hence the wider tolerance for y.
    presenter.WindowToLogical(box.x, box.y + box.h / 2, x, y);
    EXPECT_NEAR(0, x, 0.01);
    EXPECT_NEAR(200, y, 1);
    int wx = 0, wy = 0;
    // The logical size itself is one past the last pixel, so it maps to the exclusive corner of
    // the box.
    presenter.LogicalToWindow(640, 400, wx, wy);
    EXPECT_EQ(box.x + box.w, wx);
    EXPECT_EQ(box.y + box.h, wy);
    presenter.Present(frame);

    presenter.SetWindowed(true);
    EXPECT_TRUE(presenter.IsWindowed());
    // The SDL constant combines several bits; a zero result shows that all of them are clear.
    EXPECT_FALSE(SDL_GetWindowFlags(presenter.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    presenter.Close();
    EXPECT_FALSE(presenter.IsOpen());
    // Closing twice must do no harm.
    presenter.Close();
}

INSTANTIATE_TEST_SUITE_P(BothWays, PresenterPaths, ::testing::Values("surface", "renderer"));

TEST(PresenterTest, SurfaceShowsTheFrameOneToOneAndLetterboxedInFullScreen)
{
    CPresentChoice choice("surface");
    CPresenter presenter;
    if (!presenter.Open("Surface", 640, 400, true))
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    ASSERT_TRUE(presenter.UsesSurface());
    CFramebuffer frame;
    frame.Resize(640, 400);
    // Left half red, right half blue, one green pixel in the top left corner.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            frame.Pixels()[y * 640 + x] = x < 320 ? 0xFFFF0000 : 0xFF0000FF;
    frame.Pixels()[0] = 0xFF00FF00;
    presenter.Present(frame);
    SDL_Surface* surface = SDL_GetWindowSurface(presenter.Window());
    ASSERT_NE(nullptr, surface);
    ASSERT_EQ(640, surface->w);
    ASSERT_EQ(400, surface->h);
    // The green corner pixel shows that the picture is neither shifted nor flipped, while columns
    // 319 and 320 show that the colour edge is not blurred at 1:1.
    EXPECT_EQ(0x00FF00u, SurfacePixel(surface, 0, 0));
    EXPECT_EQ(0xFF0000u, SurfacePixel(surface, 319, 200));
    EXPECT_EQ(0x0000FFu, SurfacePixel(surface, 320, 200));
    EXPECT_EQ(0x0000FFu, SurfacePixel(surface, 639, 399));

    presenter.SetWindowed(false); // shows the last frame again, letterboxed
    // SDL invalidates the window surface when the window changes size, so the earlier pointer must
    // not be used again.
    surface = SDL_GetWindowSurface(presenter.Window());
    ASSERT_NE(nullptr, surface);
    const CLetterbox box = CLetterbox::Fit(surface->w, surface->h, 640, 400);
    if (box.w == 640 && box.h == 400)
        GTEST_SKIP() << "the display is the window's size: nothing to scale";
    const int midY = box.y + box.h / 2;
    // A quarter and three quarters of the width lie well away from the red and blue border, where
    // scaling may mix colours.
    EXPECT_EQ(0xFF0000u, SurfacePixel(surface, box.x + box.w / 4, midY));
    EXPECT_EQ(0x0000FFu, SurfacePixel(surface, box.x + box.w * 3 / 4, midY));
    if (box.y > 0)
    {
        // The last row above the box and the first row below it; both must be black if there is a
        // bar at all.
        EXPECT_EQ(0u, SurfacePixel(surface, box.x + box.w / 4, box.y - 1));
        EXPECT_EQ(0u, SurfacePixel(surface, box.x + box.w / 4, box.y + box.h));
    }
    if (box.x > 0)
    {
        EXPECT_EQ(0u, SurfacePixel(surface, box.x - 1, midY));
        EXPECT_EQ(0u, SurfacePixel(surface, box.x + box.w, midY));
    }
    presenter.PresentBlack();
    EXPECT_EQ(0u, SurfacePixel(surface, box.x + box.w / 4, midY));
}

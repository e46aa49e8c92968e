/*
 * Runs cursors, the window icon, the desktop size and the clipboard against SDL without a real
 * display. Cursor handles have to work before video starts, while it runs and after a restart, so
 * the tests start and stop the video subsystem themselves and leave it down at their end. The
 * embedded pictures are checked pixel by pixel through GetEmbeddedImage, without a window.
 */
#include "Platform/Os/Cursors.h"
#include "Platform/Test/TestApi.h"

#include <SDL.h>

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/Os/Clipboard.h"
#include "Platform/Os/Desktop.h"

using namespace platform::os;

namespace
{
const int kResourceIds[] = {IDC_CURSOR_DOWN,      IDC_CURSOR_LEFT,    IDC_CURSOR_DOWNLEFT,
                            IDC_CURSOR_UPLEFT,    IDC_CURSOR_GLASS,   IDC_CURSOR_RIGHT,
                            IDC_CURSOR_DOWNRIGHT, IDC_CURSOR_UPRIGHT, IDC_CURSOR_UP};

uint32_t Alpha(const SCursorImage& image, int x, int y)
{
    // Pixels are stored row by row with alpha in the top byte: in a picture 32 wide, (25, 25) is
    // element 25 * 32 + 25 = 825. Nothing checks the range, so x and y must lie inside the
    // picture.
    return image.argb[y * image.width + x] >> 24;
}
} // namespace

TEST(Cursors, EveryIdGivesOneLastingHandleBeforeAndAfterVideo)
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO); // the first part runs with no video
    // Taken without video and kept, to be compared with the handles handed out once video runs.
    HCURSOR before[2] = {LoadSystemCursor(IDC_ARROW), LoadSystemCursor(IDC_HAND)};
    EXPECT_NE(before[0], nullptr);
    EXPECT_NE(before[1], nullptr);
    EXPECT_NE(before[0], before[1]);
    EXPECT_EQ(LoadSystemCursor(4711), before[0]) << "unknown system ids show the arrow";
    for (int id : kResourceIds)
        EXPECT_NE(LoadCursorResource(id), nullptr) << id;
    // Unlike an unknown system id, an unknown resource id has no fallback and gives null.
    EXPECT_EQ(LoadCursorResource(103), nullptr);
    EXPECT_EQ(LoadCursorResource(IDI_GAME_ICON), nullptr) << "the icon is no cursor";
    ApplyCursor(before[0]); // no video: harmless

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(LoadSystemCursor(IDC_HAND), before[1]);
    for (int id : kResourceIds)
    {
        HCURSOR cursor = LoadCursorResource(id);
        ASSERT_NE(cursor, nullptr) << id;
        // Asking again gives the same pointer, so handles can be compared to tell cursors apart.
        EXPECT_EQ(LoadCursorResource(id), cursor) << id;
        ApplyCursor(cursor);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << id;
        // A null handle hides the cursor; the next ApplyCursor with a real one has to show it
        // again, which the following round of the loop proves.
        ApplyCursor(nullptr);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << id;
    }
    ApplyCursor(before[1]); // the dummy driver has no system cursors: the default shows
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    HideCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // Across a video restart the handles stay and their SDL cursors are made anew.
    ReleaseCursors();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The same cursor is applied with video down and again after the restart, so the call that
    // could show nothing must not make the later one a no-op.
    ApplyCursor(LoadCursorResource(IDC_CURSOR_UP));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ApplyCursor(LoadCursorResource(IDC_CURSOR_UP));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    ReleaseCursors();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Cursors, ArrowsPointTheNamedWayFromTheirHotSpot)
{
    // Makes the diagonal directions one unit long, as the straight ones are, so the same limits in
    // pixels fit all eight arrows.
    const float d = std::sqrt(0.5f);
    struct
    {
        int id;
        float dx, dy;
    } cases[] = {
        {IDC_CURSOR_RIGHT, 1, 0},    {IDC_CURSOR_LEFT, -1, 0},     {IDC_CURSOR_DOWN, 0, 1},
        {IDC_CURSOR_UP, 0, -1},      {IDC_CURSOR_DOWNRIGHT, d, d}, {IDC_CURSOR_DOWNLEFT, -d, d},
        {IDC_CURSOR_UPRIGHT, d, -d}, {IDC_CURSOR_UPLEFT, -d, -d},
    };
    for (const auto& c : cases)
    {
        SCursorImage image;
        ASSERT_TRUE(GetEmbeddedImage(c.id, image)) << c.id;
        ASSERT_EQ(image.argb.size(), static_cast<size_t>(image.width * image.height));
        ASSERT_GE(image.hotX, 0);
        ASSERT_LT(image.hotX, image.width);
        ASSERT_GE(image.hotY, 0);
        ASSERT_LT(image.hotY, image.height);
        // The hot spot is the tip: far out from the centre in the arrow's direction, on the picture.
        const float hx = image.hotX + 0.5f - image.width / 2.0f, hy = image.hotY + 0.5f - image.height / 2.0f;
        // The dot product is the distance from the centre along the arrow. In a picture 32 wide, a
        // right arrow with hotX 28 gives 28.5 - 16 = 12.5, which passes; a tip on the wrong side
        // gives a negative number.
        EXPECT_GT(hx * c.dx + hy * c.dy, 9.0f) << c.id;
        EXPECT_GT(Alpha(image, image.hotX, image.hotY), 0u) << c.id;
        // Opaque mass leans towards the tip (the head is wider than the shaft),
        // and the far side of the hot spot, past the tip, is clear.
        double sx = 0, sy = 0, sum = 0;
        bool white = false, black = false;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const uint32_t p = image.argb[y * image.width + x];
                // Colours are judged on fully opaque pixels only, since partly clear ones at an
                // edge may hold blended shades.
                if ((p >> 24) == 255)
                {
                    white = white || (p & 0xFFFFFF) == 0xFFFFFF;
                    black = black || (p & 0xFFFFFF) == 0;
                }
                // Sums the offsets from the centre weighted by alpha; divided by sum they give the
                // centre of mass. A fully clear picture would divide zero by zero, and the
                // comparison with NaN then fails the test as it should.
                sx += (p >> 24) * (x + 0.5 - image.width / 2.0);
                sy += (p >> 24) * (y + 0.5 - image.height / 2.0);
                sum += p >> 24;
            }
        EXPECT_GT((sx * c.dx + sy * c.dy) / sum, 0.1) << c.id << ": a mirrored arrow leans the other way";
        EXPECT_TRUE(white && black) << c.id << ": a white arrow with a black rim";
        // Alphas are unsigned and four of them cannot overflow, so the sum is zero only if all
        // four corners are clear. Reading index 31 needs pictures of at least 32 by 32.
        EXPECT_EQ(Alpha(image, 0, 0) + Alpha(image, 31, 0) + Alpha(image, 0, 31) + Alpha(image, 31, 31), 0u)
            << c.id;
    }
}

TEST(Cursors, GlassHotSpotIsTheLensAndTheIconIsAWindowIcon)
{
    SCursorImage glass;
    ASSERT_TRUE(GetEmbeddedImage(IDC_CURSOR_GLASS, glass));
    const uint32_t lens = Alpha(glass, glass.hotX, glass.hotY);
    EXPECT_GT(lens, 0u);
    EXPECT_LT(lens, 255u) << "one sees through the lens";
    EXPECT_EQ(Alpha(glass, 25, 25), 255u) << "the handle, lower right";
    EXPECT_EQ(Alpha(glass, 3, 28) + Alpha(glass, 28, 3), 0u);

    SCursorImage icon;
    ASSERT_TRUE(GetEmbeddedImage(IDI_GAME_ICON, icon));
    EXPECT_EQ(Alpha(icon, 16, 28), 255u);
    // Id 0 names no picture here, while SetWindowIcon below accepts it and reports success.
    EXPECT_FALSE(GetEmbeddedImage(0, icon));

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_TRUE(SetWindowIcon(window, IDI_GAME_ICON));
    EXPECT_TRUE(SetWindowIcon(window, 0));
    EXPECT_FALSE(SetWindowIcon(window, IDC_CURSOR_UP)) << "cursors are no icons";
    EXPECT_FALSE(SetWindowIcon(nullptr, IDI_GAME_ICON));
    // The window has to go before the video subsystem it belongs to.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Desktop, OverrideWinsAndClearingFallsBackToTheDisplay)
{
    platform::test::SetDesktopSize(1280, 800);
    int w = 0, h = 0;
    ASSERT_TRUE(GetDesktopSize(w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 800);
    // A size of zero by zero removes the override, so the next query has to ask SDL.
    platform::test::SetDesktopSize(0, 0);
    ASSERT_TRUE(GetDesktopSize(w, h)) << "video is started on demand";
    EXPECT_EQ(w, 1024) << "the headless drivers' desktop";
    EXPECT_EQ(h, 768);
    // The query above brought video up, so it is shut down here for the tests that follow.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Clipboard, HeadlessClipboardHasNoTextAndChangesNothing)
{
    // A failed read must leave the caller's string alone, so it starts with a value that would
    // show a change.
    std::string text = "kept";
    EXPECT_FALSE(GetClipboardTextCp1252(text));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(GetClipboardTextCp1252(text));
    EXPECT_EQ(text, "kept");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

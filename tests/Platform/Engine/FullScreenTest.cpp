// Full screen on a real X server without a window manager: the whole picture is
// letterboxed on the screen and the pointer maps onto it exactly, after every switch.
// Runs its own Xvfb; skipped when there is none.
#include "EngineTestSupport.h"

#if HAVE_X11
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

using namespace enginetest;
namespace test = platform::test;

namespace
{
const int kScreenW = 1280, kScreenH = 1024; // 5:4, so the 4:3 picture gets bands
const int kW = 1024, kH = 768;
// Divides both 1024 and 768 without a remainder, which the block loops and the click check rely
// on.
const int kBlock = 128; // the picture is 8 x 6 blocks of distinct colours
const int kButtonI = 5, kButtonJ = 3;
const DWORD kButton = 0xFFFFFFFF;

// Columns differ by 28 in red and rows by 36 in green, more than the 12 that Near lets pass, so a
// picture shifted by a whole block is noticed. With i up to 7 and j up to 5, red ends at 226 and
// green at 210: no channel spills into the next and no other block comes near the white button.
// Block (2, 1) gives 86, 66, 210, that is 0xFF5642D2.
DWORD BlockColor(int i, int j)
{
    if (i == kButtonI && j == kButtonJ)
        return kButton;
    const DWORD r = 30 + 28 * i, g = 30 + 36 * j, b = (i + j) % 2 ? 210 : 70;
    return 0xFF000000 | (r << 16) | (g << 8) | b;
}

bool FindInPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) the first part ends at 8 and the second at 13. The start
    // then becomes 14, past the size, and the loop stops.
    while (start <= all.size())
    {
        size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string candidate = all.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A private X server: no window manager ever runs on it.
class CXvfb
{
  public:
    // Lets the server pick a free display number and blocks until it has written that number to
    // the pipe, so no client connects too early. If the program cannot be run, the child exits,
    // the pipe ends with no digits and the result is false.
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0)
                dup2(devnull, 2);
            // The write end of the pipe stays open across exec, and its number is passed as text.
            // With -noreset the server does not reset itself when its last client disconnects.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            // Not exit(): that would run the parent's exit handlers in the child, the removal of
            // temporary folders among them.
            _exit(127);
        }
        // Must come before the read loop. While the parent still held a write end, a child that
        // died early would not end the pipe, and the read would wait forever.
        close(fds[1]);
        if (m_pid < 0)
        {
            close(fds[0]);
            return false;
        }
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (number.empty())
            return false;
        m_display = ":" + number;
        return true;
    }
    // Also ends a server whose Start failed after the fork, as m_pid is set by then. The test for
    // a positive pid matters: kill with -1 would signal all processes this user may signal. The
    // wait keeps a zombie from staying behind.
    ~CXvfb()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct SCapture
{
    std::vector<DWORD> pixels; // 0xAARRGGBB, the whole screen
    // No range check: the caller must keep x and y on the screen. Capture clears the top byte, so
    // a colour compared with the result must be masked to 24 bits as well.
    DWORD At(int x, int y) const { return pixels[size_t(y) * kScreenW + x]; }
};

// Compares red, green and blue and ignores alpha. Each may differ by up to 12: 0x1E and 0x2A
// match, 0x1E and 0x2B do not.
bool Near(DWORD a, DWORD b)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -12 || d > 12)
            return false;
    }
    return true;
}

std::string Hex(DWORD c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06X", unsigned(c & 0xFFFFFF));
    return buffer;
}

// Corners run clockwise from the top left. Fields not set here stay zero.
hgeQuad Quad(float x0, float y0, float x1, float y1, DWORD color)
{
    hgeQuad q = {};
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 4; ++k)
        q.v[k] = {xs[k], ys[k], 0.5f, color, 0, 0};
    q.blend = BLEND_DEFAULT;
    return q;
}

HGE* g_hge;
// The engine callbacks capture nothing, so they reach the engine, the step and the frame count
// through these globals. The step must be set before the loop starts, since calling an empty
// std::function throws.
std::function<bool(int)> g_step; // per frame; true ends the loop
int g_frame;

class FullScreen : public ::testing::Test
{
  protected:
    // The order counts: the server runs first, then the environment names it, and only then is the
    // engine created, so that SDL opens its window there. A skip or a failed assertion leaves
    // early, but TearDown still runs; hence its null checks.
    void SetUp() override
    {
        if (!FindInPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed: the real-window full screen test needs it";
        ASSERT_TRUE(m_server.Start()) << "Xvfb did not start";
        // Copied into a string, because the setenv below may invalidate the pointer that getenv
        // returns.
        m_oldDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        m_x = XOpenDisplay(m_server.Display().c_str());
        ASSERT_NE(nullptr, m_x);

        m_sandbox.reset(new testkit::CSandbox("engine-fullscreen"));
        test::ResetAll();
        hge = g_hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(nullptr, hge);
        hge->System_SetState(HGE_WINDOWED, false); // a fresh profile starts full screen
        hge->System_SetState(HGE_SCREENWIDTH, kW);
        hge->System_SetState(HGE_SCREENHEIGHT, kH);
        hge->System_SetState(HGE_DONTSUSPEND, true);
        hge->System_SetState(HGE_HIDEMOUSE, false);
        hge->System_SetState(HGE_FRAMEFUNC, [] { return g_step(++g_frame); });
        // Draws the same still picture each frame, so it does not matter which frame a capture
        // hits.
        hge->System_SetState(HGE_RENDERFUNC,
                             []
                             {
                                 g_hge->Gfx_BeginScene();
                                 g_hge->Gfx_Clear(0xFF000000);
                                 for (int j = 0; j < kH / kBlock; ++j)
                                     for (int i = 0; i < kW / kBlock; ++i)
                                     {
                                         const hgeQuad q = Quad(float(i * kBlock), float(j * kBlock),
                                                                float((i + 1) * kBlock),
                                                                float((j + 1) * kBlock), BlockColor(i, j));
                                         g_hge->Gfx_RenderQuad(&q);
                                     }
                                 g_hge->Gfx_EndScene();
                                 return false;
                             });
        ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
        g_frame = 0;
    }
    void TearDown() override
    {
        if (hge)
        {
            hge->System_Shutdown();
            hge->Release();
        }
        test::ResetAll();
        if (m_x)
            XCloseDisplay(m_x);
        if (!m_oldDriver.empty())
            setenv("SDL_VIDEODRIVER", m_oldDriver.c_str(), 1);
    }

    // Runs frames (about 20 ms apart) until step answers true.
    void Run(std::function<bool(int)> step)
    {
        // The sleep gives the X server, a separate process, real time to show the window and
        // deliver events between frames.
        g_step = [step](int frame)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return step(frame);
        };
        g_frame = 0;
        // A cap for a step that never answers true: 400 frames are at least 8 seconds.
        test::QuitAfterFrames(400);
        hge->System_Start();
    }
    // Frames count from 1, so the default runs 15 of them, at least 300 ms.
    void Settle(int frames = 15)
    {
        Run([frames](int frame) { return frame >= frames; });
    }
    // Both key events are queued before the loop runs, and Settle then handles them. A failed
    // ASSERT leaves only this helper; the test goes on.
    void AltEnter()
    {
        ASSERT_TRUE(test::PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT));
        ASSERT_TRUE(test::PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT));
        Settle();
    }

    SCapture Capture()
    {
        // Waits until the server has handled this connection's requests; False keeps its queued
        // events.
        XSync(m_x, False);
        SCapture capture;
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), 0, 0, kScreenW, kScreenH, AllPlanes, ZPixmap);
        if (!image)
        {
            ADD_FAILURE() << "cannot read the screen";
            // Full size even on failure, so that At stays within the vector and the checks fail
            // instead of crashing.
            capture.pixels.assign(size_t(kScreenW) * kScreenH, 0);
            return capture;
        }
        capture.pixels.resize(size_t(kScreenW) * kScreenH);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                capture.pixels[size_t(y) * kScreenW + x] = DWORD(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
        return capture;
    }

    // Where the screen must show the picture: the largest 4:3 box, centred.
    struct SBox
    {
        double x, y, w, h;
    };
    static SBox FullScreenBox()
    {
        // min(1.25, 1.333) is 1.25, so the picture becomes 1280 x 960 at (0, 32), with bands of 32
        // rows above and below.
        const double scale = std::min(double(kScreenW) / kW, double(kScreenH) / kH);
        const double w = kW * scale, h = kH * scale;
        return {(kScreenW - w) / 2, (kScreenH - h) / 2, w, h};
    }
    // Cuts off fractions. In full screen the button's centre (704, 448) goes to (880, 592).
    static void ToScreen(const SBox& box, double lx, double ly, int& sx, int& sy)
    {
        sx = int(box.x + lx * box.w / kW);
        sy = int(box.y + ly * box.h / kH);
    }

    // Every block's centre and every corner of the picture sits where the box says,
    // with the framebuffer's colour; the bands around it are black.
    void ExpectPictureIn(const SBox& box, const char* when)
    {
        std::vector<DWORD> frame;
        int fw = 0, fh = 0;
        // The framebuffer is expected to keep the picture's size in both modes; only the showing
        // of it is scaled.
        ASSERT_TRUE(test::CopyFramebuffer(frame, fw, fh));
        ASSERT_EQ(kW, fw);
        ASSERT_EQ(kH, fh);
        const SCapture screen = Capture();
        int wrong = 0;
        std::string first;
        auto check = [&](double lx, double ly)
        {
            int sx, sy;
            ToScreen(box, lx, ly, sx, sy);
            const DWORD want = frame[size_t(ly) * kW + size_t(lx)] & 0xFFFFFF;
            // A point off the screen counts as wrong: Near drops the top byte, and the remaining
            // 0xADBEEF is not close to any block colour.
            const DWORD got =
                sx >= 0 && sy >= 0 && sx < kScreenW && sy < kScreenH ? screen.At(sx, sy) : 0xDEADBEEF;
            // The count goes up only on a mismatch, and only the first one is described.
            if (!Near(want, got) && wrong++ == 0)
                first = "picture (" + std::to_string(int(lx)) + ", " + std::to_string(int(ly)) +
                        ") at screen (" + std::to_string(sx) + ", " + std::to_string(sy) + "): want " +
                        Hex(want) + ", got " + Hex(got);
        };
        for (int j = 0; j < kH / kBlock; ++j)
            for (int i = 0; i < kW / kBlock; ++i)
                check(i * kBlock + kBlock / 2, j * kBlock + kBlock / 2);
        // The centres alone would miss a picture cut off at its edges. In full screen the corner
        // point (6, 6) lands on (7, 39).
        const double inset = 6;
        check(inset, inset);
        check(kW - 1 - inset, inset);
        check(inset, kH - 1 - inset);
        check(kW - 1 - inset, kH - 1 - inset);
        EXPECT_EQ(0, wrong) << when << ": " << first;

        // Just outside the box (where there is room), black.
        const int bands[][2] = {{int(box.x) - 4, int(box.y + box.h / 2)},
                                {int(box.x + box.w) + 4, int(box.y + box.h / 2)},
                                {int(box.x + box.w / 2), int(box.y) - 4},
                                {int(box.x + box.w / 2), int(box.y + box.h) + 4}};
        for (const auto& p : bands)
        {
            // In full screen the side points, x -4 and 1284, are off the screen and skipped; rows
            // 28 and 996 are checked.
            if (p[0] >= 0 && p[1] >= 0 && p[0] < kScreenW && p[1] < kScreenH)
            {
                EXPECT_EQ(0u, screen.At(p[0], p[1])) << when << ": band at (" << p[0] << ", " << p[1] << ")";
            }
        }
    }

    // The pointer put on the screen over the button's centre reads as that point of
    // the picture, and a click there lands on the button.
    void ExpectClickOnButton(const SBox& box, const char* when)
    {
        // Off the centre by 17 and 23, still inside the block: (721, 425), which is (901, 563) in
        // full screen.
        const double lx = kButtonI * kBlock + kBlock / 2 + 17, ly = kButtonJ * kBlock + kBlock / 2 - 23;
        int sx, sy;
        ToScreen(box, lx, ly, sx, sy);
        XWarpPointer(m_x, None, DefaultRootWindow(m_x), 0, 0, 0, 0, sx, sy);
        XSync(m_x, False);
        Settle(5);
        // Makes sure the picture is really under the pointer before the mapping is judged. The
        // match is exact, as the inside of a block has one colour.
        ASSERT_EQ(kButton & 0xFFFFFF, Capture().At(sx, sy)) << when << ": the pointer is not over the button";
        float mx = -1, my = -1;
        hge->Input_GetMousePos(&mx, &my);
        // In full screen 0.81: screen (901, 563) maps back to (720.8, 424.8), 0.2 away from the
        // point asked for.
        const double tolerance = double(kW) / box.w + 0.01; // one screen pixel
        EXPECT_NEAR(lx, mx, tolerance) << when;
        EXPECT_NEAR(ly, my, tolerance) << when;

        SDL_SysWMinfo info;
        // SDL requires the version to be filled in before the call, which fails otherwise.
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(test::Window(), &info));
        const Window window = info.info.x11.window;
        int wx = 0, wy = 0;
        Window child;
        // A button event carries its position relative to the window as well as to the root, so
        // the screen point is translated.
        XTranslateCoordinates(m_x, DefaultRootWindow(m_x), window, sx, sy, &wx, &wy, &child);
        for (int type : {ButtonPress, ButtonRelease})
        {
            XEvent ev = {};
            ev.xbutton.type = type;
            ev.xbutton.display = m_x;
            ev.xbutton.window = window;
            ev.xbutton.root = DefaultRootWindow(m_x);
            ev.xbutton.x = wx;
            ev.xbutton.y = wy;
            ev.xbutton.x_root = sx;
            ev.xbutton.y_root = sy;
            ev.xbutton.button = Button1;
            ev.xbutton.same_screen = True;
            // X reports the button state from just before the event: nothing held at the press,
            // button 1 held at the release.
            ev.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            XSendEvent(m_x, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
        }
        XSync(m_x, False);
        bool clicked = false;
        float cx = -1, cy = -1;
        // The step refers to locals of this method and stays in g_step afterwards, so the loop
        // must be started again only through Run, which replaces it first. It empties the event
        // queue each frame and gives up after 25 frames.
        Run(
            [&](int frame)
            {
                hgeInputEvent ev;
                while (hge->Input_GetEvent(&ev))
                    if (ev.type == INPUT_MBUTTONDOWN && ev.key == HGEK_LBUTTON)
                        clicked = true, cx = ev.x, cy = ev.y;
                return clicked || frame >= 25;
            });
        ASSERT_TRUE(clicked) << when << ": no click arrived";
        EXPECT_EQ(kButtonI, int(cx) / kBlock) << when << ": the click missed the button (x " << cx << ")";
        EXPECT_EQ(kButtonJ, int(cy) / kBlock) << when << ": the click missed the button (y " << cy << ")";
        EXPECT_NEAR(lx, cx, tolerance) << when;
        EXPECT_NEAR(ly, cy, tolerance) << when;
    }

    // Stopped by its destructor, after TearDown has shut the engine down and closed m_x. Xlib ends
    // the process by default when a connected server goes away.
    CXvfb m_server;
    std::string m_oldDriver;
    Display* m_x = nullptr;
    std::unique_ptr<testkit::CSandbox> m_sandbox;
    HGE* hge = nullptr;
};

// Goes from full screen to windowed and back, checking picture and pointer each time, since a
// mapping left over from the previous mode would show only after a switch.
TEST_F(FullScreen, ShowsTheWholePictureAndMapsThePointerOnEverySwitch)
{
    Settle();
    ExpectPictureIn(FullScreenBox(), "at start");
    ExpectClickOnButton(FullScreenBox(), "at start");

    AltEnter();
    EXPECT_TRUE(hge->System_GetState(HGE_WINDOWED));
    // No window manager places it: the window shows the picture 1:1 where it is.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(test::Window(), &wx, &wy);
    ExpectPictureIn({double(wx), double(wy), double(kW), double(kH)}, "windowed");
    ExpectClickOnButton({double(wx), double(wy), double(kW), double(kH)}, "windowed");

    AltEnter();
    EXPECT_FALSE(hge->System_GetState(HGE_WINDOWED));
    ExpectPictureIn(FullScreenBox(), "after Alt+Enter twice");
    ExpectClickOnButton(FullScreenBox(), "after Alt+Enter twice");

    // Two more switches, each with its own settling time; the picture must not drift as they add
    // up.
    AltEnter();
    AltEnter();
    ExpectPictureIn(FullScreenBox(), "after four switches");
}
} // namespace
#else
// Has the same name as the real test, so a build without X11 reports a skip rather than no test at
// all.
TEST(FullScreen, ShowsTheWholePictureAndMapsThePointerOnEverySwitch)
{
    GTEST_SKIP() << "built without the X11 headers: the real-window full screen test needs them";
}
#endif

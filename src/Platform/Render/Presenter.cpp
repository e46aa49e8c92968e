#include "Platform/Render/Presenter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include <SDL.h>
#include <SDL_syswm.h>
#if HAVE_X11
#include <X11/Xlib.h>
#endif

#include "Platform/Render/RenderLog.h"
#include "Platform/Render/Scale.h"

namespace platform
{
namespace render
{
CLetterbox CLetterbox::Fit(int winW, int winH, int logW, int logH)
{
    CLetterbox box;
    if (winW <= 0 || winH <= 0 || logW <= 0 || logH <= 0)
        return box;
    // Whole-pixel scaled size that keeps the aspect, centred.
    if (int64_t(winW) * logH <= int64_t(winH) * logW)
    {
        box.w = winW;
        box.h = int((int64_t(winW) * logH + logW / 2) / logW);
    }
    else
    {
        // The window is wider than the picture, so height decides. A 640x480 picture in 1920x1080
        // becomes 1440x1080 at x 240, y 0. The 64-bit products avoid overflow, and adding half the
        // divisor rounds to the nearest pixel.
        box.h = winH;
        box.w = int((int64_t(winH) * logW + logH / 2) / logH);
    }
    box.x = (winW - box.w) / 2;
    box.y = (winH - box.h) / 2;
    return box;
}

namespace
{
// HOLLOWMERE_PRESENT: "surface" (the default) or "renderer".
bool SurfaceChosen()
{
    const char* choice = std::getenv("HOLLOWMERE_PRESENT");
    if (!choice || !*choice || std::strcmp(choice, "surface") == 0)
        return true;
    if (std::strcmp(choice, "renderer") == 0)
        return false;
    LogWarning("HOLLOWMERE_PRESENT=%s is neither \"surface\" nor \"renderer\"; using the surface", choice);
    return true;
}
} // namespace

bool CPresenter::WithoutWindowManager(SDL_Window* window)
{
#if HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its window on the root.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && count == 0;
#else
    (void)window;
    return false;
#endif
}

CPresenter::~CPresenter()
{
    Close();
}

bool CPresenter::Open(const std::string& titleUtf8, int width, int height, bool windowed)
{
    Close();
    if (width <= 0 || height <= 0)
    {
        LogError("cannot open a window of %dx%d", width, height);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        LogError("cannot start video: %s", SDL_GetError());
        return false;
    }
    m_videoInit = true;
    m_width = width;
    m_height = height;
    m_windowed = windowed;
    // Full screen starts as a window that already covers the display: without a
    // window manager nobody else resizes it (see EnterFullScreen).
    SDL_Rect bounds{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    if (!windowed && SDL_GetDisplayBounds(0, &bounds) != 0)
        bounds = SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless =
        driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    // Made hidden: full screen is switched on before the window shows. Without a
    // window manager SDL would wait 100 ms for one to answer the switch; then the
    // window that covers the display is the full screen (see SetWindowed).
    const Uint32 flags = SDL_WINDOW_HIDDEN;
    // Presentation waits for the display's refresh where there is one, so that a
    // still screen does not burn the processor; SDL's SDL_RENDER_VSYNC hint (also
    // an environment variable) turns it off. Headless drivers have no refresh.
    const bool vsync = !headless && SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE);
    m_useSurface = SurfaceChosen();
    if (m_useSurface)
    {
        // The window's surface straight through X shared memory: left to itself SDL
        // would back the surface with its OpenGL renderer, loading the GL stack for
        // one copy a frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_window = SDL_CreateWindow(titleUtf8.c_str(), bounds.x, bounds.y, bounds.w, bounds.h, flags);
        if (!m_window)
        {
            LogError("cannot create the window: %s", SDL_GetError());
            Close();
            return false;
        }
        ShowFirst();
        if (!SDL_GetWindowSurface(m_window))
        {
            LogError("cannot use the window's surface: %s", SDL_GetError());
            Close();
            return false;
        }
        m_refresh = std::chrono::steady_clock::duration(0);
        if (vsync)
        {
            // The surface cannot wait for the display: frames are held to its
            // refresh interval instead (60 Hz where the display does not say).
            SDL_DisplayMode mode;
            int hz = 60;
            if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0)
                hz = mode.refresh_rate;
            m_refresh = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1.0 / hz));
            m_nextRefresh = std::chrono::steady_clock::now();
        }
        PresentBlack();
        return true;
    }
    // Made for OpenGL at once: the renderer would otherwise make the window again.
    if (!headless)
        m_window = SDL_CreateWindow(titleUtf8.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
                                    flags | SDL_WINDOW_OPENGL);
    if (!m_window)
        m_window = SDL_CreateWindow(titleUtf8.c_str(), bounds.x, bounds.y, bounds.w, bounds.h, flags);
    if (!m_window)
    {
        LogError("cannot create the window: %s", SDL_GetError());
        Close();
        return false;
    }
    ShowFirst();
    // SDL's SDL_RENDER_VSYNC hint overrides this flag.
    const Uint32 vsyncFlag = headless ? 0 : SDL_RENDERER_PRESENTVSYNC;
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, vsyncFlag);
    if (!m_renderer)
    {
        LogError("cannot create a renderer: %s", SDL_GetError());
        Close();
        return false;
    }
    // Smooth scaling when full screen stretches the frame; 1:1 is unaffected.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!EnsureTexture(width, height))
    {
        Close();
        return false;
    }
    PresentBlack();
    return true;
}

void CPresenter::ShowFirst()
{
    m_ownFullScreen = false;
    if (!m_windowed)
    {
        if (WithoutWindowManager(m_window))
        {
            m_ownFullScreen = true;
            SDL_SetWindowBordered(m_window, SDL_FALSE);
        }
        else if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            LogError("cannot switch to full screen: %s", SDL_GetError());
    }
    SDL_ShowWindow(m_window);
}

void CPresenter::Close()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_texWidth = m_texHeight = 0;
    m_last = CFramebuffer();
    m_showLast = false;
    m_useSurface = false;
    m_ownFullScreen = false;
    m_scaled.clear();
    m_scratch.clear();
    m_scalePool.SetWorkers(0);
    m_scratches.clear();
    m_refresh = std::chrono::steady_clock::duration(0);
    if (m_videoInit)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoInit = false;
}

void CPresenter::SetTitle(const std::string& titleUtf8)
{
    if (m_window)
        SDL_SetWindowTitle(m_window, titleUtf8.c_str());
}

void CPresenter::SetWindowed(bool windowed)
{
    if (!m_window)
    {
        m_windowed = windowed;
        return;
    }
    if (windowed == m_windowed)
    {
        RePresent();
        return;
    }
    if (!windowed && WithoutWindowManager(m_window))
    {
        // Nobody would answer SDL's switch: the window covers the display itself.
        m_ownFullScreen = true;
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        CoverDisplay();
        m_windowed = false;
        RePresent();
        return;
    }
    if (windowed && m_ownFullScreen)
    {
        m_ownFullScreen = false;
        SDL_SetWindowBordered(m_window, SDL_TRUE);
    }
    else
    {
        if (!windowed)
            CoverDisplay();
        if (SDL_SetWindowFullscreen(m_window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        {
            LogError("cannot switch to %s: %s", windowed ? "a window" : "full screen", SDL_GetError());
            return;
        }
    }
    m_windowed = windowed;
    if (windowed)
    {
        SDL_SetWindowSize(m_window, m_width, m_height);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    RePresent();
}

void CPresenter::CoverDisplay()
{
    // Desktop full screen only asks the window manager to resize the window, yet
    // SDL takes the display's size for the window's at once. With no window
    // manager (a bare X server, a kiosk) the window kept its old size and place,
    // and the letterbox and the mouse were computed for a window that was not
    // there. Moving and sizing the window over the display first makes both true
    // with or without a window manager.
    const int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_Rect bounds;
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return;
    SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
    SDL_SetWindowSize(m_window, bounds.w, bounds.h);
}

bool CPresenter::EnsureTexture(int width, int height)
{
    if (m_texture && m_texWidth == width && m_texHeight == height)
        return true;
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture)
    {
        LogError("cannot create the screen texture: %s", SDL_GetError());
        m_texWidth = m_texHeight = 0;
        return false;
    }
    m_texWidth = width;
    m_texHeight = height;
    return true;
}

CLetterbox CPresenter::Box() const
{
    int ww = m_width, wh = m_height;
    // Window units are used here because callers convert window positions, which can differ from
    // renderer pixels on high density displays.
    if (m_window)
        SDL_GetWindowSize(m_window, &ww, &wh);
    return CLetterbox::Fit(ww, wh, m_width, m_height);
}

void CPresenter::WaitForRefresh()
{
    if (m_refresh.count() <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextRefresh)
    {
        std::this_thread::sleep_until(m_nextRefresh);
        m_nextRefresh += m_refresh;
    }
    else
        m_nextRefresh = now + m_refresh; // late: out at once
}

void CPresenter::Scale(DWORD* dst, int dw, int dh, int dstPitch)
{
    // Scaling (or the copy at 1:1) is most of showing a frame: it runs in row blocks
    // on a few threads while the rasterizer draws the next frame (the same bytes as
    // on one thread).
    constexpr int kThreads = 4, kRows = 64;
    if (dh < 2 * kRows)
    {
        ScaleBilinear(m_last.Pixels(), m_last.Width(), m_last.Height(), m_last.Width(), dst, dw, dh, dstPitch,
                      m_scratch);
        return;
    }
    m_scalePool.SetWorkers(kThreads - 1);
    m_scratches.resize(kThreads);
    std::atomic<int> slots{0}, next{0};
    const int blocks = (dh + kRows - 1) / kRows;
    m_scalePool.Run(
        [&]
        {
            std::vector<DWORD>& scratch = m_scratches[size_t(slots.fetch_add(1))];
            for (int b; (b = next.fetch_add(1)) < blocks;)
                ScaleBilinearRows(m_last.Pixels(), m_last.Width(), m_last.Height(), m_last.Width(), dst, dw,
                                  dh, dstPitch, b * kRows, (b + 1) * kRows, scratch);
        });
}

void CPresenter::DrawInto(SDL_Surface* surface, bool withFrame)
{
    const CLetterbox box =
        withFrame ? CLetterbox::Fit(surface->w, surface->h, m_width, m_height) : CLetterbox();
    if (box.w <= 0 || box.h <= 0 || m_last.Width() <= 0)
    {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        return;
    }
    // The bands around the picture.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bands[4] = {{0, 0, surface->w, box.y},
                               {0, box.y + box.h, surface->w, surface->h - box.y - box.h},
                               {0, box.y, box.x, box.h},
                               {box.x + box.w, box.y, surface->w - box.x - box.w, box.h}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0)
            SDL_FillRect(surface, &band, black);

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return;
    const Uint32 format = surface->format->format;
    Uint8* corner = static_cast<Uint8*>(surface->pixels) + size_t(box.y) * surface->pitch +
                    size_t(box.x) * surface->format->BytesPerPixel;
    const bool scaled = box.w != m_last.Width() || box.h != m_last.Height();
    if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && surface->pitch % 4 == 0)
        Scale(reinterpret_cast<DWORD*>(corner), box.w, box.h, surface->pitch / 4);
    else if (!scaled)
        SDL_ConvertPixels(box.w, box.h, SDL_PIXELFORMAT_ARGB8888, m_last.Pixels(), m_last.Width() * 4, format,
                          corner, surface->pitch);
    else
    {
        m_scaled.resize(size_t(box.w) * size_t(box.h));
        ScaleBilinear(m_last.Pixels(), m_last.Width(), m_last.Height(), m_last.Width(), m_scaled.data(),
                      box.w, box.h, box.w, m_scratch);
        SDL_ConvertPixels(box.w, box.h, SDL_PIXELFORMAT_ARGB8888, m_scaled.data(), box.w * 4, format, corner,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

void CPresenter::ShowOnSurface(bool withFrame, bool paced)
{
    // Asked for every time: a size change (full screen) makes a new surface.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface)
    {
        LogError("cannot use the window's surface: %s", SDL_GetError());
        return;
    }
    DrawInto(surface, withFrame);
    if (paced)
        WaitForRefresh();
    if (SDL_UpdateWindowSurface(m_window) != 0)
        LogError("cannot show the frame: %s", SDL_GetError());
}

void CPresenter::Show(bool withFrame, bool paced)
{
    if (m_useSurface)
    {
        if (m_window)
            ShowOnSurface(withFrame, paced);
        return;
    }
    if (!m_renderer)
        return;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (withFrame && m_texture)
    {
        // The renderer's output may have more pixels than the window (high density displays).
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
        const CLetterbox box = CLetterbox::Fit(ow, oh, m_width, m_height);
        SDL_Rect dst{box.x, box.y, box.w, box.h};
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    }
    SDL_RenderPresent(m_renderer);
}

void CPresenter::Present(const CFramebuffer& frame)
{
    if (!m_window || frame.Width() <= 0 || frame.Height() <= 0)
        return;
    if (!m_useSurface && (!m_renderer || !EnsureTexture(frame.Width(), frame.Height())))
        return;
    m_last = frame;
    ShowLast();
}

void CPresenter::PresentTaking(CFramebuffer& frame)
{
    if (!m_window || frame.Width() <= 0 || frame.Height() <= 0)
        return;
    if (!m_useSurface && (!m_renderer || !EnsureTexture(frame.Width(), frame.Height())))
        return;
    std::swap(m_last, frame);
    ShowLast();
}

void CPresenter::ShowLast()
{
    m_showLast = true;
    if (!m_useSurface)
        SDL_UpdateTexture(m_texture, nullptr, m_last.Pixels(), m_last.Width() * 4);
    Show(true, true);
}

void CPresenter::PresentBlack()
{
    // A later RePresent then stays black, although the last frame's copy is kept.
    m_showLast = false;
    Show(false);
}

void CPresenter::RePresent()
{
    if (m_useSurface)
    {
        Show(m_showLast);
        return;
    }
    if (!m_renderer)
        return;
    if (m_showLast && EnsureTexture(m_last.Width(), m_last.Height()))
    {
        // Upload again: a renderer reset may have lost the texture's contents.
        SDL_UpdateTexture(m_texture, nullptr, m_last.Pixels(), m_last.Width() * 4);
        Show(true);
    }
    else
        Show(false);
}

void CPresenter::WindowToLogical(int wx, int wy, float& x, float& y) const
{
    const CLetterbox box = Box();
    if (box.w <= 0 || box.h <= 0)
    {
        x = float(wx);
        y = float(wy);
        return;
    }
    // With the 1440x1080 box at x 240, window point (960, 540) gives (720 * 640 / 1440, 540 * 480
    // / 1080) = (320, 240). Points on the bars fall outside the logical range and are not clamped.
    x = float(double(wx - box.x) * m_width / box.w);
    y = float(double(wy - box.y) * m_height / box.h);
}

void CPresenter::LogicalToWindow(float x, float y, int& wx, int& wy) const
{
    const CLetterbox box = Box();
    if (m_width <= 0 || m_height <= 0 || box.w <= 0 || box.h <= 0)
    {
        wx = int(std::lround(x));
        wy = int(std::lround(y));
        return;
    }
    // The inverse mapping, rounded to whole window units: logical x 320 gives 240 + 720 = 960 in
    // the same example.
    wx = box.x + int(std::lround(double(x) * box.w / m_width));
    wy = box.y + int(std::lround(double(y) * box.h / m_height));
}
} // namespace render
} // namespace platform

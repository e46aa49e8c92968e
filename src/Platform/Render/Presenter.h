#pragma once
// The SDL window that shows the framebuffer, scaled and letterboxed to keep the
// aspect. Full screen is desktop full screen: the display mode never changes.
// Two ways to show it: the window's own surface (X shared memory; no OpenGL is
// loaded, our own scaling), the default, or SDL's renderer with a streaming
// texture. HOLLOWMERE_PRESENT=renderer (or =surface) chooses.
#include <chrono>
#include <string>
#include <vector>

#include "Platform/Types/WinTypes.h"
#include "Platform/Render/BandPool.h"
#include "Platform/Render/Framebuffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform
{
namespace render
{
// Where a logical screen of logW x logH lands in a window of winW x winH.
struct CLetterbox
{
    int x = 0, y = 0, w = 0, h = 0;
    static CLetterbox Fit(int winW, int winH, int logW, int logH);
};

class CPresenter
{
  public:
    CPresenter() = default;
    ~CPresenter();
    CPresenter(const CPresenter&) = delete;
    CPresenter& operator=(const CPresenter&) = delete;

    bool Open(const std::string& titleUtf8, int width, int height, bool windowed); // shows a black frame
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    SDL_Window* Window() const { return m_window; }
    bool UsesSurface() const { return m_useSurface; } // else SDL's renderer
    void SetTitle(const std::string& titleUtf8);
    void SetWindowed(bool windowed); // windowed <-> desktop full screen
    bool IsWindowed() const { return m_windowed; }
    void Present(const CFramebuffer& frame); // also remembered for RePresent
    void PresentTaking(CFramebuffer& frame); // the same without a copy: frame gets the buffer shown before
    void PresentBlack();
    void RePresent();                                               // expose: show the last frame again
    void WindowToLogical(int wx, int wy, float& x, float& y) const; // undo the letterbox
    void LogicalToWindow(float x, float y, int& wx, int& wy) const;

  private:
    CLetterbox Box() const;
    void CoverDisplay(); // a window over the whole display, before it goes full screen
    void ShowFirst();    // full screen as m_windowed says, then shown
    static bool WithoutWindowManager(SDL_Window* window); // known to run on an X server without one
    bool EnsureTexture(int width, int height);
    void Show(bool withFrame, bool paced = false); // paced: a new frame, held to the refresh
    void ShowOnSurface(bool withFrame, bool paced);
    void DrawInto(SDL_Surface* surface, bool withFrame);
    void WaitForRefresh();
    void ShowLast();                                      // m_last as a new frame
    void Scale(DWORD* dst, int dw, int dh, int dstPitch); // m_last into dst

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0, m_height = 0;       // logical size
    int m_texWidth = 0, m_texHeight = 0; // streaming texture size
    bool m_windowed = true;
    bool m_videoInit = false;
    CFramebuffer m_last; // the last frame presented
    bool m_showLast = false;
    bool m_useSurface = false;
    bool m_ownFullScreen = false;           // full screen as a window over the display (no window manager)
    std::vector<DWORD> m_scaled, m_scratch; // surface path: scaling buffers
    CBandPool m_scalePool;                  // scaling on several threads
    std::vector<std::vector<DWORD>> m_scratches;
    // Surface path with vsync asked for: the surface cannot wait for the display,
    // so frames are held to its refresh interval.
    std::chrono::steady_clock::duration m_refresh{0};
    std::chrono::steady_clock::time_point m_nextRefresh;
};
} // namespace render
} // namespace platform

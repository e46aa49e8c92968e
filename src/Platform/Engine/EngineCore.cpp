#include "Platform/Engine/EngineCore.h"

#include <SDL2/SDL.h>

#include <cstdarg>
#include <cstdlib>
#include <mutex>

#include "Platform/Engine/CloseRequest.h"
#include "Platform/Files/EngineMutex.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Input/VirtualKeys.h"
#include "Platform/Log/Log.h"
#include "Platform/Os/Encoding.h"
#include "Platform/Render/ImageCodec.h"

namespace platform
{
namespace engine
{
CEngineCore& CEngineCore::Instance()
{
    // Never destroyed: late calls from static destructors must still find it.
    static CEngineCore* engine = new CEngineCore();
    return *engine;
}

CEngineCore::CEngineCore()
    : m_guard([this](const char* call) { System_Log("%s called from another thread: ignored", call); }),
      m_resources(m_log), m_graphics(m_log, m_resources), m_events(*this, m_graphics.Presenter()),
      m_switcher(*this, &NativeKeyboard()), m_loop(*this), m_window(m_graphics.Presenter())
{
    ResetToDefaults();
}

void CEngineCore::AddRef()
{
    if (m_guard.AddRef() && !m_initiated)
        m_guard.AdoptThisThread();
}

void CEngineCore::Release()
{
    if (m_guard.Release() != 1)
        return; // not the last reference (or none was held)
    // The last reference: back to a fresh engine, as if it had been destroyed.
    if (m_initiated && m_guard.IsMainThread())
    {
        m_guard.SetReferences(1); // keep the calls below alive
        System_Shutdown();
        m_guard.SetReferences(0);
    }
    ResetToDefaults();
}

void CEngineCore::ResetToDefaults()
{
    m_settings = SEngineSettings();
    m_error.clear();
    logging::SetSink(nullptr);
    m_log.Close();
    m_ini.SetPath("");
    m_random.Seed(1);
    m_resources.RemoveAllPacks();
    if (!m_initiated)
        m_graphics.FreeAllTextures();
    m_events.Reset();
    m_switcher.Reset();
    m_loop.Reset();
    m_window.ResetCursor();
}

void CEngineCore::SetError(const char* format, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    m_error = buf;
    m_log.WriteLine(m_error);
}

// ---- system ---------------------------------------------------------------

bool CEngineCore::System_Initiate()
{
    if (!m_guard.Allows())
        return false;
    if (m_initiated)
        return true;
    m_guard.AdoptThisThread();
    // A window close already asks the exit function; a second SDL_QUIT for the same
    // close would ask it twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SIGTERM and SIGINT are ours (CloseRequest): they must also stop a running script.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        SetError("Can't initialize SDL video: %s", SDL_GetError());
        return false;
    }
    m_videoInit = true;
    if (m_settings.screenWidth <= 0 || m_settings.screenHeight <= 0 ||
        m_settings.screenWidth > render::kMaxImageSide || m_settings.screenHeight > render::kMaxImageSide)
    {
        SetError("Can't create the window: bad screen size %dx%d", m_settings.screenWidth,
                 m_settings.screenHeight);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_videoInit = false;
        return false;
    }
    if (!m_graphics.Open(os::Cp1252ToUtf8(m_settings.title), m_settings.screenWidth, m_settings.screenHeight,
                         m_settings.windowed, m_settings.textureClamp))
    {
        SetError("Can't create the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_videoInit = false;
        return false;
    }
    ApplyIcon();
    m_graphics.Presenter().PresentBlack(); // once more now that the graphics run
    m_events.Start();
    m_loop.RestartTimer();
    m_initiated = true;
    ApplyCursorRule(true);
    if (COsKeyboard* keyboard = m_switcher.Keyboard())
        keyboard->Install();
    InstallCloseWatch(m_guard.MainThread());
    return true;
}

void CEngineCore::System_Shutdown()
{
    if (!m_guard.Allows() || !m_initiated || !m_guard.OnMainThread("System_Shutdown"))
        return;
    if (COsKeyboard* keyboard = m_switcher.Keyboard())
        keyboard->Remove(); // first of all
    RemoveCloseWatch();
    m_events.Stop();
    m_graphics.Close();
    m_switcher.Reset();
    m_initiated = false;
    m_window.ForgetAppliedCursor();
    if (m_videoInit)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_videoInit = false;
}

bool CEngineCore::System_Start()
{
    if (!m_guard.Allows("System_Start"))
        return false;
    if (!m_initiated)
    {
        SetError("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!m_settings.frameFunc)
    {
        SetError("System_Start: No frame function defined");
        return false;
    }
    return m_loop.Start();
}

// The outermost loop starts as active as the window is: a window that lost the
// focus before this loop began stays inactive until the focus comes back, and
// that return is reported like any other.
void CEngineCore::OnOutermostBegin()
{
    m_events.BeginOutermost();
}

void CEngineCore::OnOutermostEnd()
{
    m_events.EndOutermost();
    ApplyCursorRule();
}

void CEngineCore::PumpLoopEvents()
{
    m_events.Pump();
    ApplyCursorRule();
}

void CEngineCore::EndInputFrame()
{
    m_events.EndFrame();
}

void CEngineCore::OnActiveChanged(bool active)
{
    if (!active && m_settings.focusLostFunc)
        m_settings.focusLostFunc();
    else if (active && m_settings.focusGainFunc)
        m_settings.focusGainFunc();
    m_switcher.OnActivate(active);
    ApplyCursorRule();
}

bool CEngineCore::OnHookKey(int vk)
{
    COsKeyboard* keyboard = m_switcher.Keyboard();
    return keyboard && keyboard->IsInstalled() && m_switcher.OnHookKeyDown(vk);
}

const char* CEngineCore::System_GetErrorMessage()
{
    return m_error.c_str();
}

void CEngineCore::System_Log(const char* format, ...)
{
    if (!m_guard.Allows())
        return;
    va_list args;
    va_start(args, format);
    m_log.Write(format, args);
    va_end(args);
}

void CEngineCore::System_Snapshot(const char* filename)
{
    if (!m_guard.Allows("System_Snapshot"))
        return;
    if (!m_initiated)
    {
        System_Log("System_Snapshot: no screen yet");
        return;
    }
    const std::string path =
        filename && *filename ? files::WritePath(filename) : NextSnapshotPath(m_settings.logFile);
    if (path.empty())
    {
        System_Log("System_Snapshot: no free shot file name left");
        return;
    }
    if (!m_graphics.Snapshot(path))
        System_Log("System_Snapshot: can't write %s", path.c_str());
    else
        files::InvalidateCache();
}

// ---- resources (thread-safe: the loader takes the engine mutex) -------------

void* CEngineCore::Resource_Load(const char* filename, DWORD* size)
{
    if (!m_guard.Allows())
    {
        if (size)
            *size = 0;
        return nullptr;
    }
    return m_resources.Load(filename, size);
}

void CEngineCore::Resource_Free(void* res)
{
    m_resources.Free(res);
}

bool CEngineCore::Resource_AttachPack(const char* filename, const char* password)
{
    return m_guard.Allows() && m_resources.AttachPack(filename, password);
}

void CEngineCore::Resource_RemovePack(const char* filename)
{
    if (m_guard.Allows())
        m_resources.RemovePack(filename);
}

void CEngineCore::Resource_RemoveAllPacks()
{
    if (m_guard.Allows())
        m_resources.RemoveAllPacks();
}

// ---- window mode and cursor ---------------------------------------------

void CEngineCore::ApplyWindowed(bool windowed)
{
    m_settings.windowed = windowed;
    m_window.SetWindowed(windowed);
    ApplyCursorRule();
}

bool CEngineCore::SwitchWindowMode()
{
    if (!m_guard.Allows())
        return false;
    return m_switcher.SwitchWindowMode();
}

bool CEngineCore::CanSwitch()
{
    return !m_settings.canSwitchFunc || m_settings.canSwitchFunc();
}

void CEngineCore::ToggleWindowed()
{
    if (m_initiated)
        ApplyWindowed(!m_settings.windowed);
    else
        m_settings.windowed = !m_settings.windowed;
}

void CEngineCore::OnSwitched()
{
    if (m_settings.fullscreenChangedFunc)
        m_settings.fullscreenChangedFunc(); // result ignored
}

void CEngineCore::Minimize()
{
    m_window.Minimize();
}

void CEngineCore::ApplyIcon()
{
    if (!m_window.ApplyIcon(m_settings.IconId()))
        System_Log("Icon resource %s not found", m_settings.IconId() < 0
                                                     ? m_settings.iconName.c_str()
                                                     : std::to_string(m_settings.IconId()).c_str());
}

void CEngineCore::SetWindowCursor(HCURSOR cursor)
{
    if (!m_guard.Allows())
        return;
    m_window.SetCursor(cursor);
    ApplyCursorRule();
}

void CEngineCore::ApplyCursorRule(bool force)
{
    // Over the client area of the active engine with HIDEMOUSE: no cursor; else the stored one.
    if (m_initiated)
        m_window.ApplyCursor(m_events.IsActive() && m_events.Input().MouseOver() && m_settings.hideMouse,
                             force);
}

// ---- random -----------------------------------------------------------------

void CEngineCore::Random_Seed(int seed)
{
    if (!m_guard.Allows())
        return;
    const uint32_t s = seed != 0 ? uint32_t(seed) : ClockSeed();
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    m_random.Seed(s);
}

int CEngineCore::Random_Int(int min, int max)
{
    if (!m_guard.Allows())
        return min;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return m_random.Int(min, max);
}

float CEngineCore::Random_Float(float min, float max)
{
    if (!m_guard.Allows())
        return min;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return m_random.Float(min, max);
}

// ---- timer ------------------------------------------------------------------

float CEngineCore::Timer_GetTime()
{
    if (!m_guard.Allows())
        return 0;
    return m_loop.Time();
}

float CEngineCore::Timer_GetDelta()
{
    return m_guard.Allows() ? m_loop.Delta() : 0.0f;
}

int CEngineCore::Timer_GetFPS()
{
    return m_guard.Allows() ? m_loop.Fps() : 0;
}

// ---- input ------------------------------------------------------------------

void CEngineCore::Input_GetMousePos(float* x, float* y)
{
    const bool ok = m_guard.Allows("Input_GetMousePos");
    if (x)
        *x = ok ? m_events.Input().MouseX() : 0;
    if (y)
        *y = ok ? m_events.Input().MouseY() : 0;
}

void CEngineCore::Input_SetMousePos(float x, float y)
{
    if (!m_guard.Allows("Input_SetMousePos"))
        return;
    m_events.SetMousePos(x, y);
}

int CEngineCore::Input_GetMouseWheel()
{
    return m_guard.Allows("Input_GetMouseWheel") ? m_events.Input().Wheel() : 0;
}

bool CEngineCore::Input_IsMouseOver()
{
    return m_guard.Allows("Input_IsMouseOver") && m_events.Input().MouseOver();
}

bool CEngineCore::Input_KeyDown(int key)
{
    return m_guard.Allows("Input_KeyDown") && m_events.Input().KeyWentDown(key);
}

bool CEngineCore::Input_KeyUp(int key)
{
    return m_guard.Allows("Input_KeyUp") && m_events.Input().KeyWentUp(key);
}

bool CEngineCore::Input_GetKeyState(int key)
{
    return m_guard.Allows("Input_GetKeyState") && m_events.Input().KeyHeld(key);
}

const char* CEngineCore::Input_GetKeyName(int key)
{
    return input::VirtualKeyName(key);
}

int CEngineCore::Input_GetKey()
{
    return m_guard.Allows("Input_GetKey") ? m_events.Input().LastKey() : 0;
}

int CEngineCore::Input_GetChar()
{
    return m_guard.Allows("Input_GetChar") ? m_events.Input().LastChar() : 0;
}

bool CEngineCore::Input_GetEvent(hgeInputEvent* event)
{
    return m_guard.Allows("Input_GetEvent") && m_events.Input().PopEvent(event);
}

// ---- graphics ---------------------------------------------------------------

bool CEngineCore::Gfx_BeginScene(HTARGET target)
{
    return m_guard.Allows("Gfx_BeginScene") && m_graphics.BeginScene(target);
}

void CEngineCore::Gfx_EndScene()
{
    if (m_guard.Allows("Gfx_EndScene"))
        m_graphics.EndScene();
}

void CEngineCore::Gfx_Clear(DWORD color)
{
    if (m_guard.Allows("Gfx_Clear"))
        m_graphics.Clear(color);
}

void CEngineCore::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float)
{
    if (m_guard.Allows("Gfx_RenderLine"))
        m_graphics.RenderLine(x1, y1, x2, y2, color);
}

void CEngineCore::Gfx_RenderTriple(const hgeTriple* triple)
{
    if (triple && m_guard.Allows("Gfx_RenderTriple"))
        m_graphics.RenderTriple(*triple);
}

void CEngineCore::Gfx_RenderQuad(const hgeQuad* quad)
{
    if (quad && m_guard.Allows("Gfx_RenderQuad"))
        m_graphics.RenderQuad(*quad);
}

void CEngineCore::Gfx_SetClipping(int x, int y, int w, int h)
{
    if (m_guard.Allows("Gfx_SetClipping"))
        m_graphics.SetClipping(x, y, w, h);
}

void CEngineCore::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                   float vscale)
{
    if (m_guard.Allows("Gfx_SetTransform"))
        m_graphics.SetTransform(x, y, dx, dy, rot, hscale, vscale);
}

// ---- textures (any thread: the store takes the engine mutex) ----------------

HTEXTURE CEngineCore::Texture_Create(int width, int height)
{
    return m_guard.Allows() ? m_graphics.CreateTexture(width, height) : 0;
}

HTEXTURE CEngineCore::Texture_Load(const char* filename, DWORD size, bool)
{
    return m_guard.Allows() && filename ? m_graphics.LoadTexture(filename, size) : 0;
}

void CEngineCore::Texture_Free(HTEXTURE tex)
{
    if (m_guard.Allows())
        m_graphics.FreeTexture(tex);
}

int CEngineCore::Texture_GetWidth(HTEXTURE tex, bool)
{
    return m_guard.Allows() ? m_graphics.TextureWidth(tex) : 0;
}

int CEngineCore::Texture_GetHeight(HTEXTURE tex, bool)
{
    return m_guard.Allows() ? m_graphics.TextureHeight(tex) : 0;
}

DWORD* CEngineCore::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height)
{
    return m_guard.Allows() ? m_graphics.LockTexture(tex, bReadOnly, left, top, width, height) : nullptr;
}

void CEngineCore::Texture_Unlock(HTEXTURE tex)
{
    if (m_guard.Allows())
        m_graphics.UnlockTexture(tex);
}

// ---- test support -----------------------------------------------------------

void CEngineCore::SetKeyboard(COsKeyboard* keyboard)
{
    COsKeyboard* old = m_switcher.Keyboard();
    if (old && m_initiated)
        old->Remove();
    m_switcher.SetKeyboard(keyboard ? keyboard : &NativeKeyboard());
    if (m_initiated)
        m_switcher.Keyboard()->Install();
}

bool CEngineCore::SimulateHookKeyDown(int vk)
{
    COsKeyboard* keyboard = m_switcher.Keyboard();
    return keyboard && keyboard->IsInstalled() && m_switcher.OnHookKeyDown(vk);
}
} // namespace engine
} // namespace platform

HGE* hgeCreate(int ver)
{
    if (ver != HGE_VERSION)
        return nullptr;
    platform::engine::CEngineCore& engine = platform::engine::CEngineCore::Instance();
    engine.AddRef();
    return &engine;
}

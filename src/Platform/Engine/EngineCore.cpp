/*
 * Implements the engine interface on one shared instance, passing most calls through a thread
 * guard to the part that does the work: the loop, the input state, the texture store, the
 * rasterizer or the window. hgeCreate adds a reference, System_Initiate opens SDL, the window and
 * the rasterizer, and System_Start runs the loop, which needs a frame function. Events reach
 * HandleEvent through PumpLoopEvents and become input state, focus changes or exit requests.
 * Drawing calls go to the rasterizer over m_framebuffer, and Gfx_EndScene hands the result on to
 * the presenter. The last Release shuts everything down and restores the defaults.
 */
#include "Platform/Engine/EngineCore.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "Platform/Engine/CloseRequest.h"
#include "Platform/Files/EngineMutex.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Loader.h"
#include "Platform/Input/VirtualKeys.h"
#include "Platform/Log/Log.h"
#include "Platform/Os/Cursors.h"
#include "Platform/Os/Encoding.h"
#include "Platform/Render/ImageCodec.h"

namespace platform
{
namespace engine
{
namespace
{
const int kMaxSnapshots = 1000; // shot000.bmp .. shot999.bmp
} // namespace

CEngineCore& CEngineCore::Instance()
{
    // Never destroyed: late calls from static destructors must still find it.
    static CEngineCore* engine = new CEngineCore();
    return *engine;
}

CEngineCore::CEngineCore()
    : m_guard([this](const char* call) { System_Log("%s called from another thread: ignored", call); }),
      m_resources(m_log), m_translator(m_input), m_switcher(*this, &NativeKeyboard()), m_loop(*this),
      m_window(m_presenter)
{
    m_translator.SetWindowToLogical(
        [this](int wx, int wy, float& x, float& y)
        {
            // Without an open window there is no scaling to undo, so window coordinates pass
            // through unchanged.
            if (m_presenter.IsOpen())
                m_presenter.WindowToLogical(wx, wy, x, y);
            else
                x = float(wx), y = float(wy);
        });
    m_translator.SetKeyHook(
        [this](int vk)
        {
            // Fetched again for each key because SetKeyboard can replace the object at any time.
            // The switcher sees the key only while the keyboard is installed.
            COsKeyboard* keyboard = m_switcher.Keyboard();
            return keyboard && keyboard->IsInstalled() && m_switcher.OnHookKeyDown(vk);
        });
    m_translator.SetAltEnterHandler([this] { SwitchWindowMode(); });
    m_translator.SetExitHandler([this] { m_loop.RequestExit(); });
    ResetToDefaults();
}

void CEngineCore::AddRef()
{
    // An engine that is already initiated keeps its main thread, since the window and the close
    // watch are tied to it.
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

// Runs from the constructor and after the last Release, so it must work without a window or a
// rasterizer. The settings go back to a default SEngineSettings, which also drops every callback
// the game had registered.
void CEngineCore::ResetToDefaults()
{
    m_settings = SEngineSettings();
    m_error.clear();
    logging::SetSink(nullptr);
    m_log.Close();
    m_ini.SetPath("");
    m_random.Seed(1);
    m_resources.RemoveAllPacks();
    // If the engine is still initiated here, Release came from a thread other than the main one
    // and skipped System_Shutdown. The rasterizer then still works on the texture store, so the
    // textures stay.
    if (!m_initiated)
        m_textures.FreeAll();
    m_input.Reset();
    m_switcher.Reset();
    m_loop.Reset();
    m_active = false;
    m_window.ResetCursor();
}

// Keeps the message for System_GetErrorMessage and writes it to the log as well. Text beyond 1023
// characters is cut off by the buffer.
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
    // A repeated call succeeds without touching the open window, so callers need not track whether
    // it ran before.
    if (m_initiated)
        return true;
    // The initiating thread becomes the main one before any SDL call, because shutdown and drawing
    // are later checked against it and the close watch is given it.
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
    // From here on a failure has to quit the SDL subsystems itself: m_initiated is still false, so
    // System_Shutdown would return early and leave SDL's count one too high.
    if (m_settings.screenWidth <= 0 || m_settings.screenHeight <= 0 ||
        m_settings.screenWidth > render::kMaxImageSide || m_settings.screenHeight > render::kMaxImageSide)
    {
        SetError("Can't create the window: bad screen size %dx%d", m_settings.screenWidth,
                 m_settings.screenHeight);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_videoInit = false;
        return false;
    }
    // The title is held in code page 1252, whereas SDL expects UTF-8.
    if (!m_presenter.Open(os::Cp1252ToUtf8(m_settings.title), m_settings.screenWidth, m_settings.screenHeight,
                          m_settings.windowed))
    {
        SetError("Can't create the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_videoInit = false;
        return false;
    }
    ApplyIcon();
    m_framebuffer.Resize(m_settings.screenWidth, m_settings.screenHeight);
    // The rasterizer is built on the framebuffer and the texture store, so the framebuffer gets
    // its size first.
    m_rasterizer.reset(new render::CRasterizer(m_framebuffer, m_textures));
    m_rasterizer->SetTextureClamp(m_settings.textureClamp); // a value set before the device exists
    m_presenter.PresentBlack();                             // once more now that the graphics run

    m_input.Reset();
    // Takes the pointer's present place, so the mouse position is right before the first motion
    // event arrives. The conversion to logical coordinates needs the presenter open.
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    float x = 0, y = 0;
    m_presenter.WindowToLogical(wx, wy, x, y);
    m_input.SetMousePos(x, y);
    m_input.SetMouseOver(SDL_GetMouseFocus() == m_presenter.Window());
    SDL_StartTextInput();

    m_loop.RestartTimer();
    m_focused = true;
    m_minimized = false;
    // Must be set before ApplyCursorRule, which does nothing on an engine that is not initiated.
    m_initiated = true;
    ApplyCursorRule(true);
    if (COsKeyboard* keyboard = m_switcher.Keyboard())
        keyboard->Install();
    // Comes after the last step that can fail, so no error path above has to restore the signal
    // handlers.
    InstallCloseWatch(m_guard.MainThread());
    return true;
}

// Undoes System_Initiate; a call on an engine that is not initiated returns at once. Settings, log
// and attached packs are left alone, so a later System_Initiate opens the window again with the
// same settings. Those are cleared by ResetToDefaults.
void CEngineCore::System_Shutdown()
{
    if (!m_guard.Allows() || !m_initiated || !m_guard.OnMainThread("System_Shutdown"))
        return;
    if (COsKeyboard* keyboard = m_switcher.Keyboard())
        keyboard->Remove(); // first of all
    RemoveCloseWatch();
    SDL_StopTextInput();
    m_rasterizer.reset(); // also unhooks it from the texture store
    // Follows the rasterizer's end, as the rasterizer is hooked into the store while it lives.
    m_textures.FreeAll();
    m_presenter.Close();
    m_framebuffer.Resize(0, 0);
    m_frames.Reset();
    m_input.Reset();
    m_switcher.Reset();
    m_initiated = false;
    m_active = false;
    m_window.ForgetAppliedCursor();
    // SDL counts the users of a subsystem, so this quit must match exactly one successful init.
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
    // The loop has nothing to call without a frame function, so this is refused here with a
    // message rather than inside the loop.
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
    // Set directly rather than through UpdateActive, so starting the loop calls neither focus
    // function.
    m_active = m_focused && !m_minimized;
}

void CEngineCore::OnOutermostEnd()
{
    // Cleared before the cursor rule runs: an inactive engine does not hide the pointer, so it
    // comes back over the window even with hideMouse set.
    m_active = false;
    ApplyCursorRule();
}

// Turns everything that arrived since the last turn into input state and requests. Injected input
// is applied ahead of the real events.
void CEngineCore::PumpLoopEvents()
{
    m_input.ApplyInjected();
    SDL_Event ev;
    // m_initiated is tested again for every event, because a focus function called from
    // HandleEvent may shut the engine down in the middle of the queue.
    while (m_initiated && SDL_PollEvent(&ev))
        HandleEvent(ev);
    ApplyCursorRule();
    // Taking the flag lowers it, so one signal leads to one exit request even if the exit is
    // declined and the loop goes on.
    if (TakeSignalClose())
    {
        CloseHandled();
        m_loop.RequestExit();
    }
}

void CEngineCore::EndInputFrame()
{
    m_input.EndFrame();
    m_translator.EndFrame();
}

void CEngineCore::HandleEvent(const SDL_Event& ev)
{
    if (ev.type == SDL_QUIT)
    {
        // IsCloseRequested may have raised the window flag while this event was still queued. Now
        // that the event is out, the flag must drop, or it would go on reporting a close already
        // dealt with.
        CloseHandled();
        m_loop.RequestExit();
        return;
    }
    if (ev.type == SDL_WINDOWEVENT)
    {
        SDL_Window* window = m_presenter.Window();
        // Events of other windows must not change this engine's focus or ask it to exit.
        if (window && ev.window.windowID != SDL_GetWindowID(window))
            return;
        m_translator.Handle(ev); // enter / leave
        switch (ev.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            CloseHandled();
            m_loop.RequestExit();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = true, UpdateActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_focused = false, UpdateActive();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimized = true, UpdateActive();
            break;
        // Maximising also ends the minimised state, so both events clear it.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimized = false, UpdateActive();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            m_presenter.RePresent();
            break;
        default:
            break;
        }
        return;
    }
    m_translator.Handle(ev);
}

// Combines focus and minimising into one active state and reports just its changes. If focus is
// lost and the window is then minimised, the first event turns the engine inactive and calls
// focusLostFunc; the second finds the state unchanged and returns. Coming back, the engine turns
// active once the window is both restored and focused.
void CEngineCore::UpdateActive()
{
    const bool active = m_focused && !m_minimized;
    if (active == m_active)
        return;
    // Stored before the callbacks, so code they run already sees the new state.
    m_active = active;
    if (!active)
    {
        // Done before focusLostFunc, so a callback that asks for key states does not find keys
        // still held.
        m_translator.OnFocusLost(); // held keys read as released
        if (m_settings.focusLostFunc)
            m_settings.focusLostFunc();
    }
    else if (m_settings.focusGainFunc)
        m_settings.focusGainFunc();
    m_switcher.OnActivate(active);
    ApplyCursorRule();
}

// The pointer refers to m_error's own text and is good until the next SetError or the final
// Release; copy it to keep it longer.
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

std::string CEngineCore::NextSnapshotPath() const
{
    std::string folder;
    const std::string log = m_settings.logFile.empty() ? std::string() : files::WritePath(m_settings.logFile);
    const size_t slash = log.rfind('/');
    if (slash != std::string::npos)
        folder = log.substr(0, slash + 1);
    for (int i = 0; i < kMaxSnapshots; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot%03d.bmp", i);
        const std::string path = folder + name;
        struct stat st;
        // A failing stat counts as a free name. Nothing is created here, so the name is not
        // reserved until the picture is written.
        if (::stat(path.c_str(), &st) != 0)
            return path;
    }
    return std::string();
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
    // Drawing that the rasterizer still holds back has to reach the framebuffer before its pixels
    // are written out.
    if (m_rasterizer)
        m_rasterizer->Flush();
    const std::string path = filename && *filename ? files::WritePath(filename) : NextSnapshotPath();
    if (path.empty())
    {
        System_Log("System_Snapshot: no free shot file name left");
        return;
    }
    // A successful write adds a file to the disk, so the file system's cache is dropped and later
    // lookups do not rely on the old listing.
    if (!render::WriteBmp24(path, m_framebuffer.Pixels(), m_framebuffer.Width(), m_framebuffer.Height()))
        System_Log("System_Snapshot: can't write %s", path.c_str());
    else
        files::InvalidateCache();
}

// ---- resources (thread-safe: the loader takes the engine mutex) -------------

void* CEngineCore::Resource_Load(const char* filename, DWORD* size)
{
    if (!m_guard.Allows())
    {
        // A refused call still sets the size, so a caller that looks at it before the pointer does
        // not read a stale value.
        if (size)
            *size = 0;
        return nullptr;
    }
    return m_resources.Load(filename, size);
}

// Not guarded, unlike the other resource calls: memory handed out earlier can be given back even
// when the engine no longer accepts calls.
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
    // The setting is stored along with the change of mode, because ToggleWindowed derives the next
    // mode from it.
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
    // Without a canSwitchFunc the switch is allowed; with one, its answer decides.
    return !m_settings.canSwitchFunc || m_settings.canSwitchFunc();
}

void CEngineCore::ToggleWindowed()
{
    // Before System_Initiate there is no window to change. Flipping the setting is enough, as the
    // window is later opened in that mode.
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
    const int id = m_settings.IconId();
    if (id == 0)
        return; // the default icon
    // A negative id stands for an icon name that gave no usable number, so the message quotes the
    // name; for a positive id that could not be set it quotes the number. A missing icon does not
    // stop System_Initiate.
    if (id < 0 || !m_window.SetIcon(id))
        System_Log("Icon resource %s not found",
                   id < 0 ? m_settings.iconName.c_str() : std::to_string(id).c_str());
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
        m_window.ApplyCursor(m_active && m_input.MouseOver() && m_settings.hideMouse, force);
}

// ---- random -----------------------------------------------------------------

void CEngineCore::Random_Seed(int seed)
{
    if (!m_guard.Allows())
        return;
    uint32_t s = uint32_t(seed);
    // Seed 0 asks for a seed from the clock. The upper half of the 64-bit time is folded into the
    // lower, so both count: a time of 0x0000000500000003 gives 3 ^ 5 = 6. Other seeds are used as
    // they are.
    if (seed == 0)
    {
        const auto t = std::chrono::system_clock::now().time_since_epoch().count();
        s = uint32_t(uint64_t(t) ^ (uint64_t(t) >> 32));
    }
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    m_random.Seed(s);
}

int CEngineCore::Random_Int(int min, int max)
{
    if (!m_guard.Allows())
        return min;
    // Drawing a number changes the generator's state, which all threads share. The mutex is
    // recursive, so a thread that already holds it can call this too.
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
    // Either pointer may be null. A refused call writes 0 instead of leaving the caller's
    // variables as they were.
    const bool ok = m_guard.Allows("Input_GetMousePos");
    if (x)
        *x = ok ? m_input.MouseX() : 0;
    if (y)
        *y = ok ? m_input.MouseY() : 0;
}

void CEngineCore::Input_SetMousePos(float x, float y)
{
    if (!m_guard.Allows("Input_SetMousePos"))
        return;
    // Stored at once, so a read in the same frame gives the new position without waiting for SDL,
    // and the call has an effect even with no window open.
    m_input.SetMousePos(x, y);
    if (SDL_Window* window = m_presenter.Window())
    {
        int wx = 0, wy = 0;
        m_presenter.LogicalToWindow(x, y, wx, wy);
        // Must precede the warp: SDL answers it with a motion event of its own, and the translator
        // has to know beforehand which window position to expect.
        m_translator.ExpectWarp(wx, wy);
        SDL_WarpMouseInWindow(window, wx, wy);
    }
}

int CEngineCore::Input_GetMouseWheel()
{
    return m_guard.Allows("Input_GetMouseWheel") ? m_input.Wheel() : 0;
}

bool CEngineCore::Input_IsMouseOver()
{
    return m_guard.Allows("Input_IsMouseOver") && m_input.MouseOver();
}

bool CEngineCore::Input_KeyDown(int key)
{
    return m_guard.Allows("Input_KeyDown") && m_input.KeyWentDown(key);
}

bool CEngineCore::Input_KeyUp(int key)
{
    return m_guard.Allows("Input_KeyUp") && m_input.KeyWentUp(key);
}

bool CEngineCore::Input_GetKeyState(int key)
{
    return m_guard.Allows("Input_GetKeyState") && m_input.KeyHeld(key);
}

const char* CEngineCore::Input_GetKeyName(int key)
{
    // Needs no guard, as the name depends on the key code alone and not on engine state.
    return input::VirtualKeyName(key);
}

int CEngineCore::Input_GetKey()
{
    return m_guard.Allows("Input_GetKey") ? m_input.LastKey() : 0;
}

int CEngineCore::Input_GetChar()
{
    return m_guard.Allows("Input_GetChar") ? m_input.LastChar() : 0;
}

bool CEngineCore::Input_GetEvent(hgeInputEvent* event)
{
    return m_guard.Allows("Input_GetEvent") && m_input.PopEvent(event);
}

// ---- graphics ---------------------------------------------------------------

bool CEngineCore::Gfx_BeginScene(HTARGET target)
{
    // m_rasterizer exists only between System_Initiate and System_Shutdown, so outside that span
    // the drawing calls do nothing. The thread check comes last and is not reached when there is
    // nothing to draw on.
    if (!m_guard.Allows() || !m_rasterizer || !m_guard.OnMainThread("Gfx_BeginScene"))
        return false;
    // Refused rather than drawn to the screen by mistake. The caller gets false and should not
    // expect a scene to be open.
    if (target != 0)
    {
        System_Log("Gfx_BeginScene: render targets are not supported");
        return false;
    }
    m_rasterizer->BeginScene();
    return true;
}

void CEngineCore::Gfx_EndScene()
{
    if (!m_guard.Allows() || !m_rasterizer || !m_guard.OnMainThread("Gfx_EndScene"))
        return;
    m_frames.EndFrame(*m_rasterizer, m_presenter);
}

void CEngineCore::Gfx_Clear(DWORD color)
{
    if (m_guard.Allows() && m_rasterizer && m_guard.OnMainThread("Gfx_Clear"))
        m_rasterizer->Clear(color);
}

// The unnamed last argument is accepted for the interface and has no effect on the line.
void CEngineCore::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float)
{
    if (m_guard.Allows() && m_rasterizer && m_guard.OnMainThread("Gfx_RenderLine"))
        m_rasterizer->RenderLine(x1, y1, x2, y2, color);
}

void CEngineCore::Gfx_RenderTriple(const hgeTriple* triple)
{
    // The pointer is tested first because the rasterizer takes the triple by reference.
    if (triple && m_guard.Allows() && m_rasterizer && m_guard.OnMainThread("Gfx_RenderTriple"))
        m_rasterizer->RenderTriple(*triple);
}

void CEngineCore::Gfx_RenderQuad(const hgeQuad* quad)
{
    if (quad && m_guard.Allows() && m_rasterizer && m_guard.OnMainThread("Gfx_RenderQuad"))
        m_rasterizer->RenderQuad(*quad);
}

void CEngineCore::Gfx_SetClipping(int x, int y, int w, int h)
{
    if (m_guard.Allows() && m_rasterizer && m_guard.OnMainThread("Gfx_SetClipping"))
        m_rasterizer->SetClipping(x, y, w, h);
}

void CEngineCore::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                   float vscale)
{
    if (m_guard.Allows() && m_rasterizer && m_guard.OnMainThread("Gfx_SetTransform"))
        m_rasterizer->SetTransform(x, y, dx, dy, rot, hscale, vscale);
}

// ---- textures (thread-safe: the store takes the engine mutex) ---------------

HTEXTURE CEngineCore::Texture_Create(int width, int height)
{
    return m_guard.Allows() ? m_textures.Create(width, height) : 0;
}

HTEXTURE CEngineCore::Texture_Load(const char* filename, DWORD size, bool)
{
    if (!m_guard.Allows() || !filename)
        return 0;
    // The size decides what filename means: above 0 it is the address of that many image bytes,
    // and 0 makes it a name looked up through the resources. The unnamed bool has no effect on
    // either way.
    if (size > 0)
    {
        const HTEXTURE tex = m_textures.Load(filename, size); // the bytes of an image in memory
        if (!tex)
            System_Log("Can't decode a texture from memory (%u bytes)", unsigned(size));
        return tex;
    }
    std::vector<unsigned char> data;
    if (!m_resources.LoadData(filename, data))
    {
        System_Log("Can't load texture: %s", filename);
        return 0;
    }
    const HTEXTURE tex = m_textures.Load(data.data(), data.size(), filename);
    if (!tex)
        System_Log("Can't decode texture: %s", filename);
    return tex;
}

void CEngineCore::Texture_Free(HTEXTURE tex)
{
    if (m_guard.Allows())
        m_textures.Free(tex);
}

int CEngineCore::Texture_GetWidth(HTEXTURE tex, bool)
{
    // The unnamed bool is ignored here and in Texture_GetHeight, so both of its values give the
    // same size.
    return m_guard.Allows() ? m_textures.Width(tex) : 0;
}

int CEngineCore::Texture_GetHeight(HTEXTURE tex, bool)
{
    return m_guard.Allows() ? m_textures.Height(tex) : 0;
}

DWORD* CEngineCore::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height)
{
    // A refused call gives null, so the result has to be tested before pixels are touched.
    return m_guard.Allows() ? m_textures.Lock(tex, bReadOnly, left, top, width, height) : nullptr;
}

void CEngineCore::Texture_Unlock(HTEXTURE tex)
{
    if (m_guard.Allows())
        m_textures.Unlock(tex);
}

// ---- test support -----------------------------------------------------------

void CEngineCore::SetKeyboard(COsKeyboard* keyboard)
{
    // The old keyboard is removed before the new one is installed, so two hooks are not active
    // together. Null goes back to the native keyboard. On an engine not yet initiated nothing is
    // installed here; System_Initiate does that.
    COsKeyboard* old = m_switcher.Keyboard();
    if (old && m_initiated)
        old->Remove();
    m_switcher.SetKeyboard(keyboard ? keyboard : &NativeKeyboard());
    if (m_initiated)
        m_switcher.Keyboard()->Install();
}

// Makes the same checks as the key hook set in the constructor, so a simulated key takes the route
// of a real one. True means the switcher took it.
bool CEngineCore::SimulateHookKeyDown(int vk)
{
    COsKeyboard* keyboard = m_switcher.Keyboard();
    return keyboard && keyboard->IsInstalled() && m_switcher.OnHookKeyDown(vk);
}
} // namespace engine
} // namespace platform

// A version mismatch gives null and adds no reference. Otherwise every call returns the same
// engine and adds one, so each needs its own Release; the shutdown comes with the last of them.
HGE* hgeCreate(int ver)
{
    if (ver != HGE_VERSION)
        return nullptr;
    platform::engine::CEngineCore& engine = platform::engine::CEngineCore::Instance();
    engine.AddRef();
    return &engine;
}

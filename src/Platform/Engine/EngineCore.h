/*
 * Serves the HGE interface from one object that owns the log, ini, resource, drawing, input and
 * window parts and the settings they share. Control also runs backwards: the frame loop and the
 * window switcher reach the engine through two private host interfaces, asking for callbacks,
 * frame rate, time and activity. The answers on callbacks, rate and activity are read straight
 * from m_settings and m_active, so a change made inside a callback shows the next time the loop
 * asks. The loop may run only while the guard counts a reference and m_initiated is set.
 */
#pragma once
// The one engine object behind hgeCreate: window, re-entrant frame loop, states,
// timer, ini, text log, random numbers, input, rendering, textures and packs.
// It lives until the process ends; after the last Release every call is a
// harmless no-op, and the next hgeCreate starts again from the defaults.
// EngineCore.cpp holds its life, the frame loop, drawing and textures;
// EngineSettings.cpp the states and the ini file; EngineWindow.cpp the window
// mode and the cursor; EnginePacks.cpp the loader and the packs.
#include <SDL2/SDL_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>

#include "Platform/Engine/Clock.h"
#include "Platform/Engine/EngineGuard.h"
#include "Platform/Engine/EngineLog.h"
#include "Platform/Engine/EngineResources.h"
#include "Platform/Engine/EngineSettings.h"
#include "Platform/Engine/EngineWindow.h"
#include "Platform/Engine/FrameLoop.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Engine/IniFile.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/SteadyClock.h"
#include "Platform/Engine/WindowSwitcher.h"
#include "Platform/Files/PackManager.h"
#include "Platform/Input/InputState.h"
#include "Platform/Input/SdlInputTranslator.h"
#include "Platform/Render/FrameQueue.h"
#include "Platform/Render/Framebuffer.h"
#include "Platform/Render/Presenter.h"
#include "Platform/Render/Rasterizer.h"
#include "Platform/Render/TextureStore.h"

namespace platform
{
namespace engine
{
// The hosts are private bases: outside code can't treat the engine as a host, while its own
// members can still hand *this to the switcher and the loop. A method with the same signature in
// two bases would get one shared body here, so a new host method needs a name of its own.
class CEngineCore final : public HGE, private CWindowSwitcher::CHost, private CFrameLoop::CHost
{
  public:
    static CEngineCore& Instance();
    void AddRef();
    int References() const { return m_guard.References(); }

    // CEngineGuard::Release gives the count before the call: 1 marks the last reference, 0 a
    // surplus call that changed nothing.
    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override;
    // The hidden this counts as argument 1, so the format is argument 2 and the values to check
    // against it start at 3.
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    // Default arguments of a virtual method come from the static type of the caller's pointer. A
    // call through HGE uses the defaults written there, so those here and in the methods below
    // must stay equal to them.
    void System_Snapshot(const char* filename = 0) override;

    void System_SetState(hgeBoolState state, bool value) override;
    void System_SetState(hgeFuncState state, hgeCallback value) override;
    void System_SetState(hgeHwndState state, HWND value) override;
    void System_SetState(hgeIntState state, int value) override;
    void System_SetState(hgeStringState state, const char* value) override;
    // C++ can't choose an overload by its return type, so these five are told apart by their enum
    // alone: the kind of state fixes the kind of value.
    bool System_GetState(hgeBoolState state) override;
    hgeCallback System_GetState(hgeFuncState state) override;
    HWND System_GetState(hgeHwndState state) override;
    int System_GetState(hgeIntState state) override;
    const char* System_GetState(hgeStringState state) override;

    void* Resource_Load(const char* filename, DWORD* size = 0) override;
    void Resource_Free(void* res) override;
    bool Resource_AttachPack(const char* filename, const char* password = 0) override;
    void Resource_RemovePack(const char* filename) override;
    void Resource_RemoveAllPacks() override;

    void Ini_SetInt(const char* section, const char* name, int value) override;
    int Ini_GetInt(const char* section, const char* name, int def_val) override;
    void Ini_SetFloat(const char* section, const char* name, float value) override;
    float Ini_GetFloat(const char* section, const char* name, float def_val) override;
    void Ini_SetString(const char* section, const char* name, const char* value) override;
    const char* Ini_GetString(const char* section, const char* name, const char* def_val) override;

    void Random_Seed(int seed = 0) override;
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;

    float Timer_GetTime() override;
    float Timer_GetDelta() override;
    int Timer_GetFPS() override;

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    int Input_GetMouseWheel() override;
    bool Input_IsMouseOver() override;
    bool Input_KeyDown(int key) override;
    bool Input_KeyUp(int key) override;
    bool Input_GetKeyState(int key) override;
    const char* Input_GetKeyName(int key) override;
    int Input_GetKey() override;
    int Input_GetChar() override;
    bool Input_GetEvent(hgeInputEvent* event) override;

    bool Gfx_BeginScene(HTARGET target = 0) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(DWORD color) override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF,
                        float z = 0.5f) override;
    void Gfx_RenderTriple(const hgeTriple* triple) override;
    void Gfx_RenderQuad(const hgeQuad* quad) override;
    void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) override;
    // The scales default to 0, not 1, so a bare call hands on seven zeros. Taken as a plain
    // scaling that would shrink all drawing to a point, so code behind this call must not multiply
    // by them blindly.
    void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                          float hscale = 0, float vscale = 0) override;

    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) override;
    void Texture_Free(HTEXTURE tex) override;
    int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) override;
    int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) override;
    // Read-only is the default; a caller that means to change pixels has to pass false.
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0,
                        int height = 0) override;
    void Texture_Unlock(HTEXTURE tex) override;

    void SetWindowCursor(HCURSOR cursor) override;

    // The engine's own switch (Alt+Enter, Win+Tab, the delayed return). False when vetoed.
    bool SwitchWindowMode();

    // ---- for the test API (Platform/Test/TestApi.h); the program never calls these ----
    void SetClock(CClock* clock) { m_loop.SetClock(clock); }
    CClock& Clock() { return m_loop.Clock(); }
    void SetLoopTurnHook(std::function<void()> hook) { m_loop.SetTurnHook(std::move(hook)); }
    void QuitAfterFrames(int frames) { m_loop.QuitAfterFrames(frames); }
    long FramesRun() const { return m_loop.FramesRun(); }
    void SetKeyboard(COsKeyboard* keyboard);
    bool SimulateHookKeyDown(int vk);
    // The live state and not a copy: what a test changes here is changed for the engine too.
    input::CInputState& InputState() { return m_input; }
    const render::CFramebuffer* Framebuffer() const // the picture once the drawing is done
    {
        // Must come before the pointer is handed out, or the caller could read pixels still being
        // drawn. The pointer leads to the engine's own framebuffer, so later drawing changes what
        // it shows.
        if (m_rasterizer)
            m_rasterizer->FinishFlush();
        return m_initiated ? &m_framebuffer : nullptr;
    }
    SDL_Window* Window() const { return m_presenter.Window(); }
    int LoopDepth() const { return m_loop.Depth(); }
    int MinimizeRequests() const { return m_window.MinimizeRequests(); }
    const CWindowSwitcher& Switcher() const { return m_switcher; }
    bool IsActive() const { return m_active; }
    bool IsCursorHidden() const { return m_window.IsCursorHidden(); }
    HCURSOR AppliedCursor() const { return m_window.AppliedCursor(); }

  private:
    CEngineCore();
    // Private like the constructor, so outside code can't make or delete a CEngineCore; users give
    // it up through Release.
    ~CEngineCore() override = default;

    void ResetToDefaults();
    void SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    double Now() { return m_loop.Now(); }

    void HandleEvent(const SDL_Event& ev);
    void UpdateActive();
    void ApplyCursorRule(bool force = false);
    void ApplyWindowed(bool windowed);
    void ApplyIcon();
    std::string NextSnapshotPath() const;

    // CWindowSwitcher::CHost
    bool IsEngineActive() override { return m_active; }
    // Answers from the setting and asks no window, so it has a value even while none is open.
    bool IsWindowed() override { return m_settings.windowed; }
    bool CanSwitch() override;
    void ToggleWindowed() override;
    void OnSwitched() override;
    void Minimize() override;
    // Widened from the float of Timer_GetTime, so the switcher works with float precision, while
    // Now() gives the loop's double.
    double Time() override { return Timer_GetTime(); }

    // CFrameLoop::CHost
    bool LoopMayRun() override { return m_guard.Allows() && m_initiated; }
    void PumpLoopEvents() override;
    // With m_active false and dontSuspend false no frames run; either one being true is enough.
    bool RunsFrames() override { return m_active || m_settings.dontSuspend; }
    // The three callbacks are looked up on each request and may be replaced while the loop runs.
    hgeCallback FrameFunc() override { return m_settings.frameFunc; }
    hgeCallback RenderFunc() override { return m_settings.renderFunc; }
    hgeCallback ExitFunc() override { return m_settings.exitFunc; }
    int TargetFps() override { return m_settings.fps; }
    void EndInputFrame() override;
    // Joins the two helpers: the loop asks, the switcher decides, and it can come back into this
    // object through its own host methods.
    void CheckDeadline() override { m_switcher.CheckDeadline(); }
    // The text becomes a std::string for WriteLine, so line must not be null. It is dropped while
    // no log file is open.
    void LogLine(const char* line) override { m_log.WriteLine(line); }
    void OnOutermostBegin() override;
    void OnOutermostEnd() override;

    // The thread that builds the engine counts as the main thread until AdoptThisThread changes
    // that. The stored id is not atomic, unlike the reference count, so change it only while no
    // other thread calls in.
    CEngineGuard m_guard;

    SEngineSettings m_settings;
    std::string m_error;

    // services
    CEngineLog m_log;
    CIniFile m_ini;
    CRandom m_random;
    CEngineResources m_resources;
    render::CTextureStore m_textures;
    render::CFramebuffer m_framebuffer;
    render::CFrameQueue m_frames; // this frame drawn while the previous is shown
    render::CPresenter m_presenter;
    // Members are destroyed in reverse order. Declared after the texture store and the
    // framebuffer, the rasterizer goes before them; keep that order, since it works on both.
    std::unique_ptr<render::CRasterizer> m_rasterizer;
    input::CInputState m_input;
    // The translator is constructed on an input state, so m_input has to be declared first.
    input::CSdlInputTranslator m_translator;
    CWindowSwitcher m_switcher;

    CFrameLoop m_loop;

    // run state
    bool m_initiated = false;
    bool m_videoInit = false;
    bool m_active = false;
    // These start as a focused, visible window while m_active starts false: the engine isn't
    // active merely because its window would allow it.
    bool m_focused = true, m_minimized = false;

    // window mode and cursor
    CEngineWindow m_window;
};
} // namespace engine
} // namespace platform

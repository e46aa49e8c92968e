#include "Platform/Test/TestApi.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "Platform/Engine/EngineCore.h"
#include "Platform/Input/InputState.h"
#include "Platform/Render/Framebuffer.h"
#include "Platform/Test/ManualClock.h"
#include "Platform/Test/ScriptedLoop.h"

namespace platform
{
namespace test
{
namespace
{
CManualClock& Manual()
{
    static CManualClock clock;
    return clock;
}

engine::CEngineCore& Engine()
{
    return engine::CEngineCore::Instance();
}

// Installed on first use, for the rest of the process.
CScriptedLoop& Driver()
{
    // The engine is handed a bare pointer, so the driver is never deleted, and ResetAll leaves it
    // installed with its settings cleared. The static initializer runs once, however many calls
    // come through here.
    static CScriptedLoop* driver = []
    {
        CScriptedLoop* made = new CScriptedLoop(Engine().InputState());
        Engine().SetLoopDriver(made);
        return made;
    }();
    return *driver;
}
} // namespace

void UseManualClock(double frameStep)
{
    // Time and step are set before the engine is given the clock, so it starts from 0 and not from
    // a time left by an earlier test.
    Manual().Set(0);
    Manual().SetStep(frameStep);
    Engine().SetClock(&Manual());
}

void SetFrameStep(double seconds)
{
    Manual().SetStep(seconds);
}
void AdvanceClock(double seconds)
{
    Manual().Advance(seconds);
}
double ClockNow()
{
    return Engine().Clock().Now();
}

void UseRealClock()
{
    Engine().SetClock(nullptr);
}

void QuitAfterFrames(int frames)
{
    // The budget counts from now: with 120 frames already run, a call with 5 makes levels end once
    // the count reaches 125.
    Driver().QuitAfterFrames(Engine().FramesRun(), frames);
}
long FramesRun()
{
    return Engine().FramesRun();
}
void SetLoopTurnHook(std::function<void()> hook)
{
    Driver().SetTurnHook(std::move(hook));
}

void InjectEvent(const hgeInputEvent& ev)
{
    Driver().Queue(ev);
}

void InjectKeyDown(int vk, int flags, int chr)
{
    hgeInputEvent ev = {};
    ev.type = INPUT_KEYDOWN;
    ev.key = vk;
    ev.flags = flags;
    ev.chr = chr;
    InjectEvent(ev);
}

void InjectKeyUp(int vk, int flags)
{
    hgeInputEvent ev = {};
    ev.type = INPUT_KEYUP;
    ev.key = vk;
    ev.flags = flags;
    InjectEvent(ev);
}

void InjectMouseButton(int vk, bool down, float x, float y)
{
    hgeInputEvent ev = {};
    ev.type = down ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP;
    ev.key = vk;
    ev.x = x;
    ev.y = y;
    InjectEvent(ev);
}

void InjectMouseMove(float x, float y)
{
    hgeInputEvent ev = {};
    ev.type = INPUT_MOUSEMOVE;
    ev.x = x;
    ev.y = y;
    InjectEvent(ev);
}

void InjectWheel(int notches)
{
    hgeInputEvent ev = {};
    ev.type = INPUT_MOUSEWHEEL;
    ev.wheel = notches;
    InjectEvent(ev);
}

void InjectKeyState(int vk, bool held)
{
    Driver().QueueKeyState(vk, held);
}
void SetMouseOver(bool over)
{
    Engine().InputState().SetMouseOver(over);
}

bool PushWindowEvent(Uint8 windowEvent)
{
    SDL_Window* window = Engine().Window();
    // A window event needs a window to name, so this fails without one; PushKey and PushText send
    // window ID 0 instead.
    if (!window)
        return false;
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(window);
    ev.window.event = windowEvent;
    // SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative value on error, so
    // only 1 counts as success.
    return SDL_PushEvent(&ev) == 1;
}

bool PushKey(SDL_Scancode scancode, bool down, Uint16 mod, bool repeat)
{
    SDL_Window* window = Engine().Window();
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = window ? SDL_GetWindowID(window) : 0;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.keysym.scancode = scancode;
    ev.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ev.key.keysym.mod = mod;
    return SDL_PushEvent(&ev) == 1;
}

bool PushText(const char* utf8)
{
    SDL_Window* window = Engine().Window();
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_TEXTINPUT;
    ev.text.windowID = window ? SDL_GetWindowID(window) : 0;
    // The copy stops one byte short of the buffer, and the memset above left that byte 0, so
    // longer text is cut but still terminated.
    std::strncpy(ev.text.text, utf8, sizeof(ev.text.text) - 1);
    return SDL_PushEvent(&ev) == 1;
}

void SetOsKeyboard(engine::COsKeyboard* keyboard)
{
    Engine().SetKeyboard(keyboard);
}
bool HookKeyDown(int vk)
{
    return Engine().SimulateHookKeyDown(vk);
}

CRecordingOs& Os()
{
    // Never destroyed: a box or link may still come while the process exits.
    static CRecordingOs* twin = new CRecordingOs;
    // Done on every call, not just the first, because ResetAll uninstalls the twin; the next
    // setter brings it back.
    SetOsServices(twin);
    return *twin;
}

void SetDesktopSize(int width, int height)
{
    Os().SetDesktopSize(width, height);
}
void SetMessageBoxSink(std::function<void(const os::SMessageBoxRecord&)> sink)
{
    Os().SetMessageBoxSink(std::move(sink));
}
void SetProgramFolder(const std::string& folder)
{
    Os().SetProgramFolder(folder);
}
void SetShellOpenRecorder(std::function<void(const std::vector<std::string>& argv)> recorder)
{
    Os().SetShellOpenRecorder(std::move(recorder));
}
void SetAudioBackend(audio::EAudioBackend backend)
{
    Os().SetAudioBackend(backend);
}

const DWORD* FramebufferPixels(int* width, int* height)
{
    const render::CFramebuffer* fb = Engine().Framebuffer();
    if (width)
        *width = fb ? fb->Width() : 0;
    if (height)
        *height = fb ? fb->Height() : 0;
    return fb ? fb->Pixels() : nullptr;
}

bool CopyFramebuffer(std::vector<DWORD>& out, int& width, int& height)
{
    const DWORD* pixels = FramebufferPixels(&width, &height);
    if (!pixels)
        return false;
    // Both factors are widened before multiplying, so the product is not computed in int. Rows are
    // taken as packed, with no gap between them.
    out.assign(pixels, pixels + size_t(width) * size_t(height));
    return true;
}

input::CInputState& InputState()
{
    return Engine().InputState();
}
int EngineReferences()
{
    return Engine().References();
}
int LoopDepth()
{
    return Engine().LoopDepth();
}
int MinimizeRequests()
{
    return Engine().MinimizeRequests();
}
bool WinTabPending()
{
    return Engine().Switcher().WinTabPending();
}
double ReturnDeadline()
{
    return Engine().Switcher().ReturnDeadline();
}
bool IsEngineActive()
{
    return Engine().IsActive();
}
bool IsCursorHidden()
{
    return Engine().IsCursorHidden();
}
SDL_Window* Window()
{
    return Engine().Window();
}

void ResetAll()
{
    UseRealClock();
    Manual().SetStep(0);
    QuitAfterFrames(0);
    SetLoopTurnHook(nullptr);
    Driver().DropQueued();
    SetOsKeyboard(nullptr);
    // Os() installs the twin again, so SetOsServices(nullptr) must come after it; the other way
    // round the twin would stay in place.
    Os().Reset();
    SetOsServices(nullptr);
}
} // namespace test
} // namespace platform

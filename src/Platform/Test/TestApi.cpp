/*
 * Gives tests one set of free functions over the engine's hooks and the OS, file and audio
 * overrides. Input goes in by two routes: the Inject functions hand events straight to the
 * engine's input state, while the Push functions build SDL events and put them through SDL's
 * queue. Time comes from a single manual clock that is installed in place of the real one.
 * Overrides stay in force between calls, so a test should finish with ResetAll to keep them from
 * reaching the next test.
 */
#include "Platform/Test/TestApi.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "Platform/Engine/EngineTestHooks.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Input/InputState.h"
#include "Platform/Os/Desktop.h"
#include "Platform/Os/ShellOpen.h"
#include "Platform/Render/Framebuffer.h"
#include "Platform/Test/ManualClock.h"

namespace platform
{
namespace test
{
namespace
{
// One static instance, because the engine is given its address and may hold it for as long as the
// process runs.
CManualClock& Manual()
{
    static CManualClock clock;
    return clock;
}
} // namespace

void UseManualClock(double frameStep)
{
    // Time and step are set before the clock is installed, so the engine does not see values left
    // by an earlier test.
    Manual().Set(0);
    Manual().SetStep(frameStep);
    engine::hooks::SetClock(&Manual());
}

// Changes the manual clock even while the real one is installed; the step then has no visible
// effect. A later UseManualClock replaces it.
void SetFrameStep(double seconds)
{
    Manual().SetStep(seconds);
}
void AdvanceClock(double seconds)
{
    Manual().Advance(seconds);
}
// Asks the engine for its current clock, so the result follows whichever of the two is installed.
double ClockNow()
{
    return engine::hooks::GetClock().Now();
}

void UseRealClock()
{
    engine::hooks::SetClock(nullptr);
}

void QuitAfterFrames(int frames)
{
    engine::hooks::QuitAfterFrames(frames);
}
long FramesRun()
{
    return engine::hooks::FramesRun();
}
void SetLoopTurnHook(std::function<void()> hook)
{
    engine::hooks::SetLoopTurnHook(std::move(hook));
}

void InjectEvent(const hgeInputEvent& ev)
{
    engine::hooks::InputState().Inject(ev);
}

void InjectKeyDown(int vk, int flags, int chr)
{
    // Zeroing the event leaves the fields that a key press does not use, such as position and
    // wheel, at 0. The other Inject helpers rely on the same initialisation.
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
    engine::hooks::InputState().InjectKeyState(vk, held);
}
void SetMouseOver(bool over)
{
    engine::hooks::InputState().SetMouseOver(over);
}

bool PushWindowEvent(Uint8 windowEvent)
{
    // A window event is addressed by window ID, so without a window there is nothing to send.
    // PushKey and PushText go ahead with ID 0 instead.
    SDL_Window* window = engine::hooks::Window();
    if (!window)
        return false;
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(window);
    ev.window.event = windowEvent;
    // SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative value on error, so
    // only a queued event counts as success.
    return SDL_PushEvent(&ev) == 1;
}

bool PushKey(SDL_Scancode scancode, bool down, Uint16 mod, bool repeat)
{
    SDL_Window* window = engine::hooks::Window();
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = window ? SDL_GetWindowID(window) : 0;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.keysym.scancode = scancode;
    // The key code is derived from the scancode through SDL's current layout, so the symbol can
    // differ between keyboard layouts while the scancode does not.
    ev.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ev.key.keysym.mod = mod;
    return SDL_PushEvent(&ev) == 1;
}

bool PushText(const char* utf8)
{
    SDL_Window* window = engine::hooks::Window();
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = SDL_TEXTINPUT;
    ev.text.windowID = window ? SDL_GetWindowID(window) : 0;
    // Copying one byte less than the field holds keeps the last zero from memset as terminator.
    // SDL2's field has 32 bytes, so at most 31 are taken from the text.
    std::strncpy(ev.text.text, utf8, sizeof(ev.text.text) - 1);
    return SDL_PushEvent(&ev) == 1;
}

void SetOsKeyboard(engine::COsKeyboard* keyboard)
{
    engine::hooks::SetOsKeyboard(keyboard);
}
bool HookKeyDown(int vk)
{
    return engine::hooks::HookKeyDown(vk);
}

void SetDesktopSize(int width, int height)
{
    os::SetDesktopSizeOverride(width, height);
}
void SetMessageBoxSink(std::function<void(const os::SMessageBoxRecord&)> sink)
{
    os::SetMessageBoxSink(std::move(sink));
}
void SetProgramFolder(const std::string& folder)
{
    files::SetProgramFolderOverride(folder);
}
void SetShellOpenRecorder(std::function<void(const std::vector<std::string>& argv)> recorder)
{
    os::SetShellOpenRecorder(std::move(recorder));
}
void SetAudioBackend(audio::EAudioBackend backend)
{
    audio::SetBackendForTests(backend);
}

// Either output pointer may be null. Without a framebuffer the sizes are set to 0. The result
// points at the live pixels, so use CopyFramebuffer to keep a frame for later comparison.
const DWORD* FramebufferPixels(int* width, int* height)
{
    const render::CFramebuffer* fb = engine::hooks::Framebuffer();
    if (width)
        *width = fb ? fb->Width() : 0;
    if (height)
        *height = fb ? fb->Height() : 0;
    return fb ? fb->Pixels() : nullptr;
}

bool CopyFramebuffer(std::vector<DWORD>& out, int& width, int& height)
{
    const DWORD* pixels = FramebufferPixels(&width, &height);
    // On failure width and height have already become 0, but the vector keeps its old contents.
    if (!pixels)
        return false;
    out.assign(pixels, pixels + size_t(width) * size_t(height));
    return true;
}

int LoopDepth()
{
    return engine::hooks::LoopDepth();
}
int MinimizeRequests()
{
    return engine::hooks::MinimizeRequests();
}
bool WinTabPending()
{
    return engine::hooks::WinTabPending();
}
double ReturnDeadline()
{
    return engine::hooks::ReturnDeadline();
}
bool IsEngineActive()
{
    return engine::hooks::IsActive();
}
bool IsCursorHidden()
{
    return engine::hooks::IsCursorHidden();
}
SDL_Window* Window()
{
    return engine::hooks::Window();
}

void ResetAll()
{
    UseRealClock();
    // The real clock is back by now; clearing the step only stops it from carrying over. The
    // manual time is left alone, since UseManualClock restarts it at 0.
    Manual().SetStep(0);
    QuitAfterFrames(0);
    SetLoopTurnHook(nullptr);
    SetOsKeyboard(nullptr);
    SetDesktopSize(0, 0);
    SetMessageBoxSink(nullptr);
    SetProgramFolder("");
    SetShellOpenRecorder(nullptr);
    // The backend setter is given no clearing value here, so the SDL backend is named outright.
    SetAudioBackend(audio::BACKEND_SDL);
}
} // namespace test
} // namespace platform

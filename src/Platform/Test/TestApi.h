#pragma once
// The test API: drives the engine headless and deterministically. Linked only by
// tests; the program never calls it.
#include <SDL2/SDL_events.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Audio/Audio.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Engine/OsKeyboard.h"
#include "Platform/Os/MessageBox.h"
#include "Platform/Test/RecordingOs.h"

namespace platform
{
namespace input
{
class CInputState;
}
namespace test
{
// ---- clock ----
// Timer_*, the pacing and the suspended wait then read a clock that starts at 0 and
// moves by frameStep at the start of every loop turn (and by whatever the pacing waits).
void UseManualClock(double frameStep = 0.0);
void SetFrameStep(double seconds);
void AdvanceClock(double seconds);
double ClockNow();
void UseRealClock();

// ---- frames ----
// After this many more frames, every System_Start level returns. 0 clears.
void QuitAfterFrames(int frames);
long FramesRun(); // frame-function calls so far in this process
// Called at the start of every loop turn, also while suspended. Empty clears.
void SetLoopTurnHook(std::function<void()> hook);

// ---- input (applied with the next frame's input, as SDL events would be) ----
void InjectEvent(const hgeInputEvent& ev);
void InjectKeyDown(int vk, int flags = 0, int chr = 0);
void InjectKeyUp(int vk, int flags = 0);
void InjectMouseButton(int vk, bool down, float x, float y); // vk 1, 2 or 4
void InjectMouseMove(float x, float y);
void InjectWheel(int notches);
void InjectKeyState(int vk, bool held); // held state only: no event
void SetMouseOver(bool over);           // the pointer is (not) in the window, now
// A window event (SDL_WINDOWEVENT_FOCUS_LOST, ..._CLOSE, ...) for the game window through SDL's queue.
bool PushWindowEvent(Uint8 windowEvent);
// A key event through SDL's queue, translated like a real one.
bool PushKey(SDL_Scancode scancode, bool down, Uint16 mod = 0, bool repeat = false);
bool PushText(const char* utf8);

// ---- the OS keyboard behind the Win+Tab handling ----
void SetOsKeyboard(engine::COsKeyboard* keyboard); // null: the native one
bool HookKeyDown(int vk);                          // as the OS keyboard hook would see it

// ---- OS stand-ins ----
// The recording twin of the OS services (RecordingOs.h), installed on first use;
// the calls below set it.
CRecordingOs& Os();
void SetDesktopSize(int width, int height); // (0, 0) clears
void SetMessageBoxSink(std::function<void(const os::SMessageBoxRecord&)> sink);
void SetProgramFolder(const std::string& folder); // "" clears
void SetShellOpenRecorder(std::function<void(const std::vector<std::string>& argv)> recorder);
void SetAudioBackend(audio::EAudioBackend backend);

// ---- framebuffer ----
const DWORD* FramebufferPixels(int* width, int* height); // null before System_Initiate
bool CopyFramebuffer(std::vector<DWORD>& out, int& width, int& height);

// ---- engine inspection ----
input::CInputState& InputState(); // the engine's input, for held keys and the pointer
int EngineReferences();           // hgeCreate references not yet released
int LoopDepth();
int MinimizeRequests();
bool WinTabPending();
double ReturnDeadline();
bool IsEngineActive();
bool IsCursorHidden();
SDL_Window* Window();

// Back to the real clock, no hooks, no injected input, no overrides.
void ResetAll();
} // namespace test
} // namespace platform

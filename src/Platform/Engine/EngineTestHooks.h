#pragma once
// What the engine opens to the test API (Platform/Test/TestApi.h). The program
// itself never calls these.
#include <functional>

#include "Platform/Engine/Clock.h"
#include "Platform/Engine/OsKeyboard.h"

struct SDL_Window;

namespace platform
{
namespace input
{
class CInputState;
}
namespace render
{
class CFramebuffer;
}
namespace engine
{
namespace hooks
{
void SetClock(CClock* clock); // null: the steady clock again
CClock& GetClock();
void SetLoopTurnHook(std::function<void()> hook); // at the start of every loop turn, suspended or not
void QuitAfterFrames(int frames);                 // then every System_Start level returns; 0 clears
long FramesRun();                                 // frame-function calls since the process started
void SetOsKeyboard(COsKeyboard* keyboard);        // null: the native keyboard again
bool HookKeyDown(int vk);                         // a key-down as the OS keyboard hook sees it
input::CInputState& InputState();
const render::CFramebuffer* Framebuffer(); // null before System_Initiate
SDL_Window* Window();
int LoopDepth();
int MinimizeRequests();
bool WinTabPending();
double ReturnDeadline();
bool IsActive();
bool IsCursorHidden();
int References();
} // namespace hooks
} // namespace engine
} // namespace platform

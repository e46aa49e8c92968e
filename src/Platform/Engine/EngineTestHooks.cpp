/*
 * Forwards each free function to the one CEngineCore, so test code can steer and inspect the
 * engine without including its full header. Nothing is stored here: settings and readings live in
 * the engine.
 */
#include "Platform/Engine/EngineTestHooks.h"

#include "Platform/Engine/EngineCore.h"

namespace platform
{
namespace engine
{
namespace hooks
{
namespace
{
// Looked up anew on each call, so this file keeps no pointer and depends on no start order.
CEngineCore& Engine()
{
    return CEngineCore::Instance();
}
} // namespace

void SetClock(CClock* clock)
{
    Engine().SetClock(clock);
}
CClock& GetClock()
{
    return Engine().Clock();
}
void SetLoopTurnHook(std::function<void()> hook)
{
    Engine().SetLoopTurnHook(std::move(hook));
}
void QuitAfterFrames(int frames)
{
    Engine().QuitAfterFrames(frames);
}
long FramesRun()
{
    return Engine().FramesRun();
}
void SetOsKeyboard(COsKeyboard* keyboard)
{
    Engine().SetKeyboard(keyboard);
}
bool HookKeyDown(int vk)
{
    return Engine().SimulateHookKeyDown(vk);
}
input::CInputState& InputState()
{
    return Engine().InputState();
}
const render::CFramebuffer* Framebuffer()
{
    return Engine().Framebuffer();
}
SDL_Window* Window()
{
    return Engine().Window();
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
    // Read through the engine's const view of its switcher, so a test can watch a pending switch
    // but not alter it here.
    return Engine().Switcher().WinTabPending();
}
double ReturnDeadline()
{
    return Engine().Switcher().ReturnDeadline();
}
bool IsActive()
{
    return Engine().IsActive();
}
bool IsCursorHidden()
{
    return Engine().IsCursorHidden();
}
int References()
{
    return Engine().References();
}
} // namespace hooks
} // namespace engine
} // namespace platform

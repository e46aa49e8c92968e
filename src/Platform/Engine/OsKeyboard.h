#pragma once
// What the window-switch logic needs of the system keyboard: a low-level hook,
// the asynchronous key state, the system's major version and synthesized key-downs.

namespace platform
{
namespace engine
{
class COsKeyboard
{
  public:
    virtual ~COsKeyboard() = default;
    virtual bool Install() = 0; // true when a hook now sees the keys
    virtual void Remove() = 0;
    virtual bool IsInstalled() const = 0;
    virtual bool IsKeyDown(int vk) = 0; // the asynchronous state's high bit
    virtual int MajorVersion() = 0;
    virtual bool SendKeyDown(int vk) = 0; // false when nothing could be sent
};

// This system's keyboard. On Linux no hook is installed and the version reads
// below 6, so the Win+Tab handling never acts.
COsKeyboard& NativeKeyboard();
} // namespace engine
} // namespace platform

/*
 * Supplies a keyboard that sees and sends nothing: each key query answers false and the version
 * reads 5, so the window switcher's hook handling returns before it acts.
 */
#include "Platform/Engine/OsKeyboard.h"

namespace platform
{
namespace engine
{
namespace
{
class CNativeKeyboard final : public COsKeyboard
{
  public:
    bool Install() override { return false; }
    void Remove() override {}
    bool IsInstalled() const override { return false; }
    bool IsKeyDown(int) override { return false; }
    int MajorVersion() override { return 5; }
    bool SendKeyDown(int) override { return false; }
};
} // namespace

COsKeyboard& NativeKeyboard()
{
    static CNativeKeyboard keyboard;
    return keyboard;
}
} // namespace engine
} // namespace platform

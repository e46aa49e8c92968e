#pragma once
// Windows virtual-key numbers for physical keys (SDL scancodes), and their names.
#include <SDL2/SDL_scancode.h>

namespace platform
{
namespace input
{
// 0 for keys the game has no code for. Left and right modifiers share one code.
int ScancodeToVirtualKey(SDL_Scancode scancode);
// A short English name; "?" for codes without one.
const char* VirtualKeyName(int vk);
inline bool IsWindowsKey(int vk)
{
    return vk == 0x5B || vk == 0x5C;
}
} // namespace input
} // namespace platform

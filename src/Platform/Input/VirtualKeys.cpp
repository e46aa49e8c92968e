/*
 * Maps SDL scancodes to Windows virtual-key codes, and virtual-key codes to display names. Both
 * functions handle runs of consecutive codes by arithmetic or array index first and leave the rest
 * to a switch. The two tables are separate and do not cover the same set: mouse buttons have a
 * name but no scancode, and some mapped keys have no name.
 */
#include "Platform/Input/VirtualKeys.h"

#include "Platform/Types/HgeTypes.h"

namespace platform
{
namespace input
{
// A scancode stands for a position on the keyboard, not the letter printed there, so the result
// does not change with the user's layout: the key right of Tab gives HGEK_Q on a French keyboard
// too, where it prints A.
int ScancodeToVirtualKey(SDL_Scancode sc)
{
    // Works only while both enumerations number the letters without gaps: SDL_SCANCODE_C is 2 past
    // SDL_SCANCODE_A, so it gives HGEK_A + 2.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return HGEK_A + (sc - SDL_SCANCODE_A);
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return HGEK_1 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return HGEK_F1 + (sc - SDL_SCANCODE_F1);
    // F13 gives 0x7C and F24 gives 0x7C + 11 = 0x87. VirtualKeyName names function keys only up to
    // F12, so these show as "?".
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
        return 0x7C + (sc - SDL_SCANCODE_F13);
    // The keypad has the same order as the digit row, 1..9 and then 0, so KP_0 needs its own case
    // below; KP_5 gives HGEK_NUMPAD1 + 4.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return HGEK_NUMPAD1 + (sc - SDL_SCANCODE_KP_1);

    switch (sc)
    {
    case SDL_SCANCODE_0:
        return HGEK_0;
    case SDL_SCANCODE_KP_0:
        return HGEK_NUMPAD0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        return HGEK_ENTER;
    case SDL_SCANCODE_ESCAPE:
        return HGEK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return HGEK_BACKSPACE;
    case SDL_SCANCODE_TAB:
        return HGEK_TAB;
    case SDL_SCANCODE_SPACE:
        return HGEK_SPACE;
    // With one code for both sides, pressing the second Shift looks like pressing the first again.
    // CInputState counts presses per code to keep the key held until both are up.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return HGEK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return HGEK_CTRL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return HGEK_ALT;
    case SDL_SCANCODE_LGUI:
        return HGEK_LWIN;
    case SDL_SCANCODE_RGUI:
        return HGEK_RWIN;
    case SDL_SCANCODE_APPLICATION:
        return HGEK_APPS;
    case SDL_SCANCODE_PAUSE:
        return HGEK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK:
        return HGEK_CAPSLOCK;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return HGEK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK:
        return HGEK_SCROLLLOCK;
    case SDL_SCANCODE_PRINTSCREEN:
        return 0x2C;
    case SDL_SCANCODE_PAGEUP:
        return HGEK_PGUP;
    case SDL_SCANCODE_PAGEDOWN:
        return HGEK_PGDN;
    case SDL_SCANCODE_END:
        return HGEK_END;
    case SDL_SCANCODE_HOME:
        return HGEK_HOME;
    case SDL_SCANCODE_LEFT:
        return HGEK_LEFT;
    case SDL_SCANCODE_UP:
        return HGEK_UP;
    case SDL_SCANCODE_RIGHT:
        return HGEK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return HGEK_DOWN;
    case SDL_SCANCODE_INSERT:
        return HGEK_INSERT;
    case SDL_SCANCODE_DELETE:
        return HGEK_DELETE;
    case SDL_SCANCODE_KP_MULTIPLY:
        return HGEK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
        return HGEK_ADD;
    case SDL_SCANCODE_KP_MINUS:
        return HGEK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_KP_DECIMAL:
        return HGEK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE:
        return HGEK_DIVIDE;
    case SDL_SCANCODE_KP_COMMA:
        return 0x6C; // separator
    case SDL_SCANCODE_SEMICOLON:
        return HGEK_SEMICOLON;
    case SDL_SCANCODE_EQUALS:
        return HGEK_EQUALS;
    case SDL_SCANCODE_COMMA:
        return HGEK_COMMA;
    case SDL_SCANCODE_MINUS:
        return HGEK_MINUS;
    case SDL_SCANCODE_PERIOD:
        return HGEK_PERIOD;
    case SDL_SCANCODE_SLASH:
        return HGEK_SLASH;
    case SDL_SCANCODE_GRAVE:
        return HGEK_GRAVE;
    case SDL_SCANCODE_LEFTBRACKET:
        return HGEK_LBRACKET;
    // The second of these is an ISO keyboard's key beside Enter; it has its own scancode but takes
    // the code of the US backslash key.
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return HGEK_BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET:
        return HGEK_RBRACKET;
    case SDL_SCANCODE_APOSTROPHE:
        return HGEK_APOSTROPHE;
    // The extra key of ISO keyboards next to the left Shift, kept apart from HGEK_BACKSLASH.
    case SDL_SCANCODE_NONUSBACKSLASH:
        return 0xE2;
    default:
        // CInputState's InRange rejects 0, so an unmapped key can never read as held there.
        return 0;
    }
}

// Returns string literals, which live as long as the program: the caller may keep the pointer and
// must not free it.
const char* VirtualKeyName(int vk)
{
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // Indexed in virtual-key order, which starts at 0, unlike SDL's digit row: HGEK_7 - HGEK_0 is
    // 7 and gives "7".
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kPad[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                       "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};
    // Twelve names for F1..F12; raising the upper bound of the test below without adding names
    // would read past the array.
    static const char* const kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                     "F7", "F8", "F9", "F10", "F11", "F12"};
    if (vk >= HGEK_A && vk <= HGEK_Z)
        return kLetters[vk - HGEK_A];
    if (vk >= HGEK_0 && vk <= HGEK_9)
        return kDigits[vk - HGEK_0];
    if (vk >= HGEK_NUMPAD0 && vk <= HGEK_NUMPAD9)
        return kPad[vk - HGEK_NUMPAD0];
    if (vk >= HGEK_F1 && vk <= HGEK_F12)
        return kF[vk - HGEK_F1];
    switch (vk)
    {
    case HGEK_LBUTTON:
        return "Left Mouse Button";
    case HGEK_RBUTTON:
        return "Right Mouse Button";
    case HGEK_MBUTTON:
        return "Middle Mouse Button";
    case HGEK_ESCAPE:
        return "Escape";
    case HGEK_BACKSPACE:
        return "Backspace";
    case HGEK_TAB:
        return "Tab";
    case HGEK_ENTER:
        return "Enter";
    case HGEK_SPACE:
        return "Space";
    case HGEK_SHIFT:
        return "Shift";
    case HGEK_CTRL:
        return "Ctrl";
    case HGEK_ALT:
        return "Alt";
    case HGEK_LWIN:
        return "Left Win";
    case HGEK_RWIN:
        return "Right Win";
    case HGEK_APPS:
        return "Application";
    case HGEK_PAUSE:
        return "Pause";
    case HGEK_CAPSLOCK:
        return "Caps Lock";
    case HGEK_NUMLOCK:
        return "Num Lock";
    case HGEK_SCROLLLOCK:
        return "Scroll Lock";
    case HGEK_PGUP:
        return "Page Up";
    case HGEK_PGDN:
        return "Page Down";
    case HGEK_END:
        return "End";
    case HGEK_HOME:
        return "Home";
    case HGEK_LEFT:
        return "Left Arrow";
    case HGEK_UP:
        return "Up Arrow";
    case HGEK_RIGHT:
        return "Right Arrow";
    case HGEK_DOWN:
        return "Down Arrow";
    case HGEK_INSERT:
        return "Insert";
    case HGEK_DELETE:
        return "Delete";
    case HGEK_GRAVE:
        return "Grave";
    case HGEK_MINUS:
        return "Minus";
    case HGEK_EQUALS:
        return "Equals";
    case HGEK_BACKSLASH:
        return "Backslash";
    case HGEK_LBRACKET:
        return "Left Bracket";
    case HGEK_RBRACKET:
        return "Right Bracket";
    case HGEK_SEMICOLON:
        return "Semicolon";
    case HGEK_APOSTROPHE:
        return "Apostrophe";
    case HGEK_COMMA:
        return "Comma";
    case HGEK_PERIOD:
        return "Period";
    case HGEK_SLASH:
        return "Slash";
    case HGEK_MULTIPLY:
        return "Multiply";
    case HGEK_ADD:
        return "Add";
    case HGEK_SUBTRACT:
        return "Subtract";
    case HGEK_DECIMAL:
        return "Decimal";
    case HGEK_DIVIDE:
        return "Divide";
    default:
        return "?";
    }
}
} // namespace input
} // namespace platform

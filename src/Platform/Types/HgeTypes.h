/*
 * Defines the values that pass between game code, renderer and input: 32-bit handles, packed
 * colours, drawing primitives, input events, key codes and alignment flags. A primitive carries
 * its own texture and blend mode beside its vertices, and an event is one flat struct whose type
 * says which other fields matter. Several option names are 0 because they mean that a bit is
 * clear, so they document a choice but can't be tested with a bitwise AND.
 */
#pragma once
// The engine's plain shared types: handles, colours, blend bits, vertices,
// quads and input events. Header only, so the renderer and the input
// translator use them without the engine interface (Engine/HGE.h).
#include "Platform/Types/WinTypes.h"

// Both handle types are plain DWORDs, so the compiler will not catch a target passed as a texture.
typedef DWORD HTEXTURE;
typedef DWORD HTARGET;

// ---- blend bits -------------------------------------------------------------
#define BLEND_COLORADD 1
// Each pair shares one bit: bit 0 picks add or multiply for colour, bit 1 blend or add for alpha,
// bit 2 depth writing. BLEND_DEFAULT is therefore 2 and BLEND_DEFAULT_Z is 6.
#define BLEND_COLORMUL 0
#define BLEND_ALPHABLEND 2
#define BLEND_ALPHAADD 0
#define BLEND_ZWRITE 4
#define BLEND_NOZWRITE 0
#define BLEND_DEFAULT (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE)
#define BLEND_DEFAULT_Z (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)

// ---- colour helpers (0xAARRGGBB) --------------------------------------------
#define ARGB(a, r, g, b) ((DWORD(a) << 24) + (DWORD(r) << 16) + (DWORD(g) << 8) + DWORD(b))
// For 0x80FF9B20, GETA gives 0x80, GETR 0xFF, GETG 0x9B and GETB 0x20.
#define GETA(col) (((col) >> 24) & 0xFF)
#define GETR(col) (((col) >> 16) & 0xFF)
#define GETG(col) (((col) >> 8) & 0xFF)
#define GETB(col) ((col)&0xFF)
// The old byte is cleared, then the new one added, so SETG(0xFF102030, 0x80) gives 0xFF108030. The
// new value must be 0..255: SETR with 256 would add 1 to the alpha byte.
#define SETA(col, a) (((col)&0x00FFFFFF) + (DWORD(a) << 24))
#define SETR(col, r) (((col)&0xFF00FFFF) + (DWORD(r) << 16))
#define SETG(col, g) (((col)&0xFFFF00FF) + (DWORD(g) << 8))
#define SETB(col, b) (((col)&0xFFFFFF00) + DWORD(b))

// ---- geometry ---------------------------------------------------------------
struct hgeVertex
{
    float x, y;   // screen position
    float z;      // ignored
    DWORD col;    // 0xAARRGGBB
    float tx, ty; // texture coordinates, 0..1 over the texture
};

struct hgeTriple
{
    hgeVertex v[3];
    HTEXTURE tex;
    int blend;
};

// Corners: top-left, top-right, bottom-right, bottom-left.
struct hgeQuad
{
    hgeVertex v[4];
    HTEXTURE tex;
    int blend;
};

// ---- input ------------------------------------------------------------------
#define INPUT_KEYDOWN 1
#define INPUT_KEYUP 2
#define INPUT_MBUTTONDOWN 3
#define INPUT_MBUTTONUP 4
#define INPUT_MOUSEMOVE 5
#define INPUT_MOUSEWHEEL 6

#define HGEINP_SHIFT 1
#define HGEINP_CTRL 2
#define HGEINP_ALT 4
#define HGEINP_CAPSLOCK 8
#define HGEINP_SCROLLLOCK 16
#define HGEINP_NUMLOCK 32
#define HGEINP_REPEAT 64

// Fields that do not apply to the type are left 0 by the test API, for example x and y in a key
// event.
struct hgeInputEvent
{
    int type;   // INPUT_*
    int key;    // virtual-key code; 1, 2 or 4 for mouse buttons
    int flags;  // HGEINP_*
    int chr;    // CP1252 character, 0 when none
    int wheel;  // notches, positive away from the user
    float x, y; // logical screen position of the mouse
};

// Key codes are Windows virtual-key numbers.
#define HGEK_LBUTTON 0x01
#define HGEK_RBUTTON 0x02
#define HGEK_MBUTTON 0x04
#define HGEK_ESCAPE 0x1B
#define HGEK_BACKSPACE 0x08
#define HGEK_TAB 0x09
#define HGEK_ENTER 0x0D
#define HGEK_SPACE 0x20
#define HGEK_SHIFT 0x10
#define HGEK_CTRL 0x11
#define HGEK_ALT 0x12
#define HGEK_LWIN 0x5B
#define HGEK_RWIN 0x5C
#define HGEK_APPS 0x5D
#define HGEK_PAUSE 0x13
#define HGEK_CAPSLOCK 0x14
#define HGEK_NUMLOCK 0x90
#define HGEK_SCROLLLOCK 0x91
#define HGEK_PGUP 0x21
#define HGEK_PGDN 0x22
#define HGEK_END 0x23
#define HGEK_HOME 0x24
#define HGEK_LEFT 0x25
#define HGEK_UP 0x26
#define HGEK_RIGHT 0x27
#define HGEK_DOWN 0x28
#define HGEK_INSERT 0x2D
#define HGEK_DELETE 0x2E
#define HGEK_0 0x30
#define HGEK_1 0x31
#define HGEK_2 0x32
#define HGEK_3 0x33
#define HGEK_4 0x34
#define HGEK_5 0x35
#define HGEK_6 0x36
#define HGEK_7 0x37
#define HGEK_8 0x38
#define HGEK_9 0x39
// Letters and digits use the codes of their uppercase ASCII characters, so 'A' equals HGEK_A.
// Lowercase 'a' is 0x61, which is HGEK_NUMPAD1.
#define HGEK_A 0x41
#define HGEK_B 0x42
#define HGEK_C 0x43
#define HGEK_D 0x44
#define HGEK_E 0x45
#define HGEK_F 0x46
#define HGEK_G 0x47
#define HGEK_H 0x48
#define HGEK_I 0x49
#define HGEK_J 0x4A
#define HGEK_K 0x4B
#define HGEK_L 0x4C
#define HGEK_M 0x4D
#define HGEK_N 0x4E
#define HGEK_O 0x4F
#define HGEK_P 0x50
#define HGEK_Q 0x51
#define HGEK_R 0x52
#define HGEK_S 0x53
#define HGEK_T 0x54
#define HGEK_U 0x55
#define HGEK_V 0x56
#define HGEK_W 0x57
#define HGEK_X 0x58
#define HGEK_Y 0x59
#define HGEK_Z 0x5A
// Punctuation codes are not ASCII: '.' is 0x2E, which here is HGEK_DELETE, while the period key is
// 0xBE.
#define HGEK_GRAVE 0xC0
#define HGEK_MINUS 0xBD
#define HGEK_EQUALS 0xBB
#define HGEK_BACKSLASH 0xDC
#define HGEK_LBRACKET 0xDB
#define HGEK_RBRACKET 0xDD
#define HGEK_SEMICOLON 0xBA
#define HGEK_APOSTROPHE 0xDE
#define HGEK_COMMA 0xBC
#define HGEK_PERIOD 0xBE
#define HGEK_SLASH 0xBF
#define HGEK_NUMPAD0 0x60
#define HGEK_NUMPAD1 0x61
#define HGEK_NUMPAD2 0x62
#define HGEK_NUMPAD3 0x63
#define HGEK_NUMPAD4 0x64
#define HGEK_NUMPAD5 0x65
#define HGEK_NUMPAD6 0x66
#define HGEK_NUMPAD7 0x67
#define HGEK_NUMPAD8 0x68
#define HGEK_NUMPAD9 0x69
#define HGEK_MULTIPLY 0x6A
#define HGEK_ADD 0x6B
#define HGEK_SUBTRACT 0x6D
#define HGEK_DECIMAL 0x6E
#define HGEK_DIVIDE 0x6F
#define HGEK_F1 0x70
#define HGEK_F2 0x71
#define HGEK_F3 0x72
#define HGEK_F4 0x73
#define HGEK_F5 0x74
#define HGEK_F6 0x75
#define HGEK_F7 0x76
#define HGEK_F8 0x77
#define HGEK_F9 0x78
#define HGEK_F10 0x79
#define HGEK_F11 0x7A
#define HGEK_F12 0x7B

// ---- text alignment (hgeFont) ----------------------------------------------
#define HGETEXT_LEFT 0
#define HGETEXT_RIGHT 1
#define HGETEXT_CENTER 2
// The low two bits are horizontal, the next two vertical. Mask before comparing, as left and top
// are 0: HGETEXT_CENTER | HGETEXT_MIDDLE is 10, which masks to 2 and 8.
#define HGETEXT_HORZMASK 0x03
#define HGETEXT_TOP 0
#define HGETEXT_BOTTOM 4
#define HGETEXT_MIDDLE 8
#define HGETEXT_VERTMASK 0x0C

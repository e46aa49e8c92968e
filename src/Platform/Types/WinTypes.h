#pragma once
// Fixed-size stand-ins for the handful of Windows types the game code uses.
// DWORD must stay 32-bit: colours and texture handles are stored in it.
#include <cstdint>

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int BOOL;

// Opaque handles: the window, a cursor, an icon.
typedef struct HWND__* HWND;
typedef struct HCURSOR__* HCURSOR;
typedef struct HICON__* HICON;

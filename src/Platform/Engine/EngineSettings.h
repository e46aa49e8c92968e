#pragma once
// The engine's states (System_SetState, System_GetState) as one plain struct, and
// the one table that names where each flag, callback and number is kept. What a
// state does when it changes (the window mode, the cursor, the icon, the log
// file) stays with the engine; this only stores.
#include <string>

#include "Platform/Engine/HGE.h"

namespace platform
{
namespace engine
{
struct SEngineSettings
{
    bool windowed = false, zbuffer = false, textureFilter = true, useSound = true;
    bool dontSuspend = false, hideMouse = true, showSplash = true, textureClamp = false;
    hgeCallback frameFunc = nullptr, renderFunc = nullptr, focusLostFunc = nullptr, focusGainFunc = nullptr,
                gfxRestoreFunc = nullptr, exitFunc = nullptr, fullscreenChangedFunc = nullptr,
                canSwitchFunc = nullptr;
    HWND hwndParent = nullptr;
    int screenWidth = 800, screenHeight = 600, screenBpp = 32, sampleRate = 44100;
    int fxVolume = 100, musVolume = 100, streamVolume = 100, fps = HGEFPS_UNLIMITED;
    const char* icon = nullptr; // as passed: an integer resource name or a string
    std::string iconName;       // a copy when it was a string
    std::string title = "Game", iniFile, logFile;

    // Where a state is kept; null for a state that is not stored here.
    bool* Find(hgeBoolState state);
    hgeCallback* Find(hgeFuncState state);
    HWND* Find(hgeHwndState state);
    int* Find(hgeIntState state);
    // The icon's resource number: 0 the default icon, -1 a name that is not one.
    int IconId() const;
    // States that only take effect before the window exists.
    static bool FixedOnceStarted(hgeIntState state);
};
} // namespace engine
} // namespace platform

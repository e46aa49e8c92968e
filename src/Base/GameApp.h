#pragma once
// The game's application object: the game's window and data settings, the
// per-user folder, the start-up order, focus and exit handling.
#include <map>
#include <string>

#include "Framework/Core/Application.h"

class GameApp : public CApplication, public virtual CRefCounter
{
public:
    enum EAppState
    {
        AppInitialised = 1 << 0,
    };

    GameApp();
    ~GameApp() override;

    bool Update(float dt) override;
    bool Render() override;
    bool Exit() override;
    bool Init() override;

    void PerformExit();
    bool IsFullScreen();
    void SetDontSuspend(bool dontSuspend);
    void SetCustomCursor(const std::string& name);
    void SetCustomCursor(const std::string& name, float delay);

    std::string m_pendingCursorName;
    float m_pendingCursorDelay;
    unsigned m_appState;
    std::map<std::string, CPointer<CCursor>> m_cursors;
};

// The folder for all per-user files, ending in a separator; empty (with a
// message box) when no usable folder is found.
std::string FindStorageFolder(const std::string& subPath);
GameApp* GetGameApp();

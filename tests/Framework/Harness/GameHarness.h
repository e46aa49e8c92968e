#pragma once
// Boots the real start-up sequence headless: a temporary per-user folder, the
// game folder of the build, a fixed frame time, injected input, a chosen
// desktop size; runs N frames and quits through the window's close button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Sandbox.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Os/MessageBox.h"

class GameApp;

class CGameHarness
{
  public:
    struct SOptions
    {
        int desktopWidth = 1280;
        int desktopHeight = 1024;
        double frameStep = 1.0 / 60.0;
        platform::audio::EAudioBackend audio = platform::audio::BACKEND_MEMORY;
        std::string gameDir = GAME_DIR;
        // When set, the game runs from a copy of the game folder (links to its
        // files) whose data/Lua/GameInit.lua holds this text instead.
        std::string gameInit;
        // When set, the run uses this existing temporary HOME (another
        // harness's SaveRoot(), which stays its owner): a second start.
        std::string saveRoot;
        // Runs between the application's construction and its Init.
        std::function<void(GameApp*)> beforeInit;
    };

    CGameHarness();
    explicit CGameHarness(const SOptions& options);
    ~CGameHarness();

    // Constructs the application and runs its Init; false when Init failed.
    bool Boot();
    // Runs the main loop: frames until the close button is pressed after `frames` frames.
    // onTurn, when given, runs at the start of every loop turn with its number (1, 2, ...),
    // before that turn's input is read: the place to inject input.
    void RunFrames(int frames, std::function<void(int turn)> onTurn = {});
    // Destroys the application (the engine's teardown).
    void Shutdown();

    GameApp* App() const { return m_app; }
    HGE* Hge() const;

    // The folder the game runs in (the game folder, or its linked copy).
    const std::string& GameDir() const { return m_gameDir; }
    const std::string& SaveRoot() const { return m_root; } // the temporary HOME
    std::string SaveFolder() const;                        // where app.ini and the logs go
    std::string ReadSaveFile(const std::string& name) const;
    std::string EngineLog() const { return ReadSaveFile("app.log"); }
    std::string HtmlLog() const { return ReadSaveFile("Log.html"); }
    std::vector<std::string> EngineLogLines() const;
    bool Framebuffer(std::vector<DWORD>& pixels, int& width, int& height) const;

    std::vector<platform::os::SMessageBoxRecord> m_boxes;

  private:
    SOptions m_options;
    std::unique_ptr<testkit::CSandbox> m_sandbox;
    std::string m_root;
    bool m_ownsRoot = true;
    std::string m_oldCwd;
    std::string m_gameDir;
    GameApp* m_app = nullptr;
};

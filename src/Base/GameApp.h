#pragma once
// The game's application object: the game's window and data settings, the
// per-user folder, the start-up order, focus and exit handling.
#include <map>
#include <string>

#include "Screens/QuestionListener.h"
#include "Framework/Core/Application.h"

class GameApp : public CApplication, public CQuestionListener, public virtual CRefCounter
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
    bool FocusLost() override;
    bool FocusGain() override;
    bool Exit() override;
    bool Init() override;
    // A message box until the game is initialised, then the script
    // "DisplayMessage"(caption, text, code).
    void DisplayMessage(std::string caption, std::string text) override;
    void OnFullScreenChange() override;

    // Answers sent to the application are ignored.
    void OnYesNoAnswer(std::string question, bool yes) override {}

    void PerformExit();
    bool IsFullScreen();
    void SetDontSuspend(bool dontSuspend);
    void SetCustomCursor(const std::string& name);
    void SetCustomCursor(const std::string& name, float delay);
    // Opens the first word of a text file with the desktop (web addresses only).
    void OpenUrlFromFile(const std::string& path);
    bool IsInitialised() const { return (m_appState & AppInitialised) != 0; }

    std::string m_pendingCursorName;
    float m_pendingCursorDelay;
    unsigned m_appState;
    std::map<std::string, CPointer<CCursor>> m_cursors;
};

// The folder for all per-user files, ending in a separator; empty (with a
// message box) when no usable folder is found.
std::string FindStorageFolder(const std::string& subPath);
GameApp* GetGameApp();

// The script class "GameApp" and the global "GetGameApp" (GameAppBinding.cpp).
bool RegisterGameAppScriptClass();
// The globals "APP" and "MouseHolder".
void SetGameAppScriptGlobals(GameApp* app);
// The script "DisplayMessage"(caption, text, code); errors are reported.
void CallDisplayMessageScript(const std::string& caption, const std::string& text, int code);

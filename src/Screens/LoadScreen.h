#pragma once
// The screen shown while the game's first resources load: a "LOADING" text
// and an optional progress bar, a count that moves 5 per frame up to 870,
// the two preload script functions run on a worker thread at counts 450 and
// 600 (the count stands still while one runs), and at the end a pulsing
// "PRESS_ANY_KEY" until a key finishes the screen.
#include <string>

#include "Screens/ScreenEx.h"

class CTextEntity;
class CProgressBar;
class CScriptFunctionThread;
namespace ZelvoFramework
{
class CAnimationEffector;
}

class CLoadScreen : public CScreenEx
{
  public:
    static const int kEndCount = 870;

    explicit CLoadScreen(const std::string& name);
    // Stops (cancels and joins) a preload still running.
    ~CLoadScreen() override;

    // 1: the screen entity's update only; the screen's own timer never runs.
    void Update(float dt) override;
    void OnShow() override;   // 21: the text joins the screen
    void OnFinish() override; // 22: the bar and the text go

    CProgressBar* GetProgressBar() const { return m_progressBar; }
    // Replaces (and destroys) the old bar; a bar already registered with the
    // entity manager (another owner's) is refused with a warning.
    void SetProgressBar(CProgressBar* bar);

    int GetCounter() const { return m_counter; }
    CTextEntity* GetText() const { return m_text; }
    bool IsPressAnyKeyShown() const { return m_pressAnyKeyShown; }
    CScriptFunctionThread* GetThread() const { return m_thread; }

  protected:
    CTextEntity* m_text;
    bool m_pressAnyKeyShown;
    int m_counter;
    ZelvoFramework::CAnimationEffector* m_pulse;
    CProgressBar* m_progressBar;
    CScriptFunctionThread* m_thread;

  private:
    void StartThread(const char* functionName);
};

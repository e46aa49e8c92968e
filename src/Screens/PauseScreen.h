#pragma once
// The overlay a level opens over itself while paused: a dimmed screen with a
// full-screen hit area and the word "PAUSE"; any key or click closes it and
// answers the listener with "SetPaused" false. The opener keeps a pointer to
// it and clears its listener (SetListener(nullptr)) before the listener goes.
#include <string>

#include "Screens/QuestionListener.h"
#include "Screens/ScreenEx.h"

class CPauseScreen : public CScreenEx
{
  public:
    explicit CPauseScreen(CQuestionListener* listener);
    ~CPauseScreen() override;

    void Update(float dt) override; // 1: a key answers and fades out
    void Render() override;         // 2: the word, fading with the screen
    void OnActivate() override;     // 8
    void OnDeactivate() override;   // 9: closes without answering

    CQuestionListener* GetListener() const { return m_listener; }
    // Null: keys close the screen without telling anyone.
    void SetListener(CQuestionListener* listener) { m_listener = listener; }

  protected:
    bool m_deactivated;
    CQuestionListener* m_listener; // not owned
};

#pragma once
// The main menu: fades in behind what the scripts add to it, fades in again
// whenever it becomes the top of the modal stack while hidden, tells the
// scripts "MenuButtonMouseEnter"/"MenuButtonMouseLeave" about its buttons'
// hover, and maps the key P to the button name "SelectPlayer".
#include <string>

#include "Screens/QuestionListener.h"
#include "Screens/ScreenEx.h"

class CMenuScreen : public CScreenEx, public CQuestionListener
{
  public:
    static const int kSelectPlayerKey = 80; // P

    explicit CMenuScreen(const std::string& name);
    ~CMenuScreen() override;

    void Update(float dt) override; // 1
    void Render() override;         // 2: nothing of its own
    void OnActivate() override;     // 8
    void OnDeactivate() override;   // 9: never hides itself

    void OnButtonMouseEnter(const std::string& buttonName) override;
    void OnButtonMouseLeave(const std::string& buttonName) override;

    bool IsDeactivated() const { return m_deactivated; }

  protected:
    bool m_deactivated;
};

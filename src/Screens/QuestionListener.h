#pragma once
#include <string>

// How dialogs and overlays report the player's answer.
class CQuestionListener
{
  public:
    virtual void OnAnswer(std::string question, std::string answer) {}
    virtual void OnYesNoAnswer(std::string question, bool yes) {}

  protected:
    ~CQuestionListener() = default;
};

#pragma once
// The application's custom cursor as the screens may change it, without
// reaching up into the application. The application installs its own.
#include <string>

class CCursorControl
{
  public:
    virtual void SetCustomCursor(const std::string& name) = 0;

    // The cursor control in use, or null.
    static CCursorControl* Get() { return s_control; }
    static void Set(CCursorControl* control) { s_control = control; }

  protected:
    ~CCursorControl() = default;

  private:
    static inline CCursorControl* s_control = nullptr;
};

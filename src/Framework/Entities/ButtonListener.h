#pragma once
// What the owner of buttons hears from them, by button name. Owners never
// delete through this interface, so it has no destructor slot.
#include <string>

namespace ZelvoFramework
{

class CButtonListener
{
  public:
    virtual void OnButtonPressed(const std::string& name) {}    // 0
    virtual void OnButtonReleased(const std::string& name) {}   // 1
    virtual void OnButtonMouseEnter(const std::string& name) {} // 2
    virtual void OnButtonMouseLeave(const std::string& name) {} // 3
};

} // namespace ZelvoFramework

#pragma once
// What the owner of a list box hears from it: a press on the box (the chosen
// row is the box's m_selected).
#include <string>

namespace ZelvoFramework
{

class CListboxListener
{
  public:
    virtual void OnListboxClick(const std::string& listboxName, const std::string& text) {} // 0
};

} // namespace ZelvoFramework

// Script class "ProgressBar" (base "GUIControl") and the factory
// "CreateProgressBar". The new bar is not registered: its user adds it (the
// load screen), and until then the script's pointer is a plain one.
#include <luabind/luabind.hpp>

#include "Framework/GUI/ProgressBar.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
CProgressBar* CreateProgressBar()
{
    return new CProgressBar();
}
} // namespace

bool RegisterProgressBarBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    using namespace luabind;
    module(manager->GetLuaState())[class_<CProgressBar, bases<CGUIControl>, EntityHolder<CProgressBar>>(
                                       "ProgressBar")
                                       .def("GetProgress", &CProgressBar::GetProgress)
                                       .def("SetProgress", &CProgressBar::SetProgress)
                                       .def("GetVerticalMargin", &CProgressBar::GetVerticalMargin)
                                       .def("SetVerticalMargin", &CProgressBar::SetVerticalMargin)
                                       .def("GetHorizontalMargin", &CProgressBar::GetHorizontalMargin)
                                       .def("SetHorizontalMargin", &CProgressBar::SetHorizontalMargin)
                                       .def("SetBackgroundTexture", &CProgressBar::SetBackgroundTexture)
                                       .def("SetProgressTexture", &CProgressBar::SetProgressTexture),
                                   def("CreateProgressBar", &CreateProgressBar)];
    return true;
}

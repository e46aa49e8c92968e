#pragma once
// Per-user folders after the XDG base-directory and user-directory conventions.
#include <string>

namespace platform
{
namespace files
{
// $XDG_DATA_HOME, else $HOME/.local/share; "" when neither is set. No trailing '/'.
std::string DataHome();
// $XDG_CONFIG_HOME, else $HOME/.config; "" when neither is set.
std::string ConfigHome();
// XDG_DOCUMENTS_DIR from ConfigHome()/user-dirs.dirs, else $HOME/Documents. Not created.
std::string DocumentsFolder();
// XDG_PICTURES_DIR from ConfigHome()/user-dirs.dirs, else $HOME/Pictures. Not created.
std::string PicturesFolder();
} // namespace files
} // namespace platform

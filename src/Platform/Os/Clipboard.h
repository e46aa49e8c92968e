#pragma once
#include <string>

namespace platform
{
namespace os
{
// The clipboard's text converted to CP1252 ('?' for unmappable characters).
// False, with out untouched, when the clipboard holds no text.
bool GetClipboardTextCp1252(std::string& out);
} // namespace os
} // namespace platform

#pragma once
// Conversions between the game's CP1252 texts and the UTF-8 that SDL and the
// desktop expect.
#include <string>

namespace platform
{
namespace os
{
std::string Cp1252ToUtf8(const std::string& s);
// Characters CP1252 cannot hold, and malformed UTF-8 bytes, become '?'.
std::string Utf8ToCp1252(const std::string& s);
} // namespace os
} // namespace platform

#pragma once
// The engine's file loader: the program folder (current directory) first,
// then the attached packs in attach order.
#include <string>
#include <vector>

namespace platform
{
namespace files
{
class CPackManager;

// packs may be null.
bool LoadResource(const std::string& name, std::vector<unsigned char>& out, const CPackManager* packs);
} // namespace files
} // namespace platform

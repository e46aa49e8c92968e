/*
 * A loose file wins over a packed entry of the same name, because the packs are asked only after
 * the disk read fails.
 */
#include "Platform/Files/Loader.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PackManager.h"

namespace platform
{
namespace files
{
bool LoadResource(const std::string& name, std::vector<unsigned char>& out, const CPackManager* packs)
{
    if (name.empty())
        return false;
    if (ReadWholeFile(name, out))
        return true;
    return packs && packs->Read(name, out);
}
} // namespace files
} // namespace platform

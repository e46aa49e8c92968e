#pragma once
// The engine's loader side: the attached resource packs and the blocks
// Resource_Load hands out, which only Resource_Free may free. Shared between
// threads under the engine mutex.
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/Engine/EngineLog.h"
#include "Platform/Files/PackManager.h"
#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace engine
{
class CEngineResources
{
  public:
    explicit CEngineResources(CEngineLog& log) : m_log(log) {}

    // A file of the packs or the disk, whole; false for a missing one or an empty name.
    bool LoadData(const char* name, std::vector<unsigned char>& out);
    // A malloc'ed copy with one zero byte more; null (and logged) when it cannot load.
    void* Load(const char* filename, DWORD* size);
    // Only blocks Load handed out; anything else is logged and left alone.
    void Free(void* block);
    bool AttachPack(const char* filename, const char* password);
    void RemovePack(const char* filename);
    void RemoveAllPacks();

  private:
    CEngineLog& m_log;
    files::CPackManager m_packs;
    std::unordered_set<void*> m_blocks;
};
} // namespace engine
} // namespace platform

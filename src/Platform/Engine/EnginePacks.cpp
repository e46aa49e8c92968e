// CEngineCore's loader and resource packs.
#include "Platform/Engine/EngineCore.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Files/Loader.h"

namespace platform
{
namespace engine
{
// ---- resources ------------------------------------------------------------

bool CEngineCore::LoadResourceData(const char* name, std::vector<unsigned char>& out)
{
    // A null or empty name fails here, before the lock is taken and before the loader sees it.
    if (!name || !*name)
        return false;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return files::LoadResource(name, out, &m_packs);
}

void* CEngineCore::Resource_Load(const char* filename, DWORD* size)
{
    // Cleared before the other checks, so a failed load leaves the caller with 0 and not an old
    // value.
    if (size)
        *size = 0;
    if (!m_guard.Allows())
        return nullptr;
    std::vector<unsigned char> data;
    if (!LoadResourceData(filename, data))
    {
        // The name can still be null here, since LoadResourceData turns null down the same way as
        // a missing file.
        System_Log("Can't load resource: %s", filename ? filename : "(null)");
        return nullptr;
    }
    // One byte more, zero: text parsers may treat the block as a string.
    unsigned char* block = static_cast<unsigned char*>(std::malloc(data.size() + 1));
    if (!block)
    {
        System_Log("Can't load resource: %s: out of memory", filename);
        return nullptr;
    }
    // An empty resource is still a success: the block is then a single zero byte and the size is
    // 0. Only a null return means failure.
    if (!data.empty())
        std::memcpy(block, data.data(), data.size());
    block[data.size()] = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(EngineMutex());
        // Recorded before the block is handed out, because Resource_Free releases only pointers it
        // finds in this set.
        m_resources.insert(block);
    }
    if (size)
        *size = DWORD(data.size());
    return block;
}

void CEngineCore::Resource_Free(void* res)
{
    if (!res)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(EngineMutex());
        // Looking up and removing are one step under the lock, so of two threads that free the
        // same pointer only one gets past this test.
        if (m_resources.erase(res) == 0)
        {
            // Not ours (or freed twice): freeing it would corrupt the heap.
            m_log.WriteLine("Resource_Free: unknown block ignored");
            return;
        }
    }
    std::free(res);
}

bool CEngineCore::Resource_AttachPack(const char* filename, const char* password)
{
    if (!m_guard.Allows() || !filename || !*filename)
        return false;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    // A null password reaches the pack manager as an empty string.
    if (m_packs.Attach(filename, password ? password : ""))
        return true;
    m_log.WriteLine(std::string("Can't attach resource pack: ") + filename);
    return false;
}

void CEngineCore::Resource_RemovePack(const char* filename)
{
    if (!m_guard.Allows() || !filename)
        return;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    m_packs.Remove(filename);
}

void CEngineCore::Resource_RemoveAllPacks()
{
    if (!m_guard.Allows())
        return;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    m_packs.RemoveAll();
}

} // namespace engine
} // namespace platform

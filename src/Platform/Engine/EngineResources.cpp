/*
 * Turns a resource name into a malloc'ed block in two steps: LoadData reads the whole file into a
 * vector, then Load copies it and records the pointer in m_blocks. Free looks a pointer up in that
 * set before it releases it, so blocks from elsewhere are refused. The pack list and the set are
 * touched only under the engine mutex, while the copying and the freeing stand outside the locked
 * sections.
 */
#include "Platform/Engine/EngineResources.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Files/Loader.h"

namespace platform
{
namespace engine
{
bool CEngineResources::LoadData(const char* name, std::vector<unsigned char>& out)
{
    if (!name || !*name)
        return false;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return files::LoadResource(name, out, &m_packs);
}

void* CEngineResources::Load(const char* filename, DWORD* size)
{
    // Cleared first, so a failed load reports size 0.
    if (size)
        *size = 0;
    std::vector<unsigned char> data;
    if (!LoadData(filename, data))
    {
        m_log.WriteLine(std::string("Can't load resource: ") + (filename ? filename : "(null)"));
        return nullptr;
    }
    // One byte more, zero: text parsers may treat the block as a string.
    unsigned char* block = static_cast<unsigned char*>(std::malloc(data.size() + 1));
    if (!block)
    {
        m_log.WriteLine(std::string("Can't load resource: ") + filename + ": out of memory");
        return nullptr;
    }
    if (!data.empty())
        std::memcpy(block, data.data(), data.size());
    // A 3-byte file fills block[0] to block[2] and gets its zero at block[3]; the reported size
    // stays 3.
    block[data.size()] = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(EngineMutex());
        m_blocks.insert(block);
    }
    if (size)
        *size = DWORD(data.size());
    return block;
}

void CEngineResources::Free(void* res)
{
    if (!res)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(EngineMutex());
        // erase tests and removes in one step, so a second Free of the same pointer ends here.
        if (m_blocks.erase(res) == 0)
        {
            // Not ours (or freed twice): freeing it would corrupt the heap.
            m_log.WriteLine("Resource_Free: unknown block ignored");
            return;
        }
    }
    std::free(res);
}

bool CEngineResources::AttachPack(const char* filename, const char* password)
{
    if (!filename || !*filename)
        return false;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    if (m_packs.Attach(filename, password ? password : ""))
        return true;
    m_log.WriteLine(std::string("Can't attach resource pack: ") + filename);
    return false;
}

void CEngineResources::RemovePack(const char* filename)
{
    if (!filename)
        return;
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    m_packs.Remove(filename);
}

void CEngineResources::RemoveAllPacks()
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    m_packs.RemoveAll();
}

} // namespace engine
} // namespace platform

/*
 * Implements the parts of the fake engine that keep books or compute something. Loads look names
 * up in the maps a test has filled and are noted whether or not they succeed, while blocks and
 * textures handed out are tracked until they are freed. The random functions share one seed, so
 * the order of calls decides each result.
 */
#include "FakeEngine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

HGE* hgeCreate(int ver)
{
    // A refused version takes no reference, so there is nothing to release after null.
    if (ver != HGE_VERSION)
        return nullptr;
    FakeEngine& e = FakeEngine::Get();
    ++e.refs;
    return &e;
}

FakeEngine& FakeEngine::Get()
{
    static FakeEngine engine;
    return engine;
}

// References and open blocks are left alone, since objects that outlive a reset still have to give
// them back.
void FakeEngine::Reset()
{
    files.clear();
    images.clear();
    textures.clear();
    quads.clear();
    logs.clear();
    loads.clear();
    textureLoads.clear();
    seed = 1;
    nextTexture = 1;
}

bool FakeEngine::Logged(const std::string& part) const
{
    for (const std::string& line : logs)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

void FakeEngine::System_Log(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 2047 characters; the terminator is always written.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    logs.push_back(buffer);
}

void* FakeEngine::Resource_Load(const char* filename, DWORD* size)
{
    loads.push_back(filename);
    const auto it = files.find(filename);
    if (it == files.end())
        return nullptr;
    // One spare byte so that an empty file still gives a block.
    char* block = static_cast<char*>(std::malloc(it->second.size() + 1));
    std::memcpy(block, it->second.data(), it->second.size());
    if (size)
        *size = static_cast<DWORD>(it->second.size());
    m_blocks.insert(block);
    ++openBlocks;
    return block;
}

void FakeEngine::Resource_Free(void* res)
{
    // Only blocks handed out and not yet freed count, so null or a second free changes nothing.
    if (m_blocks.erase(res))
    {
        --openBlocks;
        std::free(res);
    }
}

int FakeEngine::Random_Int(int min, int max)
{
    seed = seed * 1103515245u + 12345u;
    // Needs max >= min. For 2 to 4 the remainder is 0 to 2, so both ends can occur.
    return min + static_cast<int>((seed >> 8) % static_cast<unsigned>(max - min + 1));
}

float FakeEngine::Random_Float(float min, float max)
{
    seed = seed * 1103515245u + 12345u;
    // Sixteen bits divided by 65535 run from 0 to 1 inclusive.
    return min + (max - min) * static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
}

HTEXTURE FakeEngine::Texture_Create(int width, int height)
{
    // Zero means failure, which is why handles start at 1.
    if (width <= 0 || height <= 0)
        return 0;
    textures[nextTexture] = {width, height};
    return nextTexture++;
}

HTEXTURE FakeEngine::Texture_Load(const char* filename, DWORD size, bool)
{
    // A load from memory is noted as "(memory)" and gives no texture.
    textureLoads.push_back(size ? "(memory)" : filename);
    const auto it = images.find(filename);
    if (size || it == images.end())
        return 0;
    return Texture_Create(it->second.first, it->second.second);
}

int FakeEngine::Texture_GetWidth(HTEXTURE tex, bool)
{
    const auto it = textures.find(tex);
    return it == textures.end() ? 0 : it->second.first;
}

int FakeEngine::Texture_GetHeight(HTEXTURE tex, bool)
{
    const auto it = textures.find(tex);
    return it == textures.end() ? 0 : it->second.second;
}

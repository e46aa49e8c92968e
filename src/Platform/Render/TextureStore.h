#pragma once
// Textures in CPU memory (A8R8G8B8, pitch = width, no padding), by integer handle.
// Thread-safe: every public call takes platform::EngineMutex().
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "Platform/Types/HgeTypes.h"
#include "Platform/Render/Image.h"

namespace platform
{
namespace render
{
class CTextureStore
{
  public:
    CTextureStore() = default;
    CTextureStore(const CTextureStore&) = delete;
    CTextureStore& operator=(const CTextureStore&) = delete;

    HTEXTURE Create(int width, int height); // zero-filled; 0 for an empty or negative size
    HTEXTURE Load(const void* data, size_t size, const char* name = nullptr); // decode; 0 when undecodable
    HTEXTURE Adopt(CImage&& image); // 0 for an empty or inconsistent image
    void Free(HTEXTURE tex);        // 0, unknown, already freed: no-op
    void FreeAll();
    int Width(HTEXTURE tex) const; // 0 for texture 0 / unknown
    int Height(HTEXTURE tex) const;
    // w or h of 0: the whole texture. Returns texel (left, top), stride = Width(tex).
    // Null for texture 0, a rectangle outside the texture, or a texture already locked.
    DWORD* Lock(HTEXTURE tex, bool readOnly, int left, int top, int width, int height);
    void Unlock(HTEXTURE tex); // no-op when not locked
    bool IsLocked(HTEXTURE tex) const;
    const CImage* Get(HTEXTURE tex) const; // for the rasterizer; null when unknown
    size_t Count() const;
    // Grows whenever a texture goes away; read without the lock, so that a renderer
    // may keep what it looked up while nothing has been freed.
    uint64_t FreeCount() const { return m_frees.load(std::memory_order_acquire); }
    // Called before a write lock and before a texture goes away, so that a renderer
    // can first draw what it has batched with that texture.
    void SetBeforeWriteLock(std::function<void(HTEXTURE)> fn);

  private:
    struct Entry
    {
        std::unique_ptr<CImage> image; // stable address while batches refer to it
        bool locked = false;
    };
    HTEXTURE Insert(std::unique_ptr<CImage> image);
    void Notify(HTEXTURE tex) const;

    std::unordered_map<HTEXTURE, Entry> m_textures;
    HTEXTURE m_next = 1;
    std::atomic<uint64_t> m_frees{0};
    std::function<void(HTEXTURE)> m_beforeWrite;
};
} // namespace render
} // namespace platform

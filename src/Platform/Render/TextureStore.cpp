/*
 * Owns images in a map keyed by handle, each with a locked flag. New images are checked or decoded
 * first, then stored through Insert, which picks the handle. Access to the map is guarded by the
 * engine mutex, which is recursive, so the before-write hook can call back into the store on the
 * same thread. The hook runs before a write lock is granted or a texture is erased, while the
 * texels are still there to be read.
 */
#include "Platform/Render/TextureStore.h"

#include <mutex>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Render/ImageCodec.h"
#include "Platform/Render/RenderLog.h"

namespace platform
{
namespace render
{
namespace
{
using Guard = std::lock_guard<std::recursive_mutex>;
}

HTEXTURE CTextureStore::Insert(std::unique_ptr<CImage> image)
{
    Guard guard(EngineMutex());
    // Handles are not reused while alive; 0 is never a handle.
    while (m_next == 0 || m_textures.count(m_next))
        ++m_next;
    // The counter moves on with each insert, so a freed handle does not come back until m_next has
    // wrapped around.
    HTEXTURE tex = m_next++;
    m_textures[tex].image = std::move(image);
    return tex;
}

HTEXTURE CTextureStore::Create(int width, int height)
{
    // The product is taken in 64 bits, so two large sides cannot overflow int before the
    // comparison.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        (long long)width * height > kMaxImageTexels)
    {
        LogError("cannot create a texture of %dx%d", width, height);
        return 0;
    }
    auto image = std::make_unique<CImage>();
    image->width = width;
    image->height = height;
    image->pixels.assign(size_t(width) * size_t(height), 0);
    return Insert(std::move(image));
}

HTEXTURE CTextureStore::Load(const void* data, size_t size, const char* name)
{
    auto image = std::make_unique<CImage>();
    if (!DecodeImage(data, size, *image, name))
        return 0;
    return Insert(std::move(image));
}

HTEXTURE CTextureStore::Adopt(CImage&& image)
{
    // The signs are checked before the conversion to size_t, which would turn a negative side into
    // a huge one. A 4x4 image with 15 texels is refused, since Lock computes offsets from the
    // sides alone.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
    {
        LogError("cannot adopt an image of %dx%d with %zu texels", image.width, image.height,
                 image.pixels.size());
        return 0;
    }
    return Insert(std::make_unique<CImage>(std::move(image)));
}

void CTextureStore::Notify(HTEXTURE tex) const
{
    if (m_beforeWrite)
        m_beforeWrite(tex);
}

// An unknown or already freed handle does nothing: no hook, no count. A locked texture is freed
// too, which ends the pointer Lock returned.
void CTextureStore::Free(HTEXTURE tex)
{
    Guard guard(EngineMutex());
    auto it = m_textures.find(tex);
    if (it == m_textures.end())
        return;
    Notify(tex);
    m_textures.erase(tex); // the hook may have changed the map: erase by key
    m_frees.fetch_add(1, std::memory_order_acq_rel);
}

void CTextureStore::FreeAll()
{
    Guard guard(EngineMutex());
    // Handles are copied out first because the hook may change the map, which could invalidate an
    // iterator walking it.
    std::vector<HTEXTURE> all;
    all.reserve(m_textures.size());
    for (const auto& entry : m_textures)
        all.push_back(entry.first);
    for (HTEXTURE tex : all)
        Notify(tex);
    m_textures.clear();
    m_frees.fetch_add(1, std::memory_order_acq_rel);
}

int CTextureStore::Width(HTEXTURE tex) const
{
    Guard guard(EngineMutex());
    auto it = m_textures.find(tex);
    return it == m_textures.end() ? 0 : it->second.image->width;
}

int CTextureStore::Height(HTEXTURE tex) const
{
    Guard guard(EngineMutex());
    auto it = m_textures.find(tex);
    return it == m_textures.end() ? 0 : it->second.image->height;
}

DWORD* CTextureStore::Lock(HTEXTURE tex, bool readOnly, int left, int top, int width, int height)
{
    Guard guard(EngineMutex());
    auto it = m_textures.find(tex);
    // One lock at a time, read-only ones included.
    if (it == m_textures.end() || it->second.locked)
        return nullptr;
    CImage& image = *it->second.image;
    // A zero width or height selects the whole texture and ignores left and top.
    if (width == 0 || height == 0)
    {
        left = top = 0;
        width = image.width;
        height = image.height;
    }
    // Subtracting left from the image width avoids the overflow left + width could have. In a
    // 64-wide image, left 60 allows width 4 but not 5.
    if (left < 0 || top < 0 || width < 0 || height < 0 || width > image.width - left ||
        height > image.height - top)
        return nullptr;
    if (!readOnly)
    {
        Notify(tex);
        // The hook may have changed the map, so the old iterator is not reused.
        it = m_textures.find(tex);
        if (it == m_textures.end())
            return nullptr;
    }
    it->second.locked = true;
    // Points at the rectangle's first texel; successive rows are the full image width apart, not
    // the locked width.
    return it->second.image->pixels.data() + size_t(top) * size_t(image.width) + size_t(left);
}

void CTextureStore::Unlock(HTEXTURE tex)
{
    Guard guard(EngineMutex());
    auto it = m_textures.find(tex);
    if (it != m_textures.end())
        it->second.locked = false;
}

bool CTextureStore::IsLocked(HTEXTURE tex) const
{
    Guard guard(EngineMutex());
    auto it = m_textures.find(tex);
    return it != m_textures.end() && it->second.locked;
}

// The mutex covers the lookup only; the returned pointer lasts until the texture is freed.
const CImage* CTextureStore::Get(HTEXTURE tex) const
{
    Guard guard(EngineMutex());
    auto it = m_textures.find(tex);
    return it == m_textures.end() ? nullptr : it->second.image.get();
}

size_t CTextureStore::Count() const
{
    Guard guard(EngineMutex());
    return m_textures.size();
}

void CTextureStore::SetBeforeWriteLock(std::function<void(HTEXTURE)> fn)
{
    Guard guard(EngineMutex());
    m_beforeWrite = std::move(fn);
}
} // namespace render
} // namespace platform

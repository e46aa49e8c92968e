#include "Framework/Core/ResourceManager.h"

#include "Framework/Core/GameLog.h"
#include "Framework/Core/ProcessObject.h"
#include "Framework/Core/SystemFont.h"
#include "Framework/Core/TextureLoader.h"
#include "Platform/Hge/Font.h"

namespace
{
const char kSystemFontName[] = "SystemFont";
} // namespace

CResourceManager* CResourceManager::GetInstance()
{
    static const SProcessRow row = {"CResourceManager", EProcessEnd::KeptUntilExit,
                                    "texture and font handles held by Lua's objects and by statics are "
                                    "released into it after the teardown"};
    return CProcessObject<CResourceManager>::Get(row);
}

CResourceManager::CResourceManager() : m_hge(hgeCreate(HGE_VERSION))
{
    HTEXTURE texture = 0;
    if (m_hge)
    {
        const std::vector<unsigned char> image = GetSystemFontImage();
        if (!image.empty())
            texture =
                m_hge->Texture_Load(reinterpret_cast<const char*>(image.data()), DWORD(image.size()), false);
    }
    const std::string description = GetSystemFontDescription();
    hgeFont* font = new hgeFont(kSystemFontName, description.data(), description.size(), texture);
    CValueHolder<hgeFont*>* holder = new CValueHolder<hgeFont*>(font);
    holder->AddRef(); // permanent
    m_fonts[kSystemFontName] = holder;
}

TextureHandle CResourceManager::GetTexture(const std::string& name, bool keepForever)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto cached = m_textures.find(name);
        if (cached != m_textures.end() && cached->second)
            return TextureHandle(cached->second, this, &CResourceManager::ReleaseTexture);
    }

    // Read without the lock: the other thread keeps drawing meanwhile.
    STextureLoadResult loaded = {0, std::string()};
    try
    {
        loaded = TextureLoad(name);
    }
    catch (...)
    {
        CGameLog::GetInstance().Info("Texture not found (1):" + name);
        throw;
    }
    if (!loaded.texture)
    {
        CGameLog::GetInstance().Info("Texture not found (2):" + name);
        std::lock_guard<std::mutex> lock(m_mutex);
        CValueHolder<unsigned long>*& entry = m_textures[name];
        if (entry)
            return TextureHandle(entry, this, &CResourceManager::ReleaseTexture);
        return TextureHandle();
    }

    std::unique_lock<std::mutex> lock(m_mutex);
    CValueHolder<unsigned long>*& entry = m_textures[name];
    if (entry)
    {
        // The other thread loaded it meanwhile: one texture per name.
        TextureHandle handle(entry, this, &CResourceManager::ReleaseTexture);
        lock.unlock();
        if (m_hge)
            m_hge->Texture_Free(loaded.texture);
        return handle;
    }
    CValueHolder<unsigned long>* holder = new CValueHolder<unsigned long>(loaded.texture);
    entry = holder;
    if (keepForever)
        holder->AddRef();
    return TextureHandle(holder, this, &CResourceManager::ReleaseTexture);
}

FontHandle CResourceManager::GetFont(const std::string& name, bool keepForever)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto cached = m_fonts.find(name);
        if (cached != m_fonts.end() && cached->second)
            return FontHandle(cached->second, this, &CResourceManager::ReleaseFont);
    }
    hgeFont* font = new hgeFont(name.c_str());
    std::unique_lock<std::mutex> lock(m_mutex);
    CValueHolder<hgeFont*>*& entry = m_fonts[name];
    if (entry)
    {
        lock.unlock();
        delete font; // the other thread's copy stays the one
        lock.lock();
    }
    else
    {
        entry = new CValueHolder<hgeFont*>(font);
        if (keepForever)
            entry->AddRef();
    }
    return FontHandle(m_fonts[name], this, &CResourceManager::ReleaseFont);
}

void CResourceManager::ReleaseTexture(CValueHolder<unsigned long>* holder)
{
    if (!holder)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_textures.begin();
        while (it != m_textures.end() && it->second != holder)
            ++it;
        // Gone: released by the other thread, which took it up meanwhile and
        // let it go again. Taken up again and still held: it stays.
        if (it == m_textures.end() || holder->GetRefCount() > 0)
            return;
        m_textures.erase(it);
    }
    if (m_hge)
        m_hge->Texture_Free(HTEXTURE(holder->m_value));
    delete holder;
}

void CResourceManager::ReleaseFont(CValueHolder<hgeFont*>*)
{
    // Fonts stay loaded: the holder stays in the map and counts up again later.
}

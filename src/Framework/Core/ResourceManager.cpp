#include "Framework/Core/ResourceManager.h"

#include "Framework/Core/GameLog.h"
#include "Framework/Core/SystemFont.h"
#include "Framework/Core/TextureLoader.h"
#include "Platform/Hge/Font.h"

namespace
{
const char kSystemFontName[] = "SystemFont";
} // namespace

CResourceManager* CResourceManager::GetInstance()
{
    static CResourceManager* instance = new CResourceManager();
    return instance;
}

CResourceManager::CResourceManager() : m_hge(hgeCreate(HGE_VERSION))
{
    HTEXTURE texture = 0;
    if (m_hge)
    {
        const std::vector<unsigned char> image = GetSystemFontImage();
        if (!image.empty())
            texture = m_hge->Texture_Load(reinterpret_cast<const char*>(image.data()), DWORD(image.size()), false);
    }
    const std::string description = GetSystemFontDescription();
    hgeFont* font = new hgeFont(kSystemFontName, description.data(), description.size(), texture);
    CValueHolder<hgeFont*>* holder = new CValueHolder<hgeFont*>(font);
    holder->AddRef(); // permanent
    m_fonts[kSystemFontName] = holder;
}

TextureHandle CResourceManager::GetTexture(const std::string& name, bool keepForever)
{
    const auto cached = m_textures.find(name);
    if (cached != m_textures.end() && cached->second)
        return TextureHandle(cached->second, this, &CResourceManager::ReleaseTexture);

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
        m_textures[name] = nullptr;
        return TextureHandle();
    }

    CValueHolder<unsigned long>* holder = new CValueHolder<unsigned long>(loaded.texture);
    m_textures[name] = holder;
    if (keepForever)
        holder->AddRef();
    return TextureHandle(holder, this, &CResourceManager::ReleaseTexture);
}

FontHandle CResourceManager::GetFont(const std::string& name, bool keepForever)
{
    CValueHolder<hgeFont*>*& entry = m_fonts[name];
    if (!entry)
    {
        entry = new CValueHolder<hgeFont*>(new hgeFont(name.c_str()));
        if (keepForever)
            entry->AddRef();
    }
    return FontHandle(entry, this, &CResourceManager::ReleaseFont);
}

void CResourceManager::ReleaseTexture(CValueHolder<unsigned long>* holder)
{
    if (!holder)
        return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
    {
        if (it->second == holder)
        {
            m_textures.erase(it);
            break;
        }
    }
    if (m_hge)
        m_hge->Texture_Free(HTEXTURE(holder->m_value));
    delete holder;
}

void CResourceManager::ReleaseFont(CValueHolder<hgeFont*>*)
{
    // Fonts stay loaded: the holder stays in the map and counts up again later.
}

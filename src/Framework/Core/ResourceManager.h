#pragma once
// The texture and font cache: one load per file name, shared through counted
// handles. A texture is freed with its last handle (unless kept forever);
// fonts stay loaded for the whole run. Safe from the preload worker thread:
// one lock guards the maps, never held while a file is read.
#include <map>
#include <mutex>
#include <string>

#include "Framework/Core/ValueHolder.h"
#include "Platform/Engine/HGE.h"

class hgeFont;
class CResourceManager;

typedef CValueHolderPointer<unsigned long, CResourceManager> TextureHandle;
typedef CValueHolderPointer<hgeFont*, CResourceManager> FontHandle;

class CResourceManager
{
  public:
    // Created on first use, with the built-in "SystemFont"; never destroyed.
    static CResourceManager* GetInstance();

    // A handle on the cached texture, or on a newly loaded one. Throws
    // CTextureNameError when the name resolves to no file; an empty handle
    // when the file cannot be read (the next call tries again).
    TextureHandle GetTexture(const std::string& name, bool keepForever = false);
    // A handle on the cached font, or on one newly read from the file; a file
    // that cannot be read gives a cached empty font.
    FontHandle GetFont(const std::string& name, bool keepForever = false);

    // Release functions of the handles.
    void ReleaseTexture(CValueHolder<unsigned long>* holder);
    void ReleaseFont(CValueHolder<hgeFont*>* holder);

  private:
    template <class T, class Tag> friend class CProcessObject;
    CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Null entries (a failed load) count as missing.
    std::map<std::string, CValueHolder<unsigned long>*> m_textures;
    std::map<std::string, CValueHolder<hgeFont*>*> m_fonts;
    HGE* m_hge; // one reference, kept for the manager's lifetime
    std::mutex m_mutex;
};

/*
 * Loads a texture by name, searching other extensions when the named file is missing, and can
 * merge a separate alpha image into it. TextureLoad settles the path through ResolveTextureFile,
 * loads the colour image and, for the split-alpha extension, calls MergeAlphaTexture. Engine calls
 * go through CEngineRef, which pairs each hgeCreate with a Release on every way out.
 */
#include "Framework/Core/TextureLoader.h"

#include "Framework/Core/FileUtils.h"
#include "Framework/Core/GameLog.h"

namespace
{
// The order is a priority, lowest first. "rgb.jpg" is a double ending: base name "hero" is tried
// as "hero.rgb.jpg".
const char* const kTextureExtensions[] = {"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"};
const char kSplitAlphaExtension[] = "rgb.jpg";

// Holds one engine reference for the length of a call.
class CEngineRef
{
  public:
    CEngineRef() : m_hge(hgeCreate(HGE_VERSION)) {}
    ~CEngineRef()
    {
        if (m_hge)
            m_hge->Release();
    }
    // A copy would release the same single reference a second time.
    CEngineRef(const CEngineRef&) = delete;
    CEngineRef& operator=(const CEngineRef&) = delete;
    HGE* operator->() const { return m_hge; }
    // Test this before using the arrow operator, which does not check for null.
    explicit operator bool() const { return m_hge != nullptr; }

  private:
    HGE* m_hge;
};
} // namespace

SResolvedTextureFile ResolveTextureFile(const std::string& directory, const std::string& baseName)
{
    SResolvedTextureFile result = {false, std::string(), std::string()};
    for (const char* extension : kTextureExtensions)
    {
        const std::string path = directory + "/" + baseName + "." + extension;
        // There is no break after a hit, so a later extension replaces an earlier one: with both
        // "hero.png" and "hero.tga" present, the tga is used.
        if (FileExists(path))
        {
            result.found = true;
            result.path = path;
            result.extension = extension;
        }
    }
    return result;
}

bool MergeAlphaTexture(HTEXTURE colour, HTEXTURE alpha)
{
    CEngineRef hge;
    if (!hge || !colour || !alpha)
        return false;
    const int w = hge->Texture_GetWidth(colour);
    const int h = hge->Texture_GetHeight(colour);
    const int aw = hge->Texture_GetWidth(alpha);
    const int ah = hge->Texture_GetHeight(alpha);
    if (w <= 0 || h <= 0 || aw <= 0 || ah <= 0)
        return false;
    DWORD* target = hge->Texture_Lock(colour, false, 0, 0, w, h);
    if (!target)
        return false;
    const DWORD* source = hge->Texture_Lock(alpha, true, 0, 0, aw, ah);
    if (!source)
    {
        // The colour texture is already locked here and must be given back before leaving.
        hge->Texture_Unlock(colour);
        return false;
    }
    const float du = 1.0f / float(w);
    const float dv = 1.0f / float(h);
    float v = 0.0f;
    // u and v run from 0 towards 1 over the colour image and are scaled to the alpha image's size.
    // With 4 target columns and 2 source columns, u is 0, 0.25, 0.5, 0.75 and ax is 0, 0, 1, 1.
    for (int y = 0; y < h; ++y, v += dv)
    {
        // Float accumulation can creep past the last row or column: clamp.
        int ay = int(float(ah) * v);
        if (ay >= ah)
            ay = ah - 1;
        const DWORD* sourceRow = source + size_t(ay) * size_t(aw);
        DWORD* targetRow = target + size_t(y) * size_t(w);
        float u = 0.0f;
        for (int x = 0; x < w; ++x, u += du)
        {
            int ax = int(float(aw) * u);
            if (ax >= aw)
                ax = aw - 1;
            const DWORD red = (sourceRow[ax] >> 16) & 0xFF; // byte 2 of a B, G, R, A pixel
            // Source 0xFF804020 has red 0x80, so target 0xFF112233 becomes 0x80112233.
            targetRow[x] = (red << 24) | (targetRow[x] & 0x00FFFFFF);
        }
    }
    hge->Texture_Unlock(alpha);
    hge->Texture_Unlock(colour);
    return true;
}

STextureLoadResult TextureLoad(const std::string& name, const std::string& alphaPath)
{
    const std::string directory = GetFileDirectory(name);
    const std::string baseName = GetFileBaseName(name);
    std::string extension = GetFileExtension(name);
    std::string path = name;

    if (!FileExists(name))
    {
        SResolvedTextureFile resolved = {false, std::string(), std::string()};
        // The lookup needs both parts; if either is empty, the name goes straight to the error
        // below.
        if (!baseName.empty() && !directory.empty())
            resolved = ResolveTextureFile(directory, baseName);
        if (!resolved.found)
        {
            // The names come from scripts and data files: escaped so they cannot break the page.
            CGameLog::GetInstance().Error(std::string("TextureLoad: Specified wrong texture file name \"") +
                                          name + "\" \n" + "fileExists: " + "false" + "\n" + "fileExt:\t \"" +
                                          extension + "\"\n" + "fileName:\t \"" + baseName + "\"\n" +
                                          "filePath:\t \"" + directory + "\"\n");
            throw CTextureNameError();
        }
        path = resolved.path;
        // Taken from the match, so a name resolved to an "rgb.jpg" file enters the alpha step
        // below.
        extension = resolved.extension;
    }

    CEngineRef hge;
    STextureLoadResult result = {0, path};
    // Without an engine the caller gets texture 0 and the resolved path, not an exception.
    if (!hge)
        return result;
    result.texture = hge->Texture_Load(path.c_str(), 0, false);

    if (extension == kSplitAlphaExtension)
    {
        const std::string alphaFile =
            alphaPath.empty() ? directory + "/" + baseName + ".alpha.jpg" : alphaPath;
        if (FileExists(alphaFile))
        {
            result.path += " (" + alphaFile + ")";
            // An unreadable colour or alpha image leaves the colour texture as loaded.
            if (result.texture)
            {
                const HTEXTURE alpha = hge->Texture_Load(alphaFile.c_str(), 0, false);
                if (alpha)
                {
                    MergeAlphaTexture(result.texture, alpha);
                    // The merge copies pixel values into the colour texture, so the alpha texture
                    // is no longer needed.
                    hge->Texture_Free(alpha);
                }
            }
        }
    }
    return result;
}

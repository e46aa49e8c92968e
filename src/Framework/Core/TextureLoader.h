#pragma once
// Texture loading by name: a missing file is looked up under the image
// extensions, and a "rgb.jpg" colour image takes its alpha from the red
// channel of the ".alpha.jpg" image beside it.
#include <stdexcept>
#include <string>

#include "Platform/Engine/HGE.h"

// Thrown when a texture name resolves to no file; the script binding turns it
// into a script error.
class CTextureNameError : public std::runtime_error
{
  public:
    CTextureNameError() : std::runtime_error("Specified wrong texture file name") {}
};

struct STextureLoadResult
{
    HTEXTURE texture; // 0 when the engine could not read the file
    std::string path; // the file used, with " (alpha path)" when one was merged
};

struct SResolvedTextureFile
{
    bool found;
    std::string path;
    std::string extension;
};

// Loads name, or the file that ResolveTextureFile finds for it when name does
// not exist. alphaPath, when not empty, replaces the ".alpha.jpg" beside a
// resolved "rgb.jpg". Throws CTextureNameError (after an Error row in the HTML
// log) when no file is found.
STextureLoadResult TextureLoad(const std::string& name, const std::string& alphaPath = std::string());

// Tries directory/baseName.ext for every ext of "png", "jpg", "rgb.jpg", "dds",
// "bmp", "dib", "jpeg", "tga": the last existing file wins.
SResolvedTextureFile ResolveTextureFile(const std::string& directory, const std::string& baseName);

// The red channel of alpha, resampled to colour's size by nearest neighbour,
// becomes colour's alpha; colour's RGB stay. False, with colour unchanged,
// when either texture is 0 or cannot be locked.
bool MergeAlphaTexture(HTEXTURE colour, HTEXTURE alpha);

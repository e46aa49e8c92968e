#pragma once
// Named resources declared in a block script (see docs/formats.md):
//   Texture gui { filename = data\Texture\gui.png; resgroup = 1 }
//   Sprite Cursor { texture = gui; rect = 0,0,32,32; hotspot = 1,1 }
// Objects are created on first use (or Precache) and owned by the manager;
// the same name always gives the same object. Names are case-sensitive.
// Every call is guarded by platform::EngineMutex(), so the preload thread may
// use the manager too.
#include <map>
#include <memory>
#include <string>

#include "Platform/Engine/HGE.h"

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeStringTable;

class hgeResourceManager
{
  public:
    // Reads the script through the engine's loader; null reads nothing.
    explicit hgeResourceManager(const char* scriptname = 0);
    hgeResourceManager(const hgeResourceManager&) = delete;
    hgeResourceManager& operator=(const hgeResourceManager&) = delete;
    ~hgeResourceManager();

    // Drops every resource and reads another script.
    void ChangeScript(const char* scriptname = 0);
    // Loads every resource of resgroup (0 = all). True when all loaded.
    bool Precache(int groupid = 0);
    // Frees the pixels of the group's textures (0 = all). Objects stay valid;
    // the next Get* or Precache loads the texture again and re-points them.
    void Purge(int groupid = 0);

    // A declared texture, else the file of that name, loaded once and kept
    // (in group resgroup). "" or null gives 0.
    HTEXTURE GetTexture(const char* name, int resgroup = 0);
    // Null for an undeclared name.
    hgeSprite* GetSprite(const char* name);
    hgeAnimation* GetAnimation(const char* name);
    hgeFont* GetFont(const char* name);
    hgeParticleSystem* GetParticleSystem(const char* name);
    hgeStringTable* GetStringTable(const char* name);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

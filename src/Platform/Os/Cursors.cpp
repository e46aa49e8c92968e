#include "Platform/Os/Cursors.h"

#include <SDL.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "Platform/Os/CursorImages.h"
#include "Platform/Log/Log.h"

// What an HCURSOR points at. Handles are never freed, so one stays valid for
// the run even while SDL has no cursor for it.
struct HCURSOR__
{
    int id;
    bool system;     // an SDL system cursor rather than an embedded image
    SDL_Cursor* sdl; // null: not made (yet), the default cursor shows
    bool tried;      // creation was attempted while video ran
};

namespace platform
{
namespace os
{
namespace
{
// Never destroyed: handles are asked for from other objects' destructors at exit.
std::mutex& g_cursorMutex = *new std::mutex;
std::map<int, HCURSOR__*>& g_systemCursors = *new std::map<int, HCURSOR__*>;
std::map<int, HCURSOR__*>& g_resourceCursors = *new std::map<int, HCURSOR__*>;
// SDL frees every cursor when video shuts down; its default cursor is made
// anew at each start, so a change of it tells that ours are gone.
SDL_Cursor* g_defaultSeen = nullptr;

bool VideoRunning()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void ForgetAll(bool free)
{
    for (auto* cache : {&g_systemCursors, &g_resourceCursors})
    {
        for (auto& entry : *cache)
        {
            if (free && entry.second->sdl != nullptr)
                SDL_FreeCursor(entry.second->sdl);
            entry.second->sdl = nullptr;
            entry.second->tried = false;
        }
    }
}

void CheckVideoSession()
{
    if (!VideoRunning())
    {
        ForgetAll(false); // already freed by SDL, if they ever existed
        g_defaultSeen = nullptr;
        return;
    }
    SDL_Cursor* def = SDL_GetDefaultCursor();
    if (def != g_defaultSeen)
    {
        if (g_defaultSeen != nullptr)
            ForgetAll(false);
        g_defaultSeen = def;
    }
}

void Make(HCURSOR__* cursor)
{
    if (cursor->tried || !VideoRunning())
        return;
    cursor->tried = true;
    if (cursor->system)
    {
        cursor->sdl =
            SDL_CreateSystemCursor(cursor->id == IDC_HAND ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
        return;
    }
    const SCursorImage* image = FindEmbeddedImage(cursor->id);
    if (image == nullptr)
        return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->argb.data()), image->width,
                                           image->height, 32, image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    cursor->sdl = SDL_CreateColorCursor(surface, image->hotX, image->hotY);
    SDL_FreeSurface(surface);
}

HCURSOR Get(std::map<int, HCURSOR__*>& cache, int id, bool system)
{
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    CheckVideoSession();
    HCURSOR__*& slot = cache[id];
    if (slot == nullptr)
        slot = new HCURSOR__{id, system, nullptr, false};
    Make(slot);
    return reinterpret_cast<HCURSOR>(slot);
}
} // namespace

HCURSOR LoadSystemCursor(int id)
{
    return Get(g_systemCursors, id == IDC_HAND ? IDC_HAND : IDC_ARROW, true);
}

HCURSOR LoadCursorResource(int id)
{
    if (id == IDI_GAME_ICON || FindEmbeddedImage(id) == nullptr)
        return nullptr;
    return Get(g_resourceCursors, id, false);
}

void ApplyCursor(HCURSOR handle)
{
    if (handle == nullptr)
    {
        HideCursor();
        return;
    }
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    if (!VideoRunning())
        return;
    CheckVideoSession();
    HCURSOR__* cursor = reinterpret_cast<HCURSOR__*>(handle);
    Make(cursor);
    SDL_Cursor* shown = cursor->sdl != nullptr ? cursor->sdl : SDL_GetDefaultCursor();
    if (shown != nullptr && SDL_GetCursor() != shown)
        SDL_SetCursor(shown);
    SDL_ShowCursor(SDL_ENABLE);
}

void HideCursor()
{
    if (VideoRunning())
        SDL_ShowCursor(SDL_DISABLE);
}

void ReleaseCursors()
{
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    if (VideoRunning())
    {
        // The default cursor cannot be freed; make sure none of ours is current.
        if (SDL_Cursor* def = SDL_GetDefaultCursor())
            SDL_SetCursor(def);
        ForgetAll(true);
    }
    else
        ForgetAll(false);
    g_defaultSeen = nullptr;
}

bool SetWindowIcon(SDL_Window* window, int id)
{
    if (id == 0)
        return true;
    const SCursorImage* image = id == IDI_GAME_ICON ? FindEmbeddedImage(id) : nullptr;
    if (window == nullptr || image == nullptr)
        return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->argb.data()), image->width,
                                           image->height, 32, image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        platform::logging::Printf("Window icon: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface); // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return true;
}

bool GetEmbeddedImage(int id, SCursorImage& out)
{
    const SCursorImage* image = FindEmbeddedImage(id);
    if (image == nullptr)
        return false;
    out = *image;
    return true;
}

SDL_Cursor* GetSdlCursor(HCURSOR handle)
{
    if (handle == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    return reinterpret_cast<HCURSOR__*>(handle)->sdl;
}
} // namespace os
} // namespace platform

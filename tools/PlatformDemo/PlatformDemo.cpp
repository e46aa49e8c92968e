// The platform demo: proves the layer end to end until the game exists.
// Runs until Escape or window close; DEMO_FRAMES=<n> quits after n frames.
// On a headless video driver (dummy, offscreen) it quits after 600 frames.
#include "PlatformDemo/DemoScene.h"

#include "Platform/Engine/HGE.h"
#include "Platform/Files/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
HGE* g_hge = nullptr;
demo::CDemoScene* g_scene = nullptr;
long g_framesLeft = -1; // -1: no limit
const long kHeadlessFrames = 600;

bool FrameFunc()
{
    if (g_scene->Frame())
        return true;
    return g_framesLeft > 0 && --g_framesLeft == 0;
}

bool RenderFunc()
{
    g_scene->RenderFrame();
    return false;
}

bool ExitFunc()
{
    return true;
}

long FramesFromEnvironment()
{
    const char* value = std::getenv("DEMO_FRAMES");
    if (!value || !*value)
    {
        // Without a real display nobody can press Escape: stop on our own.
        const char* video = std::getenv("SDL_VIDEODRIVER");
        if (video && (std::strcmp(video, "dummy") == 0 || std::strcmp(video, "offscreen") == 0))
        {
            std::fprintf(stderr, "platform-demo: headless video driver; quitting after %ld frames\n",
                         kHeadlessFrames);
            return kHeadlessFrames;
        }
        return -1;
    }
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end != '\0' || n <= 0)
    {
        std::fprintf(stderr, "platform-demo: DEMO_FRAMES must be a positive number, not \"%s\"\n", value);
        return 0;
    }
    return n;
}
} // namespace

int main()
{
    g_framesLeft = FramesFromEnvironment();
    if (g_framesLeft == 0)
        return 2;
    // The data paths are relative to the game folder, wherever the demo was started.
    const std::string folder = platform::files::ProgramFolder();
    if (folder.empty() || chdir(folder.c_str()) != 0)
    {
        std::fprintf(stderr, "platform-demo: cannot change into the program folder \"%s\"\n", folder.c_str());
        return 1;
    }

    g_hge = hgeCreate(HGE_VERSION);
    g_hge->System_SetState(HGE_INIFILE, "app.ini");
    g_hge->System_SetState(HGE_LOGFILE, "platform-demo.log");
    g_hge->System_SetState(HGE_TITLE, "Platform demo");
    g_hge->System_SetState(HGE_SCREENWIDTH, 1024);
    g_hge->System_SetState(HGE_SCREENHEIGHT, 768);
    g_hge->System_SetState(HGE_WINDOWED, g_hge->Ini_GetInt("SYSTEM", "Windowed", 1) != 0);
    g_hge->System_SetState(HGE_HIDEMOUSE, true);
    g_hge->System_SetState(HGE_USESOUND, false);
    g_hge->System_SetState(HGE_SHOWSPLASH, false);
    g_hge->System_SetState(HGE_FPS, 60);
    g_hge->System_SetState(HGE_FRAMEFUNC, FrameFunc);
    g_hge->System_SetState(HGE_RENDERFUNC, RenderFunc);
    g_hge->System_SetState(HGE_EXITFUNC, ExitFunc);

    int rc = 0;
    if (!g_hge->System_Initiate())
    {
        std::fprintf(stderr, "platform-demo: cannot open the window: %s\n", g_hge->System_GetErrorMessage());
        rc = 1;
    }
    else
    {
        demo::CDemoScene scene(g_hge);
        g_scene = &scene;
        if (scene.Load())
            g_hge->System_Start();
        else
        {
            std::fprintf(stderr, "platform-demo: the game data is incomplete (see platform-demo.log)\n");
            rc = 1;
        }
        g_scene = nullptr;
    }
    g_hge->System_Shutdown();
    g_hge->Release();
    return rc;
}

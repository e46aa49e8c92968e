// The frame soak: the demo played headless with fixed steps for a long run
// (a million frames unless FRAMES says otherwise), alternating between the
// menu and the demo level through bench/soak/frame_soak.lua, then the
// resident memory at the start and at the end. A leak of a few bytes a frame
// shows as megabytes here.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "Base/GameManager/GameManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Test/TestApi.h"
#include "Screens/ScreenEx.h"

namespace
{
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    const char* framesText = std::getenv("FRAMES");
    const long frames = framesText ? std::strtol(framesText, nullptr, 10) : 1000000L;
    const int period = 1200; // frames in each place: 20 s of game time at 60 frames a second
    CGameHarness::SOptions options;
    options.audio = platform::audio::BACKEND_NONE;
    CGameHarness harness(options);
    if (!harness.Boot())
    {
        std::fprintf(stderr, "frame soak: the game did not start\n");
        return 1;
    }
    CScriptManager::GetInstance()->DoFile(FRAME_SOAK_SCRIPT);
    long start = 0, middle = 0;
    std::map<std::string, long> visits; // the current screen a frame after each switch
    harness.RunFrames(int(frames),
                      [&](int turn)
                      {
                          // The start-up flow's intro and load screen wait for a key.
                          if (turn < period && turn % 30 == 0)
                              platform::test::InjectKeyDown(HGEK_SPACE);
                          if (turn == period)
                              start = ResidentKiB(); // after the first visit's caches are filled
                          if (turn == int(frames / 2))
                              middle = ResidentKiB();
                          if (turn % period == 0)
                              CScriptManager::GetInstance()->DoString((turn / period) % 2 ? "SoakToLevel()"
                                                                                          : "SoakToMenu()");
                          if (turn % period == 1 && turn > period)
                          {
                              CGameManager* manager = GetGameManager();
                              CScreenEx* screen = manager ? manager->GetCurrentScreen() : nullptr;
                              ++visits[screen ? screen->GetName() : "(none)"];
                          }
                      });
    const long end = ResidentKiB();
    harness.Shutdown();
    const std::string log = harness.HtmlLog();
    auto count = [&log](const char* text)
    {
        long n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    std::printf("Log.html: %ld rows into the level, %ld back at the menu, %ld script errors\n",
                count("frame soak: into the level"), count("frame soak: back at the menu"),
                count("Lua error: "));
    for (const auto& place : visits)
        std::printf("visits to %s: %ld\n", place.first.c_str(), place.second);
    std::printf("frames %ld  resident at start %.1f MB, half way %.1f MB, at the end %.1f MB (%+.1f MB)\n",
                frames, start / 1024.0, middle / 1024.0, end / 1024.0, (end - start) / 1024.0);
    return 0;
}

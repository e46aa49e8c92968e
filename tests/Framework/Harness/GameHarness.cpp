/*
 * Runs the real application inside the test process, with its surroundings redirected first. The
 * constructor sets the environment, working directory and platform test settings, Boot creates the
 * application, RunFrames drives its loop, and the destructor takes everything down in reverse.
 * Those settings belong to the whole process, so harnesses must not overlap.
 */
#include "Framework/Harness/GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include "Base/GameApp.h"
#include "Base/Registrations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Test/TestApi.h"

namespace
{
// A folder of links to every entry of `from`, except the entry `except`.
void LinkFolder(const std::string& from, const std::string& to, const std::string& except)
{
    // mkdir creates one level only, so callers link the outer folder before the inner ones.
    mkdir(to.c_str(), 0700);
    if (DIR* dir = opendir(from.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == except)
                continue;
            if (symlink((from + "/" + name).c_str(), (to + "/" + name).c_str()) != 0)
                std::fprintf(stderr, "harness: cannot link %s\n", name.c_str());
        }
        closedir(dir);
    }
}

// The game folder with its own entry script; the rest are links.
std::string MakeGameCopy(const std::string& root, const std::string& gameDir, const std::string& gameInit)
{
    // Keeps copies apart when several harnesses share one save root: game0, then game1.
    static int copies = 0;
    const std::string game = root + "/game" + std::to_string(copies++);
    LinkFolder(gameDir, game, "data");
    LinkFolder(gameDir + "/data", game + "/data", "Lua");
    LinkFolder(gameDir + "/data/Lua", game + "/data/Lua", "GameInit.lua");
    // The script was left out of the links, so this creates a new file instead of writing through
    // to the real one.
    std::ofstream(game + "/data/Lua/GameInit.lua", std::ios::binary) << gameInit;
    return game;
}
} // namespace

CGameHarness::CGameHarness() : CGameHarness(SOptions()) {}

CGameHarness::CGameHarness(const SOptions& options) : m_options(options)
{
    m_ownsRoot = m_options.saveRoot.empty();
    if (m_ownsRoot)
    {
        m_sandbox.reset(new testkit::CSandbox("game", testkit::CSandbox::SUBFOLDERS));
        m_root = m_sandbox->Path();
    }
    else
    {
        // A second start on the save folder of an earlier run, which its owner removes.
        m_root = m_options.saveRoot;
        setenv("HOME", m_root.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    }
    // SDL reads these when its subsystems start, so they must be set before Boot.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    char cwd[4096];
    if (getcwd(cwd, sizeof cwd))
        m_oldCwd = cwd;
    // The copy lies below m_root and so goes away with the save root, whoever owns that.
    m_gameDir = m_options.gameInit.empty() ? m_options.gameDir
                                           : MakeGameCopy(m_root, m_options.gameDir, m_options.gameInit);
    if (chdir(m_gameDir.c_str()) != 0)
        std::fprintf(stderr, "harness: cannot enter %s\n", m_gameDir.c_str());
    platform::files::InvalidateCache();

    platform::test::SetProgramFolder(m_gameDir);
    platform::test::SetDesktopSize(m_options.desktopWidth, m_options.desktopHeight);
    platform::test::UseManualClock(m_options.frameStep);
    platform::test::SetAudioBackend(m_options.audio);
    platform::test::SetMessageBoxSink([this](const platform::os::SMessageBoxRecord& box)
                                      { m_boxes.push_back(box); });
}

CGameHarness::~CGameHarness()
{
    // The application goes first, while its folder and test settings are still in place. The
    // working directory is left before the sandbox deletes it.
    Shutdown();
    platform::test::ResetAll();
    if (!m_oldCwd.empty() && chdir(m_oldCwd.c_str()) != 0)
        std::fprintf(stderr, "harness: cannot return to %s\n", m_oldCwd.c_str());
    m_sandbox.reset(); // the folder and everything in it; HOME and the XDG folders as they were
}

bool CGameHarness::Boot()
{
    RunStartupRegistrations(); // as main does first
    m_app = new GameApp();
    if (m_options.beforeInit)
        m_options.beforeInit(m_app);
    // m_app stays set when Init fails, so Shutdown still deletes the application.
    return m_app->Init();
}

// With frames = 3, onTurn runs in turns 1 to 3, turn 4 pushes the close event, and the backstop is
// set to 53. Does nothing without a preceding Boot.
void CGameHarness::RunFrames(int frames, std::function<void(int turn)> onTurn)
{
    if (!m_app)
        return;
    int turns = 0;
    // The close button after `frames` frames; a backstop ends the loop should the exit path fail.
    platform::test::SetLoopTurnHook(
        [&turns, frames, &onTurn]()
        {
            ++turns;
            if (onTurn && turns <= frames)
                onTurn(turns);
            if (turns == frames + 1)
                platform::test::PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        });
    platform::test::QuitAfterFrames(frames + 50);
    m_app->Run();
    // The hook refers to this call's locals, so it must be gone before they are.
    platform::test::SetLoopTurnHook(nullptr);
    platform::test::QuitAfterFrames(0);
}

void CGameHarness::Shutdown()
{
    if (!m_app)
        return;
    delete m_app;
    m_app = nullptr;
    // The global would otherwise keep its old value after the application is deleted.
    g_engine = nullptr;
}

HGE* CGameHarness::Hge() const
{
    return m_app ? m_app->GetHge() : nullptr;
}

// "share" matches the XDG_DATA_HOME set in the constructor; the final slash lets ReadSaveFile
// append a bare file name.
std::string CGameHarness::SaveFolder() const
{
    return m_root + "/share/Vastmoor/Hollowmere/release/";
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string CGameHarness::ReadSaveFile(const std::string& name) const
{
    std::ifstream in(SaveFolder() + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> CGameHarness::EngineLogLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(EngineLog());
    std::string line;
    // A final newline adds no empty entry: "a\nb\n" gives two lines.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool CGameHarness::Framebuffer(std::vector<DWORD>& pixels, int& width, int& height) const
{
    return platform::test::CopyFramebuffer(pixels, width, height);
}

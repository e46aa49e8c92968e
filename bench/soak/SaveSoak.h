#pragma once
// The save soak: a child process saves profiles in a loop and is killed with
// SIGKILL at a random moment; then a fresh process loads the profiles, as the
// next start of the game would. Repeated, it shows whether a kill at any point
// of a save can lose a profile, damage a file or leave a temporary behind.
// Used by `make soak` (bench/soak/SaveSoakMain.cpp) and, shorter, by the suite.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Player.h"
#include "Base/GameManager/Singleton.h"
#include "Base/Registrations.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Test/TestApi.h"

namespace save_soak
{
struct SResult
{
    int kills = 0;
    long saves = 0;           // saves the children completed
    long failedSaves = 0;     // saves that answered false
    int profilesLost = 0;     // saved at least once, then not loaded
    int filesDamaged = 0;     // files a start found failing their check
    int temporariesFound = 0; // temporaries the kills left, before a start
    int temporariesLeft = 0;  // temporaries still there after a start
    std::vector<std::string> problems;
    bool Clean() const
    {
        return failedSaves == 0 && profilesLost == 0 && filesDamaged == 0 && temporariesLeft == 0 &&
               problems.empty();
    }
};

inline const std::vector<std::string>& ProfileNames()
{
    static const std::vector<std::string> names = {"Ann", "Bob", "Cid", "Dee", "Eve"};
    return names;
}

// Everything a start of the game needs for its profiles, in a fresh process
// whose working and program folder is `folder`.
inline CGameManager* StartGame(const std::string& folder)
{
    if (chdir(folder.c_str()) != 0)
        _exit(3);
    platform::test::SetProgramFolder(folder);
    RunStartupRegistrations();
    CGameManager* gm = CSingleton<CGameManager>::Instance();
    gm->SetPlayersFile("data\\users.xml");
    gm->LoadPlayers();
    return gm;
}

inline void WriteLine(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// The child: loads, then changes and saves the profiles until it is killed.
// Reports "ready" once loaded and "saved <names>" after every save that answered true.
[[noreturn]] inline void SaveLoop(const std::string& folder, int fd, unsigned seed)
{
    CGameManager* gm = StartGame(folder);
    std::mt19937 random(seed);
    WriteLine(fd, "ready");
    for (long turn = 0;; ++turn)
    {
        for (const std::string& name : ProfileNames())
        {
            bool present = false;
            for (const SPlayer* player : gm->m_players)
                present = present || player->name == name;
            if (!present)
                gm->AddPlayer(name);
        }
        const std::string& name = ProfileNames()[random() % ProfileNames().size()];
        gm->SetCurrPlayer(name);
        SPlayer* player = gm->GetCurrPlayer();
        if (!player)
            continue;
        CGameState& state = player->m_gameState;
        const std::string key = "k" + std::to_string(random() % 12);
        if (random() % 3 == 0)
            state.RemoveState(key);
        else
            state.AddState(key, std::string(random() % 700, static_cast<char>('a' + random() % 26)));
        gm->SetMusicVolume(static_cast<float>(random() % 100) / 100.0f);
        if (turn % 5 == 0)
        {
            // A store a script makes on the player's own file, collected at once.
            CScriptManager::GetInstance()->DoString("local s = CGameState('data\\\\" + name +
                                                    "_state.xml') s:AddState('script', '" +
                                                    std::to_string(turn) + "') s = nil collectgarbage()");
        }
        if (gm->SavePlayers())
        {
            std::string line = "saved";
            for (const SPlayer* saved : gm->m_players)
                line += " " + saved->name;
            WriteLine(fd, line);
        }
        else
            WriteLine(fd, "failed");
    }
}

// A fresh start: loads and reports "loaded <names>" and "result <text>".
[[noreturn]] inline void LoadOnce(const std::string& folder, int fd)
{
    CGameManager* gm = StartGame(folder);
    std::string line = "loaded";
    for (const SPlayer* player : gm->m_players)
        line += " " + player->name;
    WriteLine(fd, line);
    WriteLine(fd, "result " + gm->last_players_load_result_);
    _exit(0);
}

// Reads lines from fd until it closes or, with until set, until a line that
// begins with it came, or the deadline passed.
inline bool ReadLines(int fd, std::string& buffer, std::vector<std::string>& lines, const std::string& until,
                      std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        size_t end;
        while ((end = buffer.find('\n')) != std::string::npos)
        {
            lines.push_back(buffer.substr(0, end));
            buffer.erase(0, end + 1);
            if (!until.empty() && lines.back().compare(0, until.size(), until) == 0)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        struct pollfd p = {fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char block[4096];
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return until.empty();
        buffer.append(block, static_cast<size_t>(n));
    }
}

inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (struct dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

inline int CountContaining(const std::vector<std::string>& names, const std::string& part)
{
    return static_cast<int>(std::count_if(names.begin(), names.end(),
                                          [&](const std::string& name)
                                          { return name.find(part) != std::string::npos; }));
}

// Forks a child running body(write end); its output lines go to lines.
inline pid_t Spawn(const std::function<void(int)>& body, int& readEnd)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(pipeFds[0]);
        // The game's own messages (a missing entry script, say) are no part of the report.
        if (const char* keep = std::getenv("SOAK_CHILD_OUTPUT"); !keep || !*keep)
        {
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
            {
                dup2(quiet, 1);
                dup2(quiet, 2);
                close(quiet);
            }
        }
        body(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    readEnd = pipeFds[0];
    if (pid < 0)
        close(readEnd);
    return pid;
}

// Runs `kills` rounds in `folder` (which must exist and may be empty).
// progress, when given, gets a line every now and then.
inline SResult Run(const std::string& folder, int kills, unsigned seed,
                   const std::function<void(const std::string&)>& progress = {})
{
    SResult result;
    std::mt19937 random(seed);
    std::set<std::string> savedOnce;
    const std::string data = folder + "/data";
    int damagedSoFar = 0;
    double savePeriod = 20000; // microseconds per save, learnt as the soak goes
    for (int round = 0; round < kills; ++round)
    {
        // The saver, killed at a random moment once it has loaded.
        int fd = -1;
        const unsigned childSeed = random();
        const pid_t saver = Spawn([&](int out) { SaveLoop(folder, out, childSeed); }, fd);
        if (saver < 0)
        {
            result.problems.push_back("fork failed");
            break;
        }
        std::string buffer;
        std::vector<std::string> lines;
        const bool ready = ReadLines(fd, buffer, lines, "ready",
                                     std::chrono::steady_clock::now() + std::chrono::seconds(60));
        if (ready)
        {
            // Let it finish up to two saves, then kill within about two saves'
            // time: the kills fall anywhere in a save, however fast the machine.
            const int wholeSaves = static_cast<int>(random() % 3);
            const auto start = std::chrono::steady_clock::now();
            int done = 0;
            while (done < wholeSaves &&
                   ReadLines(fd, buffer, lines, "saved",
                             std::chrono::steady_clock::now() + std::chrono::seconds(20)))
                ++done;
            if (done > 0)
            {
                const double measured =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                        .count() /
                    done;
                savePeriod = 0.8 * savePeriod + 0.2 * measured;
            }
            const auto window = static_cast<unsigned>(std::max(1000.0, 2 * savePeriod));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
        }
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        ReadLines(fd, buffer, lines, "", std::chrono::steady_clock::now() + std::chrono::seconds(5));
        close(fd);
        if (!ready)
        {
            result.problems.push_back("round " + std::to_string(round) + ": the saver never got ready");
            continue;
        }
        ++result.kills;
        for (const std::string& line : lines)
            if (line == "failed")
                ++result.failedSaves;
            else if (line.compare(0, 6, "saved ") == 0)
            {
                ++result.saves;
                std::istringstream names(line.substr(6));
                std::string name;
                while (names >> name)
                    savedOnce.insert(name);
            }
        result.temporariesFound += CountContaining(FilesIn(data), ".tmp");

        // The next start.
        const pid_t loader = Spawn([&](int out) { LoadOnce(folder, out); }, fd);
        buffer.clear();
        lines.clear();
        ReadLines(fd, buffer, lines, "", std::chrono::steady_clock::now() + std::chrono::seconds(60));
        close(fd);
        waitpid(loader, &status, 0);
        std::set<std::string> loaded;
        std::string loadResult = "(no answer)";
        for (const std::string& line : lines)
        {
            if (line.compare(0, 6, "loaded") == 0)
            {
                std::istringstream names(line.substr(6));
                std::string name;
                while (names >> name)
                    loaded.insert(name);
            }
            else if (line.compare(0, 6, "result") == 0)
                loadResult = line.size() > 7 ? line.substr(7) : std::string();
        }
        for (const std::string& name : savedOnce)
            if (!loaded.count(name))
            {
                ++result.profilesLost;
                result.problems.push_back("round " + std::to_string(round) + ": profile " + name + " lost");
            }
        const std::vector<std::string> after = FilesIn(data);
        const int damaged = CountContaining(after, ".damaged-");
        if (damaged > damagedSoFar || !loadResult.empty())
        {
            result.filesDamaged += std::max(1, damaged - damagedSoFar);
            result.problems.push_back("round " + std::to_string(round) + ": load result \"" + loadResult +
                                      "\"");
        }
        damagedSoFar = damaged;
        result.temporariesLeft += CountContaining(after, ".tmp");
        if (progress && (round + 1) % 100 == 0)
            progress(std::to_string(round + 1) + " kills, " + std::to_string(result.saves) + " saves, " +
                     std::to_string(result.failedSaves) + " failed");
    }
    return result;
}

inline std::string Summary(const SResult& result)
{
    std::ostringstream out;
    out << "kills: " << result.kills << "\n"
        << "saves completed: " << result.saves << " (failed: " << result.failedSaves << ")\n"
        << "profiles lost: " << result.profilesLost << "\n"
        << "files damaged: " << result.filesDamaged << "\n"
        << "temporary files left: " << result.temporariesLeft << "\n"
        << "(temporary files that kills left and the next start removed: " << result.temporariesFound
        << ")\n";
    for (size_t i = 0; i < result.problems.size() && i < 20; ++i)
        out << "  " << result.problems[i] << "\n";
    return out.str();
}
} // namespace save_soak

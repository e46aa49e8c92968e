// `make soak`: the save soak with 1,000 kills (or the count given), in a
// temporary folder that is removed afterwards. Exits 1 when a profile was
// lost, a file damaged or a temporary file left.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "soak/SaveSoak.h"

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                                   : static_cast<unsigned>(std::time(nullptr));
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/save-soak-XXXXXX";
    if (!mkdtemp(&pattern[0]))
    {
        std::perror("mkdtemp");
        return 2;
    }
    std::printf("save soak: %d kills, seed %u, in %s\n", kills, seed, pattern.c_str());
    std::fflush(stdout);
    const save_soak::SResult result = save_soak::Run(pattern, kills, seed,
                                                     [](const std::string& line)
                                                     {
                                                         std::printf("  %s\n", line.c_str());
                                                         std::fflush(stdout);
                                                     });
    std::printf("%s", save_soak::Summary(result).c_str());
    std::system(("rm -rf '" + pattern + "'").c_str());
    return result.Clean() && result.kills == kills ? 0 : 1;
}

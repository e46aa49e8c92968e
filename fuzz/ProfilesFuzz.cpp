// The profile list "data\users.xml" and a profile's state file, through the
// game manager's load and save: damaged files are refused and moved aside,
// never lost, whatever their bytes.
#include <filesystem>
#include <unistd.h>

#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Singleton.h"
#include "Base/Registrations.h"
#include "FuzzFiles.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Test/TestApi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CGameManager* gm = []
    {
        const std::string folder = FuzzFolder();
        std::filesystem::create_directories(folder + "/data");
        if (chdir(folder.c_str()) != 0)
            std::abort();
        platform::test::SetProgramFolder(folder);
        RunStartupRegistrations();
        CGameManager* manager = CSingleton<CGameManager>::Instance();
        manager->SetPlayersFile("data\\users.xml");
        return manager;
    }();
    // The first byte splits the rest into the list and the state file of "kit".
    const size_t split = size ? 1 + (size_t(data[0]) * (size - 1)) / 255 : 0;
    std::error_code ignored;
    const std::string dataFolder = FuzzFolder() + "/data";
    std::filesystem::remove_all(dataFolder, ignored);
    std::filesystem::create_directories(dataFolder, ignored);
    WriteFuzzFile("data/users.xml", size ? data + 1 : data, split ? split - 1 : 0);
    WriteFuzzFile("data/kit_state.xml", data + split, size - split);
    gm->LoadPlayers();
    gm->SavePlayers();
    gm->LoadPlayers();
    return 0;
}

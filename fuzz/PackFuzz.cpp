// Zip packs, plain and with a password: every entry reads or is refused.
#include "FuzzFiles.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PackManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("pack.zip", data, size);
    platform::files::InvalidateCache();
    for (const char* password : {"", "opensesame"})
    {
        platform::files::CPackManager packs;
        if (!packs.Attach(path, password))
            continue;
        std::vector<unsigned char> out;
        for (const char* name : {"list.txt", "data/stored.bin", "open.txt", "a.txt", "data/Lua/GameInit.lua"})
            packs.Read(name, out);
    }
    return 0;
}

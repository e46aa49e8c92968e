#pragma once
// For readers that take a path: the input is written to one file in a private
// folder that lives as long as the harness process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline const std::string& FuzzFolder()
{
    static const std::string folder = []
    {
        char pattern[] = "/tmp/fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        std::string path = made;
        static std::string removeAtExit;
        removeAtExit = path;
        std::atexit([] { std::system(("rm -rf '" + removeAtExit + "'").c_str()); });
        return path;
    }();
    return folder;
}

inline std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzFolder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// Ini files: any bytes read back as values or defaults; a write keeps the other lines.
#include "FuzzFiles.h"
#include "Platform/Engine/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("app.ini", data, size);
    platform::engine::CIniFile ini;
    ini.SetPath(path);
    std::string value;
    int number = 0;
    float real = 0;
    ini.Get("HGE", "Windowed", value);
    ini.GetInt("HGE", "ScreenBPP", number);
    ini.GetFloat("Sound", "Volume", real);
    ini.Set("HGE", "Windowed", "1");
    ini.Set("New", "Key", "value");
    ini.Get("New", "Key", value);
    return 0;
}

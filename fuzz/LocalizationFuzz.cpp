// Localization texts: the string table with the built-in texts put in front.
#include "Framework/Core/StringManager.h"
#include "FuzzHge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEngine("English.txt", data, size);
    StringManager* strings = StringManager::GetInstance();
    strings->LoadWithDefaults("English.txt");
    strings->HasString("PAUSE");
    strings->GetString("FORCING_FULLSCREEN");
    strings->GetString("MISSING_KEY");
    return 0;
}

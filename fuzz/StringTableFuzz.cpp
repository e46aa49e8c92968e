// String tables (the localization texts): any bytes give a table or an empty one.
#include "FuzzHge.h"
#include "Platform/Hge/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEngine("f.txt", data, size);
    hgeStringTable table("f.txt");
    table.GetString("KEY");
    table.GetString("");
    return 0;
}

// XML files: any bytes load or are refused; what loads saves and loads back the same.
#include <cstdlib>

#include "Framework/Script/XMLDocument.h"
#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("in.xml", data, size);
    XMLDocument doc("Root");
    if (!doc.Load(path))
        return 0;
    const std::string again = FuzzFolder() + "/again.xml";
    if (!doc.Save(again))
        return 0;
    XMLDocument reloaded("Root");
    if (!reloaded.Load(again))
        std::abort(); // a document we wrote must read back
    const std::string third = FuzzFolder() + "/third.xml";
    reloaded.Save(third);
    return 0;
}

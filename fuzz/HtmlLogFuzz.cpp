// The HTML log reads the previous runs back from the old "Log.html" to keep five
// of them: any old file gives a well-formed new one.
#include "Framework/Core/GameLog.h"
#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("Log.html", data, size);
    CGameLog& log = CGameLog::GetInstance();
    log.SetTimeSourceForTests([] { return std::tm{}; });
    log.SetSystemSourceForTests([] { return platform::os::SSystemReport{}; });
    log.SetFileName(path);
    log.WriteHeader();
    log.Info("row <one> & \"two\"");
    log.Error("an error");
    log.SetFileName("");
    return 0;
}

#pragma once
// A private temporary folder per test, with HOME and the XDG folders pointed
// into it, so parallel test processes never share per-user files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "Common/Sandbox.h"

class CTempFolder : public testkit::CSandbox
{
  public:
    CTempFolder() : testkit::CSandbox("fwcore", SUBFOLDERS) {}
};

inline std::string ReadFileBytes(const std::string& path)
{
    return testkit::ReadFile(path);
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    testkit::WriteFile(path, bytes);
}

#pragma once
// Shared by the engine and input tests: a private temporary folder per test
// process (also the per-user folders, removed at exit), and an engine fixture on a small window
// with the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "Platform/Engine/HGE.h"
#include "Common/Sandbox.h"
#include "Platform/Test/TestApi.h"

namespace enginetest
{
inline const std::string& TempDir()
{
    // Removed at the process's exit, with everything the tests made in it.
    static const testkit::CSandbox sandbox("engine-test");
    static const std::string dir = sandbox.Path().empty() ? std::string("/nonexistent") : sandbox.Path();
    return dir;
}

// A fresh sub-folder per call, ending in "/".
inline std::string NewFolder()
{
    static int counter = 0;
    const std::string dir = TempDir() + "/t" + std::to_string(++counter) + "/";
    std::string cmd = "mkdir -p '" + dir + "'";
    EXPECT_EQ(0, std::system(cmd.c_str()));
    return dir;
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The engine, windowed at 64 x 48, on the manual clock; released and reset after each test.
class EngineFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TempDir();
        platform::test::ResetAll();
        platform::test::UseManualClock(0.01);
        hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(nullptr, hge);
        hge->System_SetState(HGE_WINDOWED, true);
        hge->System_SetState(HGE_SCREENWIDTH, 64);
        hge->System_SetState(HGE_SCREENHEIGHT, 48);
    }
    void TearDown() override
    {
        hge->System_Shutdown();
        hge->Release();
        platform::test::ResetAll();
    }
    void Start() { ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage(); }

    HGE* hge = nullptr;
};
} // namespace enginetest

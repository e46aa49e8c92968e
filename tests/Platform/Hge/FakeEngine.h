/*
 * Replaces the engine behind the HGE interface and gives the fixtures a base class that looks for
 * leaks. A test registers files and images, runs code that loads and draws, then reads the
 * recorded quads, load names and log lines. The one instance is shared by all tests, so HgeTest
 * resets it in SetUp and compares counts in TearDown. Calls that no test needs to observe do
 * nothing or return a fixed value.
 */
#pragma once
// A recording stand-in for the engine: files from memory, textures of given
// sizes, drawn quads and log lines kept for inspection. hgeCreate returns the
// one instance; references are counted so that tests can see every object
// release what it took.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Engine/HGE.h"

class FakeEngine : public HGE
{
  public:
    static FakeEngine& Get();
    // Forgets files, textures, quads and log lines; reseeds the random source.
    void Reset();

    // Names are map keys, so a path with slashes and the same path with backslashes are two
    // entries. Adding a name again replaces its bytes.
    void AddFile(const std::string& name, const std::string& bytes) { files[name] = bytes; }
    // Texture_Load of name gives a texture of w x h.
    void AddImage(const std::string& name, int w, int h) { images[name] = {w, h}; }
    bool Logged(const std::string& part) const;
    // Texture_Free erases the entry, so this counts handles not yet freed. Reading it inside and
    // after a scope shows whether an owner gave its texture back.
    int LiveTextures() const { return static_cast<int>(textures.size()); }

    std::map<std::string, std::string> files;
    std::map<std::string, std::pair<int, int>> images;
    std::map<HTEXTURE, std::pair<int, int>> textures;
    // A reference to an element holds until the next drawn quad or a clear, since the vector may
    // move its contents.
    std::vector<hgeQuad> quads;
    std::vector<std::string> logs;
    std::vector<std::string> loads;        // Resource_Load names, in order
    std::vector<std::string> textureLoads; // Texture_Load names, in order
    int refs = 0;
    int openBlocks = 0; // Resource_Load results not yet freed
    unsigned seed = 1;
    HTEXTURE nextTexture = 1;

    // Lowers the count and destroys nothing, because the instance goes on serving later tests.
    void Release() override { --refs; }
    bool System_Initiate() override { return true; }
    void System_Shutdown() override {}
    bool System_Start() override { return true; }
    const char* System_GetErrorMessage() override { return ""; }
    // The format is argument 2 because the implicit this is argument 1. The attribute lets the
    // compiler check the variadic arguments against the format string.
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void System_Snapshot(const char*) override {}
    void System_SetState(hgeBoolState, bool) override {}
    void System_SetState(hgeFuncState, hgeCallback) override {}
    void System_SetState(hgeHwndState, HWND) override {}
    void System_SetState(hgeIntState, int) override {}
    void System_SetState(hgeStringState, const char*) override {}
    bool System_GetState(hgeBoolState) override { return false; }
    hgeCallback System_GetState(hgeFuncState) override { return nullptr; }
    HWND System_GetState(hgeHwndState) override { return nullptr; }
    int System_GetState(hgeIntState) override { return 0; }
    const char* System_GetState(hgeStringState) override { return ""; }

    void* Resource_Load(const char* filename, DWORD* size = 0) override;
    void Resource_Free(void* res) override;
    bool Resource_AttachPack(const char*, const char*) override { return false; }
    void Resource_RemovePack(const char*) override {}
    void Resource_RemoveAllPacks() override {}

    void Ini_SetInt(const char*, const char*, int) override {}
    // Setters drop their value and getters hand back the caller's default, so a set is not seen by
    // a later get.
    int Ini_GetInt(const char*, const char*, int def) override { return def; }
    void Ini_SetFloat(const char*, const char*, float) override {}
    float Ini_GetFloat(const char*, const char*, float def) override { return def; }
    void Ini_SetString(const char*, const char*, const char*) override {}
    const char* Ini_GetString(const char*, const char*, const char* def) override { return def; }

    // One seed serves all users of the engine. A test that needs a repeatable sequence seeds right
    // before the code that draws the numbers.
    void Random_Seed(int s = 0) override { seed = static_cast<unsigned>(s); }
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;

    // Time stands still here, so tests pass their own time steps to the objects under test.
    float Timer_GetTime() override { return 0.0f; }
    float Timer_GetDelta() override { return 0.0f; }
    int Timer_GetFPS() override { return 0; }

    // Writes through both pointers, so neither may be null.
    void Input_GetMousePos(float* x, float* y) override { *x = *y = 0.0f; }
    void Input_SetMousePos(float, float) override {}
    int Input_GetMouseWheel() override { return 0; }
    bool Input_IsMouseOver() override { return false; }
    bool Input_KeyDown(int) override { return false; }
    bool Input_KeyUp(int) override { return false; }
    bool Input_GetKeyState(int) override { return false; }
    const char* Input_GetKeyName(int) override { return ""; }
    int Input_GetKey() override { return 0; }
    int Input_GetChar() override { return 0; }
    bool Input_GetEvent(hgeInputEvent*) override { return false; }

    bool Gfx_BeginScene(HTARGET = 0) override { return true; }
    void Gfx_EndScene() override {}
    void Gfx_Clear(DWORD) override {}
    void Gfx_RenderLine(float, float, float, float, DWORD = 0xFFFFFFFF, float = 0.5f) override {}
    void Gfx_RenderTriple(const hgeTriple*) override {}
    // Stores a copy, so the caller can change its own quad and draw it again. Lines and triples
    // leave no record; quads are the drawing that tests can see.
    void Gfx_RenderQuad(const hgeQuad* quad) override { quads.push_back(*quad); }
    void Gfx_SetClipping(int = 0, int = 0, int = 0, int = 0) override {}
    void Gfx_SetTransform(float = 0, float = 0, float = 0, float = 0, float = 0, float = 0,
                          float = 0) override
    {
    }

    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) override;
    // Erasing by key ignores a handle that is unknown or already freed.
    void Texture_Free(HTEXTURE tex) override { textures.erase(tex); }
    int Texture_GetWidth(HTEXTURE tex, bool = false) override;
    int Texture_GetHeight(HTEXTURE tex, bool = false) override;
    DWORD* Texture_Lock(HTEXTURE, bool = true, int = 0, int = 0, int = 0, int = 0) override
    {
        // No pixels stand behind a handle, so code that locks a texture gets null here and has to
        // cope with it.
        return nullptr;
    }
    void Texture_Unlock(HTEXTURE) override {}

    void SetWindowCursor(HCURSOR) override {}

  private:
    FakeEngine() = default;
    std::set<void*> m_blocks;
};

// Resets the fake before each test and checks afterwards that no engine
// reference or loaded file block was left behind.
#include <gtest/gtest.h>

class HgeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FakeEngine::Get().Reset();
        // Compared later with the count at the end instead of with 0, so a reference held since
        // before the test is not taken for a leak.
        m_refsBefore = FakeEngine::Get().refs;
    }
    // Local objects of the test body are destroyed before this runs. Members of a derived fixture
    // are still alive, so one that took an engine reference during the test would fail the check.
    void TearDown() override
    {
        EXPECT_EQ(FakeEngine::Get().refs, m_refsBefore) << "engine references not released";
        EXPECT_EQ(FakeEngine::Get().openBlocks, 0) << "loaded files not freed";
    }
    FakeEngine& engine() { return FakeEngine::Get(); }

  private:
    int m_refsBefore = 0;
};

// The platform demo's scene, run headless with a fixed frame time: its frame
// matches the committed reference byte for byte (UPDATE_REFERENCE=1 rewrites
// it), the blip reaches the audio device, and Escape ends the loop.
#ifdef HAVE_DEMO_SCENE
#include <gtest/gtest.h>

#include "PlatformDemo/DemoScene.h"

#include "Platform/Audio/Audio.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Font.h"
#include "Common/Sandbox.h"
#include "Platform/Render/Rasterizer.h"
#include "Platform/Test/TestApi.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The engine's callbacks are plain functions without a context argument, so they reach the scene
// through this pointer. SetUp sets it before any test starts the loop.
demo::CDemoScene* g_scene = nullptr;

bool FrameFunc()
{
    // A true result ends the loop inside System_Start.
    return g_scene->Frame();
}

bool RenderFunc()
{
    g_scene->RenderFrame();
    return false;
}

// Each test gets its own sandbox, engine and loaded scene. A fatal failure in SetUp skips the test
// body but still runs TearDown, which therefore has to cope with a half-built fixture.
class DemoScene : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_sandbox.reset(new testkit::CSandbox("demo_scene"));
        m_tmp = m_sandbox->Path();
        ASSERT_FALSE(m_tmp.empty());
        // Relative names such as "app.ini" and "data/Font/main.fnt" are looked up from here. The
        // working directory belongs to the process and stays changed after the test.
        ASSERT_EQ(chdir(GAME_DIR), 0) << "the game folder is laid out by the game_data target";

        namespace t = platform::test;
        t::ResetAll();
        t::SetProgramFolder(GAME_DIR);
        t::SetDesktopSize(1920, 1080);
        t::SetAudioBackend(platform::audio::BACKEND_MEMORY);
        t::SetMessageBoxSink([](const platform::os::SMessageBoxRecord&) {});
        // With a fixed step the 90 frames of the reference test cover 1.5 seconds of scene time,
        // however fast the machine is.
        t::UseManualClock(1.0 / 60.0);

        m_hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(m_hge, nullptr);
        m_hge->System_SetState(HGE_INIFILE, "app.ini");
        // The log lies in the sandbox, where a failed load can print it and
        // LoadsTheGameDataWithoutComplaint can read it.
        m_hge->System_SetState(HGE_LOGFILE, (m_tmp + "/demo.log").c_str());
        m_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_FRAMEFUNC, FrameFunc);
        m_hge->System_SetState(HGE_RENDERFUNC, RenderFunc);
        ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
        m_scene.reset(new demo::CDemoScene(m_hge));
        g_scene = m_scene.get();
        const bool loaded = m_scene->Load();
        ASSERT_TRUE(loaded) << testkit::ReadFile(m_tmp + "/demo.log");
        t::SetMouseOver(true);
        // A fixed pointer position inside the 1024 x 768 screen, so that it cannot differ between
        // runs.
        t::InjectMouseMove(700, 420);
    }

    void TearDown() override
    {
        // The order matters: the callbacks' pointer is cleared before the scene goes, the scene
        // goes while its engine still exists, and the sandbox goes last because the engine's log
        // lies in it.
        g_scene = nullptr;
        m_scene.reset();
        if (m_hge)
        {
            m_hge->System_Shutdown();
            m_hge->Release();
        }
        platform::test::ResetAll();
        m_sandbox.reset();
    }

    HGE* m_hge = nullptr;
    std::unique_ptr<demo::CDemoScene> m_scene;
    std::unique_ptr<testkit::CSandbox> m_sandbox; // removed with everything in it, also after a failure
    std::string m_tmp;
};

// ARGB framebuffer words as RGBA bytes, the order PNG stores.
std::vector<unsigned char> ToRgba(const std::vector<DWORD>& argb)
{
    // The word 0xFF102030 becomes the bytes 10 20 30 FF.
    std::vector<unsigned char> out(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i)
    {
        out[i * 4 + 0] = GETR(argb[i]);
        out[i * 4 + 1] = GETG(argb[i]);
        out[i * 4 + 2] = GETB(argb[i]);
        out[i * 4 + 3] = GETA(argb[i]);
    }
    return out;
}

// The frame on every pixel path the processor runs; the path is restored after.
class DemoScenePath : public DemoScene,
                      public ::testing::WithParamInterface<platform::render::CRasterizer::PixelPath>
{
  protected:
    // The default initializer of m_savedPath runs before this body, so it still reads the old
    // path. The new one is in place before SetUp creates the engine.
    DemoScenePath() { platform::render::CRasterizer::SetPixelPath(GetParam()); }
    ~DemoScenePath() override { platform::render::CRasterizer::SetPixelPath(m_savedPath); }
    platform::render::CRasterizer::PixelPath m_savedPath = platform::render::CRasterizer::GetPixelPath();
};

INSTANTIATE_TEST_SUITE_P(EveryPixelPath, DemoScenePath,
                         ::testing::ValuesIn(platform::render::CRasterizer::AvailablePixelPaths()),
                         [](const ::testing::TestParamInfo<platform::render::CRasterizer::PixelPath>& info) {
                             // Test names within a suite must be unique, so a further pixel path
                             // would need a name of its own here.
                             return info.param == platform::render::CRasterizer::PixelPath::kAvx2 ? "Avx2"
                                                                                                  : "Generic";
                         });

TEST_P(DemoScenePath, FrameMatchesTheReferenceImage)
{
    // Without this check a path that did not take hold would be compared under the wrong test
    // name.
    ASSERT_EQ(GetParam(), platform::render::CRasterizer::GetPixelPath());
    const int frames = 90;
    // Has to be set before System_Start, which returns only once the loop has ended.
    platform::test::QuitAfterFrames(frames);
    m_hge->System_Start();
    // Checked apart from the image, so that a rewriting run cannot store a frame without live
    // particles unnoticed.
    EXPECT_GT(m_scene->ParticlesAlive(), 10);

    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::test::CopyFramebuffer(pixels, w, h));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    const std::vector<unsigned char> actual = ToRgba(pixels);

    const std::string reference = std::string(TEST_REFERENCE_DIR) + "/demo/scene.png";
    const char* update = std::getenv("UPDATE_REFERENCE");
    // A rewriting run ends as skipped, so it never passes by comparing the image with itself.
    // Every pixel path writes the same file and the last one stays; a later normal run compares
    // them all with it.
    if (update && std::string(update) == "1")
    {
        mkdir(TEST_REFERENCE_DIR "/demo", 0755);
        ASSERT_TRUE(stbi_write_png(reference.c_str(), w, h, 4, actual.data(), w * 4));
        GTEST_SKIP() << "reference written to " << reference;
    }

    int rw = 0, rh = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, which gives the same
    // layout as the converted frame.
    unsigned char* ref = stbi_load(reference.c_str(), &rw, &rh, &n, 4);
    ASSERT_NE(ref, nullptr) << reference << " missing: run with UPDATE_REFERENCE=1";
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    // The start value lies beyond any pixel index, so the first difference replaces it. Pixel 2058
    // in a frame 1024 wide is reported as (10, 2).
    size_t differing = 0, first = actual.size();
    for (size_t i = 0; i < actual.size(); i += 4)
        if (std::memcmp(&actual[i], &ref[i], 4) != 0)
        {
            ++differing;
            first = std::min(first, i / 4);
        }
    stbi_image_free(ref);
    if (differing)
    {
        ADD_FAILURE() << differing << " pixels differ, the first at (" << first % w << ", " << first / w
                      << ")";
    }
}

TEST_F(DemoScene, PlaysTheBlipOnTheDevice)
{
    ASSERT_TRUE(m_scene->HasSound());
    // Two channels of 4410 frames make 8820 interleaved samples. The loop is not started in this
    // test, so the sound has to come from what SetUp began.
    std::vector<float> mix(2 * 4410);
    ASSERT_TRUE(platform::audio::PullMemoryDevice(m_scene->AudioDevice(), mix.data(), 4410));
    float peak = 0;
    // The absolute value lets a negative swing count as well; silence would leave the peak at 0.
    for (float v : mix)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
}

// The resource script, string table, fonts and preset load with nothing
// skipped or complained about.
TEST_F(DemoScene, LoadsTheGameDataWithoutComplaint)
{
    std::ifstream log(m_tmp + "/demo.log");
    std::string line, all;
    while (std::getline(log, line))
        all += line + "\n";
    // Any logged line fails the test, and the message then shows the whole log.
    EXPECT_EQ(all, "");
}

// The generated fonts read back through the engine's own parser with every
// glyph, quoted, hex and blank ones alike.
TEST_F(DemoScene, GeneratedFontsLoadEveryGlyph)
{
    for (const char* file : {"data/Font/main.fnt", "data/Font/ingame.fnt"})
    {
        hgeFont font(file);
        ASSERT_TRUE(font.IsLoaded()) << file;
        EXPECT_GT(font.GetHeight(), 10.0f) << file;
        for (int b = 32; b < 256; ++b)
        {
            // Of the 224 bytes tried, these six must have no glyph and the other 218 must have
            // one, so a surplus glyph fails as well.
            const bool unassigned =
                b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
            EXPECT_EQ(font.HasGlyph((unsigned char)b), !unassigned) << file << " byte " << b;
        }
    }
}

TEST_F(DemoScene, EscapeEndsTheLoop)
{
    // The cap ends the loop even if Escape is ignored; the count below then fails the test instead
    // of leaving it hanging.
    platform::test::QuitAfterFrames(50);
    const long before = platform::test::FramesRun();
    platform::test::InjectKeyDown(HGEK_ESCAPE);
    m_hge->System_Start();
    // Counted as a difference because the counter need not start at zero. Two frames are allowed
    // for the key to take effect.
    EXPECT_LE(platform::test::FramesRun() - before, 2);
}
} // namespace
#endif

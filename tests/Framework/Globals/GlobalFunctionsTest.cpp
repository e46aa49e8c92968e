// The operations behind the global script functions, in C++: angle folding,
// the audio helpers on the memory device, the texture lookup with its ".dds"
// fallback and the script log rows.
#include <cmath>
#include "Platform/Test/TestApi.h"
#include <limits>
#include <memory>

#include "Base/GameManager/GlobalFunctions.h"
#include "Framework/Animation/Animation.h"
#include "Framework/Core/TextureLoader.h"
#include "Framework/Media/MediaFixture.h"
#include "Framework/Resources/ResourceTestSupport.h"

using ZelvoFramework::CMusicTrack;
using ZelvoFramework::CSoundTrack;

namespace
{
// Expected values are built from this same float, since another spelling of the constant could
// differ in the last bit and break the exact comparisons.
const float kTurn = 6.2831855f;

TEST(FixAngle, FoldsIntoOneTurnInSinglePrecision)
{
    struct Case
    {
        float in;
        float expected;
    };
    // Expected results are written as the repeated float additions or subtractions, so they carry
    // the same rounding as the stepping. For 20 three turns come off, leaving about 1.15; for -13
    // two additions still leave about -0.43, so a third is needed. A full turn itself folds to 0,
    // because the upper end of the range is excluded.
    const Case cases[] = {
        {0.0f, 0.0f},
        {-0.5f, -0.5f + kTurn},
        {kTurn, 0.0f},
        {-kTurn, 0.0f},
        {20.0f, ((20.0f - kTurn) - kTurn) - kTurn},
        {3.0f, 3.0f},
        {-13.0f, (-13.0f + kTurn) + kTurn + kTurn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixAngle(c.in), c.expected) << c.in;
    // These decimals do not depend on kTurn, so a wrong constant shared by the test and the table
    // would show here.
    EXPECT_NEAR(FixAngle(20.0f), 1.1504431f, 1e-6f);
    EXPECT_NEAR(FixAngle(-0.5f), 5.7831855f, 1e-6f);
}

// The single-precision stepping as written, for comparison.
float SteppedAngle(float a)
{
    // Each pass rounds to float, so the error builds up over the passes: 1048575 takes about
    // 167000 of them. Use it only for moderate values. At 3e8 neighbouring floats are 32 apart, so
    // subtracting a turn changes nothing and the loop would never end.
    while (a < 0.0f)
        a = a + kTurn;
    while (a >= kTurn)
        a = a - kTurn;
    return a;
}

TEST(FixAngle, IsTheSteppingBitForBitBelow2To20)
{
    // Far enough out that the float steps round differently from an exact
    // reduction (16384 and up was reduced in double before).
    for (float in :
         {16384.0f, -16384.5f, 20000.25f, 100000.0f, -123456.75f, 654321.5f, 1048575.0f, -1048575.0f})
    {
        // The comparison is exact on purpose: a result that is merely close, such as one from a
        // single fmod, has to fail.
        const float expected = SteppedAngle(in);
        EXPECT_EQ(FixAngle(in), expected) << in;
    }
    // At least one of them differs from the reduction in double: the table
    // above checks something.
    const double reduced = std::fmod(100000.0, double(kTurn));
    EXPECT_NE(static_cast<float>(reduced), SteppedAngle(100000.0f));
}

TEST(FixAngle, ReducesInDoubleFrom2To20AndGivesZeroForNonFinite)
{
    // 1048576 is 2 to the 20th, the first value past the stepping range, and the list goes on up
    // to the largest float.
    for (float in : {1048576.0f, -1048576.0f, 3e8f, -3e8f, 1e30f, -1e30f, std::numeric_limits<float>::max()})
    {
        double reduced = std::fmod(double(in), double(kTurn));
        // fmod keeps the sign of its first argument, so a negative input leaves a remainder
        // between minus one turn and 0 and needs one turn added.
        if (reduced < 0.0)
            reduced += double(kTurn);
        const float out = FixAngle(in);
        EXPECT_GE(out, 0.0f) << in;
        // A double just below one turn can round up to kTurn when it is narrowed to float, so the
        // open upper end is checked on the float result.
        EXPECT_LT(out, kTurn) << in;
        EXPECT_NEAR(out, static_cast<float>(reduced), 1e-6f) << in;
    }
    // NaN compares unequal to everything, itself included, so handing the input back unchanged
    // would fail this check.
    for (float in : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(FixAngle(in), 0.0f) << in;
}

class GlobalAudioTest : public MediaFixture
{
  protected:
    CSoundTrack* LoadSound(const char* name, int frames)
    {
        // A helper that returns a value cannot use the ASSERT macros, so a failed load is only
        // recorded here and callers test the returned pointer themselves. The track's own volume
        // of 0.3 differs from the master volume set later, which lets a test tell which of the two
        // was applied.
        EXPECT_TRUE(m_audio->CreateSound(
            name, WriteConstantWav(std::string(name) + ".wav", 0.5f, frames).c_str(), 0.3f));
        return m_audio->GetSound(name);
    }
    CMusicTrack* LoadMusic(const char* name, int frames)
    {
        EXPECT_TRUE(m_audio->CreateMusic(
            name, WriteConstantWav(std::string(name) + ".wav", 0.5f, frames).c_str(), 0.999f));
        return m_audio->GetMusic(name);
    }
};

TEST_F(GlobalAudioTest, DurationOfTheCurrentMusicIsItsLengthOverItsOwnRate)
{
    EXPECT_EQ(GetCurrentMusicDuration(m_audio.get()), 0.0f);
    EXPECT_EQ(GetCurrentMusicDuration(nullptr), 0.0f);
    // The lengths are picked for the 44100 Hz of these files: 2646000 / 44100 is 60 s and 22050 /
    // 44100 is 0.5 s.
    ASSERT_NE(LoadMusic("theme", 2646000), nullptr);
    ASSERT_NE(LoadMusic("short", 22050), nullptr);
    EXPECT_EQ(GetCurrentMusicDuration(m_audio.get()), 0.0f) << "loaded is not current";
    m_audio->PlayMusic("theme", false);
    EXPECT_FLOAT_EQ(GetCurrentMusicDuration(m_audio.get()), 60.0f);
    m_audio->PlayMusic("short", false);
    EXPECT_FLOAT_EQ(GetCurrentMusicDuration(m_audio.get()), 0.5f);
    m_audio->StopMusic("short", false);
    EXPECT_EQ(GetCurrentMusicDuration(m_audio.get()), 0.0f);

    // Two seconds at other rates are two seconds.
    for (int rate : {48000, 22050, 8000})
    {
        SCOPED_TRACE(rate);
        const std::string name = "at" + std::to_string(rate);
        // The sample count is rate times 2 channels times 2 seconds: at 8000 Hz that is 32000
        // samples, or 16000 frames. Dividing by a fixed 44100 would give about 0.36 s here and
        // 2.18 s for the 48000 Hz file.
        const std::string file = WriteFloatWav(m_dir + "/" + name + ".wav", rate, 2,
                                               std::vector<float>(static_cast<size_t>(rate) * 2 * 2, 0.25f));
        ASSERT_TRUE(m_audio->CreateMusic(name.c_str(), file.c_str(), 0.999f));
        m_audio->PlayMusic(name.c_str(), false);
        EXPECT_FLOAT_EQ(GetCurrentMusicDuration(m_audio.get()), 2.0f);
    }
}

TEST_F(GlobalAudioTest, PlaySoundOnceRestartsFromTheStartAtTheMasterVolume)
{
    CSoundTrack* click = LoadSound("click", 44100);
    ASSERT_NE(click, nullptr);
    m_audio->SetSoundVolume(0.6f);
    PlaySoundOnce(m_audio.get(), "click");
    EXPECT_TRUE(IsPlaying(click));
    EXPECT_FALSE(click->IsLooping());
    // The track's own 0.3 is not applied.
    EXPECT_FLOAT_EQ(StreamVolume(click), 0.6f);
    // Pulling samples moves the play position off 0; without that, the check for a restart from
    // the start would pass even if nothing had been rewound.
    PullFirstSample(1000);
    ASSERT_GT(Position(click), 0);

    PlaySoundOnce(m_audio.get(), "click");
    EXPECT_EQ(Position(click), 0);
    EXPECT_TRUE(IsPlaying(click));

    // A looping sound stays looping.
    m_audio->PlaySound("click", true);
    PlaySoundOnce(m_audio.get(), "click");
    EXPECT_TRUE(click->IsLooping());

    // An unknown name and a null manager must both be ignored. There is nothing to compare, so the
    // test passes by returning from the calls.
    PlaySoundOnce(m_audio.get(), "nothing");
    PlaySoundOnce(nullptr, "click");
}

TEST_F(GlobalAudioTest, RestartMusicStartsAtOnceAndTakesOverWithAFade)
{
    CMusicTrack* first = LoadMusic("first", 44100);
    CMusicTrack* second = LoadMusic("second", 44100);
    ASSERT_TRUE(first && second);
    m_audio->SetMusicVolume(0.7f, false);
    m_audio->PlayMusic("first", true);
    m_audio->Update(0.1f);

    RestartMusic(m_audio.get(), "second");
    // No Update runs between the restart and these checks, so they describe the state the call
    // itself leaves: the new piece already at full music volume, the old one still fading.
    EXPECT_EQ(m_audio->GetCurrentMusic(), second);
    EXPECT_TRUE(IsPlaying(second));
    EXPECT_TRUE(second->IsActive());
    EXPECT_FLOAT_EQ(StreamVolume(second), 0.7f) << "at the music volume at once, no fade-in";
    EXPECT_TRUE(first->IsStopping());
    EXPECT_TRUE(first->GetFade());

    // The current piece restarts from its beginning.
    PullFirstSample(2000);
    ASSERT_GT(Position(second), 0);
    RestartMusic(m_audio.get(), "second");
    EXPECT_EQ(Position(second), 0);
    EXPECT_EQ(m_audio->GetCurrentMusic(), second);
    EXPECT_TRUE(second->IsActive());

    // A name that is not loaded must leave the current piece alone instead of stopping it first.
    RestartMusic(m_audio.get(), "missing");
    EXPECT_EQ(m_audio->GetCurrentMusic(), second);
    RestartMusic(nullptr, "second");
}

TEST(GlobalAudioNoDevice, HelpersDoNothing)
{
    // The backend choice outlives the test, so it is saved and put back. Only EXPECT checks stand
    // in between: an ASSERT would return early and leave later tests without a device. The inner
    // block destroys the manager before the backend changes again.
    const platform::audio::EAudioBackend saved = platform::audio::GetBackend();
    platform::test::SetAudioBackend(platform::audio::BACKEND_NONE);
    {
        AudioManager audio;
        EXPECT_FALSE(audio.OpenDevice());
        RestartMusic(&audio, "theme");
        PlaySoundOnce(&audio, "click");
        EXPECT_EQ(GetCurrentMusicDuration(&audio), 0.0f);
        EXPECT_EQ(audio.GetCurrentMusic(), nullptr);
    }
    platform::test::SetAudioBackend(saved);
}

class GlobalTextureTest : public restest::CResourceTest
{
};

TEST_F(GlobalTextureTest, NameIsLoweredBeforeTheCacheSeesIt)
{
    restest::WritePng(Path("pic.png"), 8, 4, restest::Solid(0xFF00FF00));
    // Only the lower-case file is written, and this handle is still held when the second lookup
    // runs, so both spellings can meet in one live cache entry.
    const TextureHandle lower = FindTexture(Path("pic.png"));
    const TextureHandle upper = FindTexture(Path("PIC.PNG"));
    ASSERT_NE(lower.Get(), 0ul);
    EXPECT_EQ(lower, upper) << "one cache entry for both spellings";
}

TEST_F(GlobalTextureTest, UnreadablePngFallsBackToTheDds)
{
    restest::WriteBytes(Path("broken.png"), "not an image at all");
    restest::WriteDds(Path("broken.dds"), 4, 2, restest::Solid(0xFF112233));
    const TextureHandle handle = FindTexture(Path("broken.png"));
    ASSERT_NE(handle.Get(), 0ul);
    // The true asks for the size of the image itself rather than of the texture, which may be
    // larger. 4 by 2 can only have come from the .dds, since the .png holds no image.
    EXPECT_EQ(m_hge->Texture_GetWidth(HTEXTURE(handle.Get()), true), 4);
    EXPECT_EQ(m_hge->Texture_GetHeight(HTEXTURE(handle.Get()), true), 2);

    // No readable companion: an empty handle, not an error.
    restest::WriteBytes(Path("lonely.png"), "still not an image");
    EXPECT_EQ(FindTexture(Path("lonely.png")).Get(), 0ul);
    // Only ".png" is retried.
    restest::WriteBytes(Path("other.jpg"), "garbage");
    // A readable .dds lies beside the .jpg, so the empty handle below shows that the extension
    // decided it and not a missing companion.
    restest::WriteDds(Path("other.dds"), 4, 2, restest::Solid(0xFF112233));
    EXPECT_EQ(FindTexture(Path("other.jpg")).Get(), 0ul);
}

TEST_F(GlobalTextureTest, MissingNameThrowsAndCreatesNoAnimation)
{
    // A file that does not exist is an error and throws, unlike one that exists but cannot be
    // decoded, which gives an empty handle. CreateAnimation lets the same exception through.
    EXPECT_THROW(FindTexture(Path("nowhere.png")), CTextureNameError);
    EXPECT_THROW(CreateAnimation(Path("nowhere.png"), 0, 0, 8, 8, 1, 1.0f), CTextureNameError);
}

TEST_F(GlobalTextureTest, CreateAnimationCutsFramesFromTheTexture)
{
    restest::WritePng(Path("strip.png"), 64, 32, restest::Solid(0xFFFFFFFF));
    // The caller owns the returned animation, hence the unique_ptr. Three frames 16 wide starting
    // at x 16 cover 16 to 64, exactly the rest of the 64 pixel strip. The capital in the name
    // shows that this path lowers names too.
    std::unique_ptr<CAnimation> animation(CreateAnimation(Path("Strip.png"), 16, 0, 16, 32, 3, 8.0f));
    ASSERT_TRUE(animation);
    EXPECT_NE(animation->m_texture.Get(), 0ul);
    EXPECT_EQ(animation->GetTexture(), HTEXTURE(animation->m_texture.Get()));
    EXPECT_EQ(animation->GetFrames(), 3);
    EXPECT_FLOAT_EQ(animation->GetSpeed(), 8.0f);
    float x, y, w, h;
    animation->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 16.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(w, 16.0f);
    EXPECT_EQ(h, 32.0f);
    // The animation answers frame 0's region; the drawn one moves on.
    animation->SetFrame(1);
    // The qualified call bypasses the animation's own GetTextureRect and reads the region the
    // sprite draws: frame 1 starts at 16 + 1 * 16 = 32.
    animation->hgeSprite::GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 32.0f);
}

TEST_F(GlobalTextureTest, ScriptLogRowsCarryThePrefix)
{
    LogScriptText("abc");
    LogScriptFloat(0.5f);
    LogScriptFloat(2.0f);
    LogScriptFloat(1.0f / 3.0f);
    LogScriptInt(-42);
    // The tab and the opening bracket after each value pin its end, so "2" cannot match a longer
    // number such as 2.5. A third is cut to six significant digits and 2.0 loses its decimal
    // point.
    for (const char* row : {"Lua: abc\t<", "Lua: 0.5\t<", "Lua: 2\t<", "Lua: 0.333333\t<", "Lua: -42\t<"})
        EXPECT_TRUE(LogHas(row)) << row;
}
} // namespace

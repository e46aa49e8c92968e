// The movie entity on small videos written here with the Theora encoder:
// frame pacing by the clock and by the sound, the texture it fills, the end,
// repeat, foreign streams, and files that are missing, foreign or cut short.
#include "Framework/Media/MovieEntity.h"

#include <theora/theoraenc.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "Framework/AudioEntities/AudioWorld.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Hge/Sprite.h"

using ZelvoFramework::CMovieEntity;

namespace
{
// What WriteMovie() should write; a test changes only the fields it needs. The defaults give 30
// frames at 25 fps, or 1.2 s, with even frames black and odd ones white, so a texel tells which
// kind of frame is showing.
struct SMovieLayout
{
    // Theora codes whole 16 x 16 blocks, so frame sizes must be multiples of 16. The picture is
    // the visible part and must fit inside the frame at its offset.
    int frameWidth = 32;
    int frameHeight = 32;
    int picWidth = 32;
    int picHeight = 32;
    int picX = 0;
    int picY = 0;
    int frames = 30;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    bool foreignStream = false; // a second logical stream that is not Theora
    std::function<int(int)> luma = [](int i) { return i % 2 ? 235 : 16; };
};

// With flush a page is forced out however little it holds; without it libogg waits until enough
// data has gathered. WriteMovie() passes true each time, so every frame gets pages of its own and
// cutting the end of a file costs only the last frames.
void WritePages(FILE* out, ogg_stream_state* stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page))
    {
        fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }
}

// The number serves as both granule position and packet number. libogg copies the bytes into the
// stream, so the literal behind the cast is only read.
void AddForeignPacket(ogg_stream_state* stream, const char* text, bool bos, ogg_int64_t number)
{
    ogg_packet packet = {};
    packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(text));
    packet.bytes = static_cast<long>(std::strlen(text));
    packet.b_o_s = bos ? 1 : 0;
    packet.granulepos = number;
    packet.packetno = number;
    ogg_stream_packetin(stream, &packet);
}

// Flat frames: every luma sample luma(i), both chroma planes 128.
bool WriteMovie(const std::string& path, const SMovieLayout& layout)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(layout.frameWidth);
    info.frame_height = static_cast<ogg_uint32_t>(layout.frameHeight);
    info.pic_width = static_cast<ogg_uint32_t>(layout.picWidth);
    info.pic_height = static_cast<ogg_uint32_t>(layout.picHeight);
    info.pic_x = static_cast<ogg_uint32_t>(layout.picX);
    info.pic_y = static_cast<ogg_uint32_t>(layout.picY);
    info.fps_numerator = static_cast<ogg_uint32_t>(layout.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(layout.fpsDenominator);
    info.pixel_fmt = TH_PF_420;
    info.colorspace = TH_CS_UNSPECIFIED;
    // The highest quality Theora has; the tests compare texels with exact colours, so coding loss
    // would show.
    info.quality = 63;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The encoder keeps its own copy of the settings, so they can be cleared before the check,
    // which covers the failure path too.
    th_info_clear(&info);
    if (!encoder)
        return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
    {
        th_encode_free(encoder);
        return false;
    }
    ogg_stream_state video;
    // The serial number tells the two streams apart when their pages are mixed in one file, so the
    // two numbers must differ.
    ogg_stream_init(&video, 1234);
    ogg_stream_state foreign;
    ogg_stream_init(&foreign, 5678);

    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The first header alone on the first page, then the foreign stream's
    // first page, then the other headers.
    bool first = true;
    // Hands out one header packet per call and returns 0 when none is left; the headers have to be
    // in the file before the first frame.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&video, &packet);
        if (first)
        {
            // Ogg wants the first page of every stream ahead of any later page, so this header is
            // flushed at once and the foreign first page follows directly.
            WritePages(out, &video, true);
            if (layout.foreignStream)
            {
                AddForeignPacket(&foreign, "\x01vorbis-not-really", true, 0);
                WritePages(out, &foreign, true);
            }
            first = false;
        }
    }
    WritePages(out, &video, true);
    th_comment_clear(&comment);

    const int w = layout.frameWidth;
    const int h = layout.frameHeight;
    std::vector<unsigned char> y(static_cast<size_t>(w * h));
    // In 4:2:0 each chroma plane has half the width and half the height: 256 bytes for a 32 x 32
    // frame. Both planes are neutral, so one buffer serves for Cb and Cr.
    std::vector<unsigned char> c(static_cast<size_t>(w * h / 4), 128);
    for (int i = 0; i < layout.frames; ++i)
    {
        std::fill(y.begin(), y.end(), static_cast<unsigned char>(layout.luma(i)));
        th_ycbcr_buffer buffer;
        buffer[0] = {w, h, w, y.data()};
        buffer[1] = {w / 2, h / 2, w / 2, c.data()};
        buffer[2] = {w / 2, h / 2, w / 2, c.data()};
        th_encode_ycbcr_in(encoder, buffer);
        // The flag on the last frame makes the encoder mark its packet as the end of the stream.
        while (th_encode_packetout(encoder, i == layout.frames - 1, &packet) > 0)
            ogg_stream_packetin(&video, &packet);
        WritePages(out, &video, true);
        if (layout.foreignStream)
        {
            // Packet 0 was the stream's first page, so the data packets count from 1.
            AddForeignPacket(&foreign, "audio data that must be dropped", false, i + 1);
            WritePages(out, &foreign, true);
        }
    }
    WritePages(out, &video, true);
    ogg_stream_clear(&video);
    ogg_stream_clear(&foreign);
    th_encode_free(encoder);
    std::fclose(out);
    return true;
}

class MovieEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.SetUp();
        m_hge = hgeCreate(HGE_VERSION);
    }
    void TearDown() override
    {
        // The entity may still hold a texture, a sprite and a sound, so it goes before the HGE
        // interface and the audio world.
        m_movie.reset();
        m_hge->Release();
        m_world.TearDown();
    }

    // Writes into the test's own folder. Using a name twice overwrites the first file, so tests
    // with two movies give them different names.
    std::string Movie(const std::string& name, const SMovieLayout& layout = SMovieLayout())
    {
        const std::string path = m_world.m_dir + "/" + name;
        EXPECT_TRUE(WriteMovie(path, layout));
        return path;
    }

    // Made on first use, so a test can reset m_movie and get a fresh entity from the next call.
    CMovieEntity& Entity()
    {
        if (!m_movie)
            m_movie.reset(new CMovieEntity());
        return *m_movie;
    }

    // Every texel of the picture area, or empty when the texture is gone.
    std::vector<DWORD> Texels(int width, int height)
    {
        std::vector<DWORD> texels;
        const HTEXTURE texture = Entity().GetTexture();
        if (!texture)
            return texels;
        // False asks for the allocated width, which is the row length in memory. The texture can
        // be wider than the picture, so stepping by the picture width would read the wrong rows.
        const int pitch = m_hge->Texture_GetWidth(texture, false);
        const DWORD* data = m_hge->Texture_Lock(texture, true);
        if (!data)
            return texels;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                texels.push_back(data[r * pitch + c]);
        m_hge->Texture_Unlock(texture);
        return texels;
    }

    static bool AllEqual(const std::vector<DWORD>& texels, DWORD value)
    {
        // No texels means no texture, which must count as a failure and not as a match.
        if (texels.empty())
            return false;
        for (DWORD t : texels)
            if (t != value)
                return false;
        return true;
    }

    // Updates until the movie stops or the limit runs out; answers the count.
    int RunUntilStopped(float dt, int limit)
    {
        int n = 0;
        while (Entity().IsPlaying() && n < limit)
        {
            Entity().Update(dt);
            ++n;
        }
        return n;
    }

    CAudioWorld m_world;
    HGE* m_hge = nullptr;
    std::unique_ptr<CMovieEntity> m_movie;
};

TEST(MovieEntityPixel, ConvertsLimitedRangeYCbCr)
{
    struct
    {
        uint32_t y, cb, cr;
        uint32_t argb;
    } cases[] = {
        {16, 128, 128, 0xFF000000u},  // black
        {235, 128, 128, 0xFFFFFFFFu}, // white
        {0, 128, 128, 0xFF000000u},   // below black clamps at 0
        {255, 128, 128, 0xFFFFFFFFu}, // above white clamps at 255
        {81, 90, 240, 0xFFFF0000u},   // red: G and B come out negative
        {126, 128, 128, 0xFF808080u}, // mid grey, rounded
    };
    // The argument packs Y into bits 16 to 23, Cb into 8 to 15 and Cr into the low byte. For the
    // mid grey, (126 - 16) x 255 / 219 is about 128, or 0x80 in each channel.
    for (const auto& c : cases)
        EXPECT_EQ(c.argb, CMovieEntity::ConvertPixel((c.y << 16) | (c.cb << 8) | c.cr))
            << "Y " << c.y << " Cb " << c.cb << " Cr " << c.cr;
}

TEST_F(MovieEntityTest, StartsWithAFullQueueAndAnEvenTexture)
{
    Entity().PlayMovie(Movie("a.ogv"), "");
    ASSERT_TRUE(Entity().IsPlaying());
    // Ten frames are decoded by PlayMovie() itself, before any update.
    EXPECT_EQ(10u, Entity().GetQueuedFrames());
    EXPECT_EQ(10, Entity().GetFrameCounter());
    // -1 stands for nothing shown yet; the first update brings frame 0.
    EXPECT_EQ(-1, Entity().GetShownFrame());
    ASSERT_NE(0u, Entity().GetTexture());
    EXPECT_EQ(32, m_hge->Texture_GetWidth(Entity().GetTexture(), true));
    EXPECT_EQ(32, m_hge->Texture_GetHeight(Entity().GetTexture(), true));
    ASSERT_NE(nullptr, Entity().GetSprite());
    float hx = 0, hy = 0;
    Entity().GetSprite()->GetHotSpot(&hx, &hy);
    // The hot spot is the middle of the 32 x 32 picture.
    EXPECT_EQ(16.0f, hx);
    EXPECT_EQ(16.0f, hy);
    EXPECT_EQ(nullptr, Entity().GetSound());
    // The value without a sound; with one it is the rate of the file.
    EXPECT_EQ(1, Entity().GetSampleRate());
}

TEST_F(MovieEntityTest, ShowsOneDueFramePerUpdateAndConvertsIt)
{
    Entity().PlayMovie(Movie("a.ogv"), "");
    // Frame 0 is due at time 0, so an update that adds no time already shows it.
    Entity().Update(0.0f);
    EXPECT_EQ(0, Entity().GetShownFrame());
    EXPECT_TRUE(AllEqual(Texels(32, 32), 0xFF000000u));
    Entity().Update(0.0f); // frame 1 is not due yet
    EXPECT_EQ(0, Entity().GetShownFrame());
    EXPECT_EQ(10u, Entity().GetQueuedFrames()) << "the queue is refilled after each frame";

    // At 1.0 s of a 25 fps movie frames up to 25 are due, one per update.
    Entity().Update(1.0f);
    EXPECT_EQ(1, Entity().GetShownFrame());
    // Frame 1 has luma 235, so white proves that the texture was filled again and not just the
    // number raised.
    EXPECT_TRUE(AllEqual(Texels(32, 32), 0xFFFFFFFFu));
    for (int expected = 2; expected <= 25; ++expected)
    {
        Entity().Update(0.0f);
        ASSERT_EQ(expected, Entity().GetShownFrame());
    }
    // Frame 26 is due at 26 / 25 = 1.04 s, so nothing more may show while the clock stands at 1.0.
    Entity().Update(0.0f);
    EXPECT_EQ(25, Entity().GetShownFrame());
}

TEST_F(MovieEntityTest, FractionalFrameRateUsesIntegerDivision)
{
    SMovieLayout layout;
    layout.fpsNumerator = 30000;
    layout.fpsDenominator = 1001;
    Entity().PlayMovie(Movie("ntsc.ogv", layout), "");
    Entity().Update(0.5f); // 15000 / 1001 = 14 frames due
    // More updates than frames due, so it is the clock that holds the count at 14 and not the
    // length of the loop.
    for (int i = 0; i < 20; ++i)
        Entity().Update(0.0f);
    // The exact value is 14.985, so rounding to the nearest frame would give 15.
    EXPECT_EQ(14, Entity().GetShownFrame());
}

TEST_F(MovieEntityTest, StopsAtTheEndAndReleasesEverything)
{
    Entity().PlayMovie(Movie("a.ogv"), "");
    // 0.04 s is one frame at 25 fps, so 30 frames need far fewer updates than the limit.
    const int updates = RunUntilStopped(0.04f, 1000);
    EXPECT_FALSE(Entity().IsPlaying());
    EXPECT_LT(updates, 1000);
    // The number of the last frame survives the stop, while the texture and the sprite are
    // released.
    EXPECT_EQ(29, Entity().GetShownFrame());
    EXPECT_EQ(0u, Entity().GetTexture());
    EXPECT_EQ(nullptr, Entity().GetSprite());
    Entity().Update(1.0f); // nothing more happens
    EXPECT_FALSE(Entity().IsPlaying());
}

TEST_F(MovieEntityTest, RepeatStartsAgainFromFrameZeroWithItsSound)
{
    // 88200 samples last 2 s against 1.2 s of video, so the sound has not run out when the movie
    // starts over.
    const std::string sound = m_world.WriteConstantWav("s.wav", 0.25f, 88200);
    Entity().SetRepeat(true);
    Entity().PlayMovie(Movie("a.ogv"), sound);
    ASSERT_NE(nullptr, Entity().GetSound());
    // Moves the sound off its start; otherwise the position of 0 after the repeat would prove
    // nothing.
    m_world.Pull(4410);
    EXPECT_GT(Entity().GetSound()->getPosition(), 0);

    int shownLast = -1;
    for (int i = 0; i < 200 && Entity().GetShownFrame() != 29; ++i)
        Entity().Update(0.04f);
    ASSERT_EQ(29, Entity().GetShownFrame());
    for (int i = 0; i < 50 && Entity().GetShownFrame() != 0; ++i)
    {
        // Keeps the number seen just before each update. When the loop ends on frame 0 it must
        // still be 29, so no other frame number came in between.
        shownLast = static_cast<int>(Entity().GetShownFrame());
        Entity().Update(0.04f);
    }
    EXPECT_EQ(29, shownLast);
    EXPECT_TRUE(Entity().IsPlaying());
    EXPECT_EQ(0, Entity().GetShownFrame());
    ASSERT_NE(nullptr, Entity().GetSound());
    EXPECT_EQ(0, Entity().GetSound()->getPosition()) << "a new sound from its start";
    EXPECT_TRUE(Entity().GetSound()->isPlaying());
    EXPECT_NE(0u, Entity().GetTexture());
}

TEST_F(MovieEntityTest, SoundAheadMovesTheClockForwardOnly)
{
    const std::string sound = m_world.WriteConstantWav("s.wav", 0.25f, 88200);
    const std::string movie = Movie("a.ogv");
    // The sound stands at 66150 / 44100 = 1.5 s. A clock at 1.40 is 0.10 s behind and jumps to it,
    // one at 1.47 is only 0.03 s behind and is left alone, and one at 1.60 is ahead and is not set
    // back.
    struct
    {
        float clock;
        float expected;
    } cases[] = {{1.40f, 1.5f}, {1.47f, 1.47f}, {1.60f, 1.60f}};
    for (const auto& c : cases)
    {
        // Each case needs a clock and a sound that start from zero, hence a new entity.
        m_movie.reset();
        Entity().PlayMovie(movie, sound);
        ASSERT_NE(nullptr, Entity().GetSound());
        EXPECT_EQ(44100, Entity().GetSampleRate());
        m_world.Pull(66150); // 1.5 s of sound played
        ASSERT_EQ(66150, Entity().GetSound()->getPosition());
        Entity().Update(c.clock);
        EXPECT_FLOAT_EQ(c.expected, Entity().GetTime()) << "clock " << c.clock;
    }
}

TEST_F(MovieEntityTest, SoundTakesTheMusicVolumeAndAMissingSoundIsNoFault)
{
    // Set before the movie starts, without a fade, so the sound must have this level from the
    // beginning.
    m_world.Audio().SetMusicVolume(0.5f, false);
    Entity().PlayMovie(Movie("a.ogv"), m_world.WriteConstantWav("s.wav", 0.25f, 4410));
    ASSERT_NE(nullptr, Entity().GetSound());
    EXPECT_FLOAT_EQ(0.5f, Entity().GetSound()->getVolume());
    EXPECT_FALSE(Entity().GetSound()->getRepeat());
    // Needed before the next PlayMovie(), which does nothing while a movie is playing.
    Entity().StopMovie();
    EXPECT_EQ(nullptr, Entity().GetSound());

    Entity().PlayMovie(Movie("b.ogv"), m_world.m_dir + "/missing.wav");
    // The movie runs by the clock alone when its sound cannot be opened.
    EXPECT_TRUE(Entity().IsPlaying());
    EXPECT_EQ(nullptr, Entity().GetSound());
    EXPECT_EQ(1, Entity().GetSampleRate());
}

TEST_F(MovieEntityTest, PlayWhilePlayingChangesNothing)
{
    SMovieLayout other;
    // A different width, so the second movie would need a texture of another size.
    other.frameWidth = other.picWidth = 64;
    const std::string first = Movie("a.ogv");
    const std::string second = Movie("b.ogv", other);
    Entity().PlayMovie(first, "");
    Entity().Update(0.2f);
    const HTEXTURE texture = Entity().GetTexture();
    Entity().PlayMovie(second, m_world.WriteConstantWav("s.wav", 0.25f, 4410));
    EXPECT_EQ(first, Entity().GetMovieFile());
    EXPECT_EQ("", Entity().GetSoundFile());
    EXPECT_EQ(texture, Entity().GetTexture());
    // A restart would have put the time back to 0.
    EXPECT_FLOAT_EQ(0.2f, Entity().GetTime());
    EXPECT_EQ(nullptr, Entity().GetSound());
}

TEST_F(MovieEntityTest, StopThenPlayNumbersFramesFromZero)
{
    const std::string movie = Movie("a.ogv");
    Entity().PlayMovie(movie, "");
    // Moves the clock and the frame numbers on, so that anything left over would show in the
    // second run.
    Entity().Update(0.5f);
    Entity().StopMovie();
    EXPECT_FALSE(Entity().IsPlaying());
    EXPECT_EQ(0u, Entity().GetQueuedFrames());
    Entity().PlayMovie(movie, "");
    ASSERT_TRUE(Entity().IsPlaying());
    EXPECT_EQ(0.0f, Entity().GetTime());
    Entity().Update(0.0f);
    EXPECT_EQ(0, Entity().GetShownFrame());
    // Frame 0 is black; a white frame left in the queue from the first run would fail here.
    EXPECT_TRUE(AllEqual(Texels(32, 32), 0xFF000000u));
}

TEST_F(MovieEntityTest, ForeignStreamPagesAreDropped)
{
    SMovieLayout layout;
    layout.foreignStream = true;
    Entity().PlayMovie(Movie("av.ogv", layout), "");
    ASSERT_TRUE(Entity().IsPlaying());
    std::vector<long> shown;
    while (Entity().IsPlaying() && shown.size() < 200)
    {
        Entity().Update(0.04f);
        // An update may bring no new frame, so only changes of the number are noted.
        if (shown.empty() || shown.back() != Entity().GetShownFrame())
            shown.push_back(Entity().GetShownFrame());
    }
    // Thirty numbers in unbroken order: no foreign page was taken for video, and no video page was
    // dropped with them.
    ASSERT_EQ(30u, shown.size());
    for (long i = 0; i < 30; ++i)
        EXPECT_EQ(i, shown[static_cast<size_t>(i)]);
}

TEST_F(MovieEntityTest, PictureOffsetSizesTheTextureFromTheFrame)
{
    // Odd offsets make the rounding visible. Across, 3 goes down to 2 and 3 + 48 = 51 goes up to
    // 52, which leaves 50 texels instead of 48.
    SMovieLayout layout;
    layout.frameWidth = 48;
    layout.picWidth = 40;
    layout.picHeight = 24;
    layout.picX = 3;
    layout.picY = 5;
    Entity().PlayMovie(Movie("offset.ogv", layout), "");
    ASSERT_TRUE(Entity().IsPlaying());
    // ((3 + 48 + 1) & ~1) - 2 and ((5 + 32 + 1) & ~1) - 4.
    EXPECT_EQ(50, m_hge->Texture_GetWidth(Entity().GetTexture(), true));
    EXPECT_EQ(34, m_hge->Texture_GetHeight(Entity().GetTexture(), true));
    Entity().Update(0.0f);
    // Only the 40 x 24 picture is compared; the texture around it is larger.
    EXPECT_TRUE(AllEqual(Texels(40, 24), 0xFF000000u));
}

TEST_F(MovieEntityTest, UnplayableFilesLeaveItStopped)
{
    const std::string good = Movie("a.ogv");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::files::ReadWholeFile(good, bytes));

    auto write = [this](const std::string& name, const std::vector<unsigned char>& data) {
        const std::string path = m_world.m_dir + "/" + name;
        EXPECT_TRUE(platform::files::WriteWholeFile(path, data.data(), data.size()));
        return path;
    };
    // Computed and not random, so every run reads the same bytes.
    std::vector<unsigned char> garbage(20000);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 7919u >> 3);
    // The first page only: the comment and setup headers are missing.
    const std::vector<unsigned char> firstPage(bytes.begin(), bytes.begin() + 27 + bytes[26] +
                                                                  [&] {
                                                                      // An Ogg page starts with 27 bytes, the last of
                                                                      // which counts the segments; one length byte per
                                                                      // segment follows, then the body. Adding up the
                                                                      // lengths gives the body size: for Theora's 42-byte
                                                                      // first header the page has 27 + 1 + 42 = 70 bytes.
                                                                      int n = 0;
                                                                      for (int i = 0; i < bytes[26]; ++i)
                                                                          n += bytes[27 + i];
                                                                      return n;
                                                                  }());
    const std::string paths[] = {
        m_world.m_dir + "/missing.ogv",
        write("empty.ogv", {}),
        write("garbage.ogv", garbage),
        write("headers.ogv", firstPage),
        m_world.WriteConstantWav("sound.ogv", 0.25f, 4410),
    };
    // One entity goes through all the files, so each failure must leave it ready for the next
    // PlayMovie().
    for (const std::string& path : paths)
    {
        Entity().PlayMovie(path, "");
        EXPECT_FALSE(Entity().IsPlaying()) << path;
        EXPECT_EQ(0u, Entity().GetTexture()) << path;
        // Both calls must cope with an entity that has no texture and no sprite.
        Entity().Update(0.1f);
        Entity().Render();
    }
    // Still usable afterwards.
    Entity().PlayMovie(good, "");
    EXPECT_TRUE(Entity().IsPlaying());
}

TEST_F(MovieEntityTest, CutShortMoviePlaysWhatItHasAndEnds)
{
    const std::string good = Movie("a.ogv");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::files::ReadWholeFile(good, bytes));
    bytes.resize(bytes.size() - 100); // the last few frames' pages
    const std::string cut = m_world.m_dir + "/cut.ogv";
    ASSERT_TRUE(platform::files::WriteWholeFile(cut, bytes.data(), bytes.size()));
    Entity().PlayMovie(cut, "");
    ASSERT_TRUE(Entity().IsPlaying());
    // The packet marked as the end of the stream is cut off, so running out of data has to end the
    // movie as well.
    EXPECT_LT(RunUntilStopped(0.04f, 1000), 1000);
    EXPECT_GE(Entity().GetShownFrame(), 0);
    EXPECT_LT(Entity().GetShownFrame(), 29);
}

TEST_F(MovieEntityTest, RendersWithTheScreenOpacity)
{
    ZelvoFramework::CEntity parent;
    parent.SetOpacity(0.5f);
    // The opacities multiply along the parent chain: 0.5 x 0.8 = 0.4.
    Entity().AttachTo(&parent);
    Entity().SetOpacity(0.8f);
    Entity().PlayMovie(Movie("a.ogv"), "");
    Entity().Render();
    ASSERT_NE(nullptr, Entity().GetSprite());
    EXPECT_EQ(0x66FFFFFFu, Entity().GetSprite()->GetColor()); // trunc(0.4 x 255) = 102
    // The parent is a local and dies with this test body, while the entity lives until TearDown().
    Entity().Detach();
}

TEST_F(MovieEntityTest, FactoryEntityIsOwnedByTheManager)
{
    CMovieEntity* entity = new CMovieEntity();
    // The manager owns the entity from here on, so the test neither deletes it nor puts it into
    // m_movie.
    m_world.Entities().AddEntity(entity);
    entity->PlayMovie(Movie("a.ogv"), m_world.WriteConstantWav("s.wav", 0.25f, 4410));
    m_world.Frame(0.1f);
    EXPECT_TRUE(entity->IsPlaying());
    // Teardown deletes it while playing: the destructor releases playback.
}
} // namespace

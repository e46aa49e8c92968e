// The movie entity on small videos written here with the Theora encoder:
// frame pacing by the clock and by the sound, frame numbers from granule
// positions (dropped and repeated frames), the chroma layouts, the texture it
// fills and its size, the end, repeat, foreign streams, the warnings, and
// files that are missing, foreign, cut short or claim a huge frame.
#include "Framework/Media/MovieEntity.h"

#include <theora/theoraenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "Framework/AudioEntities/AudioWorld.h"
#include "Framework/Core/GameLog.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Hge/Sprite.h"

using ZelvoFramework::CMovieEntity;

namespace
{
// Describes one test video; a test changes just the fields it is about. The defaults give 30
// frames of 32 x 32 at 25 frames per second, which is 1.2 seconds. Theora needs the whole frame's
// width and height to be multiples of 16, while the picture inside it may have other sizes and an
// offset.
struct SMovieLayout
{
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
    // Black for even frames and white for odd ones in limited range, so the shown colour also
    // tells which of two neighbouring frames was uploaded.
    std::function<int(int)> luma = [](int i) { return i % 2 ? 235 : 16; };
    th_pixel_fmt pixelFormat = TH_PF_420;
    // When set, the Y, Cb and Cr of frame i at (x, y) of the whole frame;
    // otherwise flat luma(i) with neutral chroma.
    std::function<void(int i, int x, int y, int& Y, int& Cb, int& Cr)> pixel;
    // Repeats (zero-byte packets) the encoder adds after frame i.
    std::function<int(int)> duplicates = [](int) { return 0; };
    // When set, the granule position of frame i names this frame number, as
    // encoders that drop frames write it.
    std::function<int(int)> number;
    // When not 0, the first header claims a frame this many macroblocks wide
    // and high (the encoded picture stays as it is).
    int claimedFrameMacroblocks = 0;
};

// Moves finished pages from the Ogg stream to the file. Pageout hands over a page once enough data
// has gathered; flush also gives out a partly filled one, which is how a single frame gets its own
// page.
void WritePages(FILE* out, ogg_stream_state* stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page))
    {
        fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }
}

// Wraps a text as a packet of the second stream. The const_cast does no harm because libogg copies
// the bytes in ogg_stream_packetin. The bos flag marks a stream's first packet, and number serves
// as both granule position and packet number.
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
    info.pixel_fmt = layout.pixelFormat;
    info.colorspace = TH_CS_UNSPECIFIED;
    // The highest quality, which keeps the decoded colours close to those written, so that the
    // tests can compare them with small tolerances.
    info.quality = 63;
    // The low 6 bits of a granule position count the frames since the last key frame. The shift by
    // 6 used for renumbered frames below has to agree with this.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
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
    // The two serial numbers must differ, as they are what a reader uses to tell the pages of the
    // two streams apart.
    ogg_stream_init(&video, 1234);
    ogg_stream_state foreign;
    ogg_stream_init(&foreign, 5678);

    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The first header alone on the first page, then the foreign stream's
    // first page, then the other headers.
    bool first = true;
    // Lives outside the loop because the packet points into it until ogg_stream_packetin has
    // copied the bytes.
    std::vector<unsigned char> patched;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        if (first && layout.claimedFrameMacroblocks > 0 && packet.bytes > 14)
        {
            // Bytes 10-13: the frame's width and height in macroblocks.
            patched.assign(packet.packet, packet.packet + packet.bytes);
            // Both sizes are written as two bytes, high byte first. A claim of 1024 macroblocks
            // becomes 4 and 0, which stands for 1024 x 16 = 16384 pixels.
            const int mb = layout.claimedFrameMacroblocks;
            patched[10] = patched[12] = static_cast<unsigned char>(mb >> 8);
            patched[11] = patched[13] = static_cast<unsigned char>(mb & 0xFF);
            packet.packet = patched.data();
        }
        ogg_stream_packetin(&video, &packet);
        if (first)
        {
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
    // 4:2:0 halves the chroma planes both ways, 4:2:2 halves the width alone and 4:4:4 keeps full
    // size. A 32 x 32 frame has chroma planes of 16 x 16, 16 x 32 and 32 x 32 in that order.
    const int cw = layout.pixelFormat == TH_PF_444 ? w : w / 2;
    const int ch = layout.pixelFormat == TH_PF_420 ? h / 2 : h;
    std::vector<unsigned char> y(static_cast<size_t>(w * h));
    std::vector<unsigned char> cb(static_cast<size_t>(cw * ch), 128);
    std::vector<unsigned char> cr(static_cast<size_t>(cw * ch), 128);
    for (int i = 0; i < layout.frames; ++i)
    {
        if (layout.pixel)
        {
            // Chroma from the top left sample that each chroma sample covers.
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                {
                    int Y = 0, Cb = 0, Cr = 0;
                    layout.pixel(i, c, r, Y, Cb, Cr);
                    y[static_cast<size_t>(r * w + c)] = static_cast<unsigned char>(Y);
                    if (c % (w / cw) == 0 && r % (h / ch) == 0)
                    {
                        // w / cw and h / ch are the luma samples per chroma sample in each
                        // direction. In 4:2:0 with w = 32 the sample at column 2, row 2 lands at 1
                        // * 16 + 1 = 17.
                        const size_t at = static_cast<size_t>((r / (h / ch)) * cw + c / (w / cw));
                        cb[at] = static_cast<unsigned char>(Cb);
                        cr[at] = static_cast<unsigned char>(Cr);
                    }
                }
        }
        else
            std::fill(y.begin(), y.end(), static_cast<unsigned char>(layout.luma(i)));
        th_ycbcr_buffer buffer;
        // Each plane is given as width, height, stride and data. The stride equals the width since
        // the rows are stored without padding.
        buffer[0] = {w, h, w, y.data()};
        buffer[1] = {cw, ch, cw, cb.data()};
        buffer[2] = {cw, ch, cw, cr.data()};
        // The encoder applies the repeat count to the next frame submitted, so it has to be set
        // before th_encode_ycbcr_in. The repeats come out as extra packets, which is why the loop
        // below drains until nothing is left.
        int repeats = layout.duplicates(i);
        if (repeats > 0)
            th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &repeats, sizeof(repeats));
        th_encode_ycbcr_in(encoder, buffer);
        // The second argument is true for the last frame, which lets the encoder mark the end of
        // the stream on its final packet.
        while (th_encode_packetout(encoder, i == layout.frames - 1, &packet) > 0)
        {
            // Theora streams of the current format count frames from 1, hence the + 1. Frame
            // number 3 is written as 4 << 6 = 256, with 0 in the low bits.
            if (layout.number)
                packet.granulepos = static_cast<ogg_int64_t>(layout.number(i) + 1) << 6;
            ogg_stream_packetin(&video, &packet);
        }
        // Flushing after every frame gives its packets pages of their own, so a file cut at the
        // end loses whole frames from there.
        WritePages(out, &video, true);
        if (layout.foreignStream)
        {
            // One foreign packet after every frame, so the reader meets pages it must skip
            // throughout the file and not just among the headers.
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

// Runs the movie entity against a test audio world, a real HGE instance and a log file in the
// test's folder. Most tests reach the entity through Entity(), which makes it on first use;
// resetting m_movie gives the next call a fresh one.
class MovieEntityTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The audio world comes first because its folder is needed for the log's path.
        m_world.SetUp();
        m_hge = hgeCreate(HGE_VERSION);
        CGameLog::GetInstance().SetFileName(m_world.m_dir + "/Log.html");
        CGameLog::GetInstance().WriteHeader();
    }
    void TearDown() override
    {
        // The movie goes first, while HGE and the audio world still exist, because destroying it
        // releases its texture and its sound.
        m_movie.reset();
        m_hge->Release();
        // The log is a singleton that outlives the test, so the path set in SetUp must not stay in
        // it.
        CGameLog::GetInstance().SetFileName("");
        m_world.TearDown();
    }

    // Whether Log.html holds a Warning row with exactly this text.
    bool HasWarning(const std::string& text) const
    {
        std::vector<unsigned char> bytes;
        if (!platform::files::ReadWholeFile(m_world.m_dir + "/Log.html", bytes))
            return false;
        const std::string html(bytes.begin(), bytes.end());
        std::string row;
        // The log has CRLF line ends, so each line feed in the pattern is widened to match. The
        // markup on both sides of the text makes the search cover the whole message; a warning
        // that merely begins with it does not count.
        for (char c : "Warning:</FONT>\n\t\t</STRONG></FONT>" + text + "\t</FONT>")
            row += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return html.find(row) != std::string::npos;
    }

    // The frame shown after each update of dt until the movie stops.
    std::vector<long> ShownPerUpdate(float dt, size_t limit = 500)
    {
        // Each entry is taken after its update, so the last one belongs to the update in which the
        // movie stopped. The limit ends the loop if the movie does not.
        std::vector<long> shown;
        while (Entity().IsPlaying() && shown.size() < limit)
        {
            Entity().Update(dt);
            shown.push_back(Entity().GetShownFrame());
        }
        return shown;
    }

    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After
    // a failed write the path is still returned.
    std::string Movie(const std::string& name, const SMovieLayout& layout = SMovieLayout())
    {
        const std::string path = m_world.m_dir + "/" + name;
        EXPECT_TRUE(WriteMovie(path, layout));
        return path;
    }

    // Made at the first call and not in SetUp, so a test can set things up before the entity
    // exists.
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
        // The stored texture may be wider than the size asked for, so rows are stepped by the
        // stored width. Stepping by the picture's width would mix the rows.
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
        // No texels counts as a mismatch; otherwise a lost texture would pass every colour check.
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
        // Answers the limit itself when the movie did not stop, so callers check for a result
        // below it.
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
    // The input packs Y into bits 16 to 23, Cb into 8 to 15 and Cr into 0 to 7; the output is ARGB
    // with full alpha. In limited range Y runs from 16 to 235, so grey 126 becomes (126 - 16) x
    // 255 / 219 = 128, or 0x80.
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
    for (const auto& c : cases)
        EXPECT_EQ(c.argb, CMovieEntity::ConvertPixel((c.y << 16) | (c.cb << 8) | c.cr))
            << "Y " << c.y << " Cb " << c.cb << " Cr " << c.cr;
}

TEST_F(MovieEntityTest, StartsWithAFullQueueAndAnEvenTexture)
{
    Entity().PlayMovie(Movie("a.ogv"), "");
    ASSERT_TRUE(Entity().IsPlaying());
    // PlayMovie itself decodes ahead: ten frames are queued and counted before the first Update,
    // while none has been shown, which reads as -1.
    EXPECT_EQ(10u, Entity().GetQueuedFrames());
    EXPECT_EQ(10, Entity().GetFrameCounter());
    EXPECT_EQ(-1, Entity().GetShownFrame());
    ASSERT_NE(0u, Entity().GetTexture());
    EXPECT_EQ(32, m_hge->Texture_GetWidth(Entity().GetTexture(), true));
    EXPECT_EQ(32, m_hge->Texture_GetHeight(Entity().GetTexture(), true));
    ASSERT_NE(nullptr, Entity().GetSprite());
    // The hot spot is the middle of the texture, so the sprite is drawn around its centre.
    float hx = 0, hy = 0;
    Entity().GetSprite()->GetHotSpot(&hx, &hy);
    EXPECT_EQ(16.0f, hx);
    EXPECT_EQ(16.0f, hy);
    EXPECT_EQ(nullptr, Entity().GetSound());
    // Without a sound the sample rate reads 1, not 0.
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
    // Although 25 frames are due, this update shows just the next one. Late frames are worked off
    // one by one, and the loop needs 24 more updates to reach frame 25.
    EXPECT_EQ(1, Entity().GetShownFrame());
    EXPECT_TRUE(AllEqual(Texels(32, 32), 0xFFFFFFFFu));
    for (int expected = 2; expected <= 25; ++expected)
    {
        Entity().Update(0.0f);
        ASSERT_EQ(expected, Entity().GetShownFrame());
    }
    // Frame 26 is due at 1.04 s, so the clock at 1.0 s has to hold at 25.
    Entity().Update(0.0f);
    EXPECT_EQ(25, Entity().GetShownFrame());
}

TEST_F(MovieEntityTest, FractionalFrameRateUsesIntegerDivision)
{
    SMovieLayout layout;
    layout.fpsNumerator = 30000;
    layout.fpsDenominator = 1001;
    Entity().PlayMovie(Movie("ntsc.ogv", layout), "");
    // The division drops the remainder: 14.98 counts as 14, where rounding would let frame 15
    // through.
    Entity().Update(0.5f); // 15000 / 1001 = 14 frames due
    // 20 updates are more than it takes to reach frame 14, so the stop there comes from the clock
    // and not from too few calls.
    for (int i = 0; i < 20; ++i)
        Entity().Update(0.0f);
    EXPECT_EQ(14, Entity().GetShownFrame());
}

TEST_F(MovieEntityTest, StopsAtTheEndAndReleasesEverything)
{
    Entity().PlayMovie(Movie("a.ogv"), "");
    // The movie lasts 30 x 0.04 s = 1.2 s, so the limit of 1000 updates matters only if it fails
    // to end.
    const int updates = RunUntilStopped(0.04f, 1000);
    EXPECT_FALSE(Entity().IsPlaying());
    EXPECT_LT(updates, 1000);
    // The number of the last frame can still be read after the end, while the texture and sprite
    // are gone. Callers that draw the sprite themselves must expect null here.
    EXPECT_EQ(29, Entity().GetShownFrame());
    EXPECT_EQ(0u, Entity().GetTexture());
    EXPECT_EQ(nullptr, Entity().GetSprite());
    Entity().Update(1.0f); // nothing more happens
    EXPECT_FALSE(Entity().IsPlaying());
}

TEST_F(MovieEntityTest, RepeatStartsAgainFromFrameZeroWithItsSound)
{
    // 88200 frames are 2 s at 44.1 kHz and the movie lasts 1.2 s, so the sound outlasts one round
    // of the movie.
    const std::string sound = m_world.WriteConstantWav("s.wav", 0.25f, 88200);
    Entity().SetRepeat(true);
    Entity().PlayMovie(Movie("a.ogv"), sound);
    ASSERT_NE(nullptr, Entity().GetSound());
    // Moves the first sound 0.1 s on, so a position of 0 after the restart cannot be left over
    // from the first round.
    m_world.Pull(4410);
    EXPECT_GT(Entity().GetSound()->getPosition(), 0);

    int shownLast = -1;
    for (int i = 0; i < 200 && Entity().GetShownFrame() != 29; ++i)
        Entity().Update(0.04f);
    ASSERT_EQ(29, Entity().GetShownFrame());
    // shownLast holds the frame seen just before frame 0 came back. It has to be 29, so no other
    // frame or empty state shows between two rounds.
    for (int i = 0; i < 50 && Entity().GetShownFrame() != 0; ++i)
    {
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

TEST_F(MovieEntityTest, TheClockFollowsASoundMoreThanAFrameAway)
{
    const std::string sound = m_world.WriteConstantWav("s.wav", 0.25f, 88200);
    const std::string movie = Movie("a.ogv");
    // Each clock value is set by one update after 1.5 s of sound. 1.40 and 1.60 are 0.1 s off,
    // more than a frame, so the clock takes the sound's time, forwards or backwards. 1.47 and 1.53
    // are 0.03 s off and are left alone, which avoids small jumps.
    struct
    {
        float clock;
        float expected;
    } cases[] = {// 25 fps: a frame is 0.04 s
                 {1.40f, 1.5f},
                 {1.47f, 1.47f},
                 {1.53f, 1.53f},
                 {1.60f, 1.5f}};
    for (const auto& c : cases)
    {
        // A new entity for each case, since the clock and the sound position would otherwise carry
        // over.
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
    m_world.Audio().SetMusicVolume(0.5f, false);
    Entity().PlayMovie(Movie("a.ogv"), m_world.WriteConstantWav("s.wav", 0.25f, 4410));
    ASSERT_NE(nullptr, Entity().GetSound());
    // The movie's sound takes the master music volume unchanged, with no track volume in between.
    EXPECT_FLOAT_EQ(0.5f, Entity().GetSound()->getVolume());
    EXPECT_FALSE(Entity().GetSound()->getRepeat());
    Entity().StopMovie();
    EXPECT_EQ(nullptr, Entity().GetSound());

    // A sound that cannot be opened does not stop the picture: the movie runs on its own clock, as
    // if no sound had been given.
    Entity().PlayMovie(Movie("b.ogv"), m_world.m_dir + "/missing.wav");
    EXPECT_TRUE(Entity().IsPlaying());
    EXPECT_EQ(nullptr, Entity().GetSound());
    EXPECT_EQ(1, Entity().GetSampleRate());
}

TEST_F(MovieEntityTest, PlayWhilePlayingChangesNothing)
{
    SMovieLayout other;
    // The second movie differs in width and comes with a sound, so taking over any part of it
    // would show in the checks below.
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
    // The clock also stays at 0.2 s: the refused call does not restart the running movie.
    EXPECT_FLOAT_EQ(0.2f, Entity().GetTime());
    EXPECT_EQ(nullptr, Entity().GetSound());
}

TEST_F(MovieEntityTest, StopThenPlayNumbersFramesFromZero)
{
    const std::string movie = Movie("a.ogv");
    Entity().PlayMovie(movie, "");
    // Leaves the clock and the frame count well past zero, so values that StopMovie or the next
    // PlayMovie failed to reset would show.
    Entity().Update(0.5f);
    Entity().StopMovie();
    EXPECT_FALSE(Entity().IsPlaying());
    EXPECT_EQ(0u, Entity().GetQueuedFrames());
    Entity().PlayMovie(movie, "");
    ASSERT_TRUE(Entity().IsPlaying());
    EXPECT_EQ(0.0f, Entity().GetTime());
    Entity().Update(0.0f);
    EXPECT_EQ(0, Entity().GetShownFrame());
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
        // Notes a frame only when it differs from the one before. 30 entries numbered 0 to 29 then
        // mean that no frame was lost, repeated out of order or displaced by a foreign page.
        if (shown.empty() || shown.back() != Entity().GetShownFrame())
            shown.push_back(Entity().GetShownFrame());
    }
    ASSERT_EQ(30u, shown.size());
    for (long i = 0; i < 30; ++i)
        EXPECT_EQ(i, shown[static_cast<size_t>(i)]);
}

TEST_F(MovieEntityTest, TextureIsSizedAndCentredFromThePicture)
{
    // Texture sizes are even. In the second case a height of 75 gives (0 + 75 + 1) & ~1 = 76. In
    // the third the offsets 3 and 5 are first rounded down to 2 and 4, so the width is 44 - 2 = 42
    // and the height 30 - 4 = 26.
    const struct
    {
        int frameWidth, frameHeight, picWidth, picHeight, picX, picY;
        int width, height; // of the texture
    } cases[] = {
        {32, 32, 32, 32, 0, 0, 32, 32},
        // Not a multiple of 16: the frame is padded, the texture is not.
        {112, 80, 100, 75, 0, 0, 100, 76},
        // ((3 + 40 + 1) & ~1) - 2 and ((5 + 24 + 1) & ~1) - 4.
        {48, 32, 40, 24, 3, 5, 42, 26},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.picWidth << "x" << c.picHeight << " at " << c.picX << "," << c.picY);
        SMovieLayout layout;
        layout.frameWidth = c.frameWidth;
        layout.frameHeight = c.frameHeight;
        layout.picWidth = c.picWidth;
        layout.picHeight = c.picHeight;
        layout.picX = c.picX;
        layout.picY = c.picY;
        m_movie.reset();
        Entity().PlayMovie(Movie("sized.ogv", layout), "");
        ASSERT_TRUE(Entity().IsPlaying());
        EXPECT_EQ(c.width, m_hge->Texture_GetWidth(Entity().GetTexture(), true));
        EXPECT_EQ(c.height, m_hge->Texture_GetHeight(Entity().GetTexture(), true));
        ASSERT_NE(nullptr, Entity().GetSprite());
        // The centre follows the texture and not the picture: a picture 40 wide in a texture of 42
        // has its hot spot at 21.
        float hx = 0, hy = 0;
        Entity().GetSprite()->GetHotSpot(&hx, &hy);
        EXPECT_EQ(float(c.width / 2), hx);
        EXPECT_EQ(float(c.height / 2), hy);
        Entity().Update(0.0f);
        EXPECT_TRUE(AllEqual(Texels(c.picWidth, c.picHeight), 0xFF000000u));
    }
}

TEST_F(MovieEntityTest, ThePictureIsTakenFromItsOffsetInTheFrame)
{
    // White picture of 40 x 24 at (8, 6) in a black 48 x 32 frame.
    SMovieLayout layout;
    layout.frameWidth = 48;
    layout.picWidth = 40;
    layout.picHeight = 24;
    layout.picX = 8;
    layout.picY = 6;
    layout.pixel = [](int, int x, int y, int& Y, int& Cb, int& Cr)
    {
        // The bounds are the offset plus the picture size: 8 + 40 = 48 and 6 + 24 = 30.
        const bool inside = x >= 8 && x < 48 && y >= 6 && y < 30;
        Y = inside ? 235 : 16;
        Cb = Cr = 128;
    };
    // If the offset were ignored, the black columns 0 to 7 of the frame would land in the checked
    // area, which starts at column 2.
    Entity().PlayMovie(Movie("inset.ogv", layout), "");
    ASSERT_TRUE(Entity().IsPlaying());
    Entity().Update(0.0f);
    const std::vector<DWORD> texels = Texels(40, 24);
    // Fatal, because the loops below index into the vector and an empty one would be read out of
    // bounds.
    ASSERT_EQ(40u * 24u, texels.size());
    // Away from the edges, where the coding may blur, the picture is white.
    for (int r = 2; r < 22; ++r)
        for (int c = 2; c < 38; ++c)
            ASSERT_GT(texels[static_cast<size_t>(r * 40 + c)] & 0xFF, 0xE0u) << r << "," << c;
}

TEST_F(MovieEntityTest, ChromaIsReadByTheStreamsPixelFormat)
{
    // Four quadrants of different colours: a chroma plane read with the wrong
    // subsampling gives one quadrant another's colour.
    struct SColour
    {
        int y, cb, cr;
    };
    // Each quadrant has its own Y, Cb and Cr, so a sample taken from the wrong quadrant changes
    // the result by far more than the tolerance.
    const SColour quadrants[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {170, 166, 16}};
    auto quadrantOf = [](int x, int y) { return (y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0); };
    for (th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444})
    {
        SCOPED_TRACE(format);
        SMovieLayout layout;
        layout.pixelFormat = format;
        layout.pixel = [&](int, int x, int y, int& Y, int& Cb, int& Cr)
        {
            const SColour& q = quadrants[quadrantOf(x, y)];
            Y = q.y;
            Cb = q.cb;
            Cr = q.cr;
        };
        m_movie.reset();
        Entity().PlayMovie(Movie("colours.ogv", layout), "");
        ASSERT_TRUE(Entity().IsPlaying());
        // Confirms that the file really has the wanted layout; without it all three passes could
        // be testing the same one.
        EXPECT_EQ(format, Entity().GetInfo().pixel_fmt);
        Entity().Update(0.0f);
        const std::vector<DWORD> texels = Texels(32, 32);
        ASSERT_EQ(32u * 32u, texels.size());
        // The points lie a few pixels away from the frame's edges and from the borders at 16,
        // where lossy coding and shared chroma samples blend neighbouring colours.
        for (int y : {4, 11, 20, 27})
            for (int x : {4, 11, 20, 27})
            {
                const SColour& q = quadrants[quadrantOf(x, y)];
                // The expected colour comes from ConvertPixel, which has its own test, so this one
                // is about where the samples are read. The tolerance of 12 per channel allows for
                // the coding loss.
                const uint32_t expected = CMovieEntity::ConvertPixel((uint32_t(q.y) << 16) |
                                                                     (uint32_t(q.cb) << 8) | uint32_t(q.cr));
                const DWORD got = texels[static_cast<size_t>(y * 32 + x)];
                for (int shift : {16, 8, 0})
                    EXPECT_NEAR(int((expected >> shift) & 0xFF), int((got >> shift) & 0xFF), 12)
                        << "at " << x << "," << y << " channel " << shift;
            }
    }
}

TEST_F(MovieEntityTest, RepeatedFramesAdvanceTheCountAndKeepThePicture)
{
    // Ten pictures at 32 frames per second, updates of one frame's time.
    const struct
    {
        int repeated;            // the picture the encoder repeats 3 times
        std::vector<long> shown; // after each update until the movie stops
    } cases[] = {
        // Frame 0 is due in the first update; each later one shows in the
        // update in which it is due, or one late while catching up.
        {2, {0, 1, 2, 2, 2, 6, 7, 8, 9, 10, 11, 12}},
        // Repeats at the end: the movie ends when the last of them is due.
        {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.repeated);
        SMovieLayout layout;
        layout.frames = 10;
        // A 32nd of a second is exact in a float, so the clock adds up without rounding and each
        // frame falls due in a known update.
        layout.fpsNumerator = 32;
        const int repeated = c.repeated;
        layout.duplicates = [repeated](int i) { return i == repeated ? 3 : 0; };
        layout.luma = [](int i) { return 16 + 20 * i; };
        m_movie.reset();
        Entity().PlayMovie(Movie("repeats.ogv", layout), "");
        ASSERT_TRUE(Entity().IsPlaying());
        // In the first case ten pictures and 3 repeats take the numbers 0 to 12. Picture 2 is
        // followed by the repeats 3 to 5, which leave 2 as the shown frame, and the next picture
        // is number 6. Counting pictures alone would call it 3 and show it too early.
        EXPECT_EQ(c.shown, ShownPerUpdate(1.0f / 32.0f));
        EXPECT_FALSE(Entity().IsPlaying());
    }
}

TEST_F(MovieEntityTest, FramesAreNumberedByGranulePositionSoDroppedFramesKeepThePicture)
{
    // An encoder that dropped frames: eight pictures numbered up to 31 at 32
    // frames per second, with a second of sound at 32 kHz.
    const int numbers[] = {0, 3, 4, 10, 11, 12, 20, 31};
    SMovieLayout layout;
    layout.frames = 8;
    layout.fpsNumerator = 32;
    // Overrides the numbers the encoder would give. Picture 3, for example, claims to be frame 10,
    // so picture 2, numbered 4, must stay up until then.
    layout.number = [&numbers](int i) { return numbers[i]; };
    const std::string sound =
        WriteFloatWav(m_world.m_dir + "/s.wav", 32000, 1, std::vector<float>(32000, 0.25f));
    Entity().PlayMovie(Movie("dropped.ogv", layout), sound);
    ASSERT_TRUE(Entity().IsPlaying());
    ASSERT_NE(nullptr, Entity().GetSound());

    std::vector<long> shown;
    bool soundPlayedThrough = true;
    // An update lasts 44100 / 32 = 1378.125 device frames. Pulling 1378 seven times and 1379 once
    // gives 11025 for eight updates, exactly a quarter of a second, so the sound does not slip
    // behind the clock.
    for (int update = 0; update < 100 && Entity().IsPlaying(); ++update)
    {
        // The device mixes at 44.1 kHz: a 32nd of a second, the sound keeps pace.
        m_world.Pull(update % 8 == 7 ? 1379 : 1378);
        Entity().Update(1.0f / 32.0f);
        shown.push_back(Entity().GetShownFrame());
        // IsPlaying is asked first because the sound may be gone once the movie has ended, and
        // GetSound would then answer null.
        if (Entity().IsPlaying() && !Entity().GetSound()->isPlaying())
            soundPlayedThrough = false;
    }
    std::vector<long> expected;
    long current = -1;
    // In update t the frame numbered t is due, and where no picture has that number the earlier
    // one stays: updates 5 to 9 keep frame 4. Frame 0 belongs to the first update, as nothing was
    // shown before it.
    for (int t = 1; t <= 31; ++t)
    {
        for (int n : numbers)
            if (n == t || (t == 1 && n == 0))
                current = n;
        expected.push_back(current);
    }
    EXPECT_EQ(expected, shown) << "the movie ends when frame 31 is due";
    EXPECT_TRUE(soundPlayedThrough);
}

TEST_F(MovieEntityTest, TheWarningsNameWhatWentWrong)
{
    const std::string missing = m_world.m_dir + "/missing.ogv";
    Entity().PlayMovie(missing, "");
    EXPECT_TRUE(HasWarning("Can't open movie file: " + missing));

    // A readable WAV file under a movie's name: opening succeeds and the search for a Theora
    // stream fails, which has its own warning.
    const std::string sound = m_world.WriteConstantWav("sound.ogv", 0.25f, 4410);
    Entity().PlayMovie(sound, "");
    EXPECT_TRUE(HasWarning("Theora stream not found in file: " + sound));

    Entity().PlayMovie(Movie("a.ogv"), "");
    ASSERT_TRUE(Entity().IsPlaying());
    const HTEXTURE texture = Entity().GetTexture();
    ASSERT_NE(nullptr, m_hge->Texture_Lock(texture, true)); // held elsewhere: the upload cannot lock
    Entity().Update(0.0f);
    m_hge->Texture_Unlock(texture);
    EXPECT_TRUE(HasWarning("Theora: Can't lock texture"));
    EXPECT_EQ(-1, Entity().GetShownFrame()) << "that frame is skipped";
    EXPECT_TRUE(Entity().IsPlaying());
    // Frame 0 is not tried again. At 0.05 s frame 1 is due and goes up normally, because the lock
    // has been given back.
    Entity().Update(0.05f);
    EXPECT_EQ(1, Entity().GetShownFrame()) << "playback goes on";
}

TEST_F(MovieEntityTest, AHugeFrameIsRefusedBeforeTheDecoderIsMade)
{
    // A 16384 x 16384 frame around a 32 x 32 picture.
    SMovieLayout layout;
    // The picture size in the header stays small, so a check of the picture alone would let this
    // file pass. The size of the whole frame has to be checked as well, because the decoder's
    // buffers depend on it.
    layout.claimedFrameMacroblocks = 1024;
    const std::string path = Movie("huge.ogv", layout);
    Entity().PlayMovie(path, "");
    EXPECT_FALSE(Entity().IsPlaying());
    EXPECT_EQ(0u, Entity().GetTexture());
    EXPECT_TRUE(HasWarning("Theora: picture or frame too large in file: " + path));
}

TEST_F(MovieEntityTest, UnplayableFilesLeaveItStopped)
{
    const std::string good = Movie("a.ogv");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::files::ReadWholeFile(good, bytes));

    auto write = [this](const std::string& name, const std::vector<unsigned char>& data)
    {
        const std::string path = m_world.m_dir + "/" + name;
        EXPECT_TRUE(platform::files::WriteWholeFile(path, data.data(), data.size()));
        return path;
    };
    std::vector<unsigned char> garbage(20000);
    // A fixed formula instead of random numbers, so every run tests the same bytes.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 7919u >> 3);
    // The first page only: the comment and setup headers are missing.
    const std::vector<unsigned char> firstPage(
        bytes.begin(), bytes.begin() + 27 + bytes[26] +
                           [&]
                           {
                               // An Ogg page has a 27-byte header whose last byte counts the
                               // segments, then one length byte per segment, then the data. The
                               // page therefore ends at 27 + bytes[26] + the sum of those lengths,
                               // which this lambda adds up.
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
    // One entity goes through all the files in turn, so each failure must also leave it ready for
    // the next attempt. Update and Render are called to show that a stopped entity without a
    // texture takes both.
    for (const std::string& path : paths)
    {
        Entity().PlayMovie(path, "");
        EXPECT_FALSE(Entity().IsPlaying()) << path;
        EXPECT_EQ(0u, Entity().GetTexture()) << path;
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
    // The cut also removes the page that marks the end of the stream, so the movie has to end
    // because the data runs out. Frame 29 is lost, but at least one earlier frame must still show.
    bytes.resize(bytes.size() - 100); // the last few frames' pages
    const std::string cut = m_world.m_dir + "/cut.ogv";
    ASSERT_TRUE(platform::files::WriteWholeFile(cut, bytes.data(), bytes.size()));
    Entity().PlayMovie(cut, "");
    ASSERT_TRUE(Entity().IsPlaying());
    EXPECT_LT(RunUntilStopped(0.04f, 1000), 1000);
    EXPECT_GE(Entity().GetShownFrame(), 0);
    EXPECT_LT(Entity().GetShownFrame(), 29);
}

TEST_F(MovieEntityTest, RendersWithTheScreenOpacity)
{
    ZelvoFramework::CEntity parent;
    parent.SetOpacity(0.5f);
    // The entity's own 0.8 is multiplied by its parent's 0.5, giving the 0.4 that Render puts into
    // the sprite's alpha.
    Entity().AttachTo(&parent);
    Entity().SetOpacity(0.8f);
    Entity().PlayMovie(Movie("a.ogv"), "");
    Entity().Render();
    ASSERT_NE(nullptr, Entity().GetSprite());
    EXPECT_EQ(0x66FFFFFFu, Entity().GetSprite()->GetColor()); // trunc(0.4 x 255) = 102
    // The parent is a local and dies with this function, while the entity lives until TearDown.
    // Detaching keeps it from holding a pointer to a dead parent.
    Entity().Detach();
}

TEST_F(MovieEntityTest, ThePictureStaysWithinOneFrameOfItsSound)
{
    // 3.2 s at 25 fps with 3.2 s of sound at 44.1 kHz. Each step mixes the
    // sound on and then updates the picture, as the game's loop does; where
    // the two clocks drift apart the sound's position is what holds them.
    SMovieLayout layout;
    // 80 frames at 25 per second and 141120 samples at 44100 both last 3.2 s.
    layout.frames = 80;
    layout.luma = [](int i) { return 16 + (i * 2) % 220; };
    const std::string movie = Movie("av.ogv", layout);
    const int rate = 44100;
    const std::string sound =
        WriteFloatWav(m_world.m_dir + "/av.wav", rate, 1, std::vector<float>(141120, 0.25f));
    // At 44.1 kHz one movie frame is 1764 samples and a 60th of a second is 735. The 10% cases
    // change one side: 1764 x 1.1 is about 1940, and 735 x 1.1 about 809. Over 3.2 s such a
    // difference would grow to several frames if nothing corrected it.
    const struct
    {
        const char* name;
        float dt;      // the picture's frame time
        int mixFrames; // the sound mixed in the same step
    } cases[] = {
        {"in step, one movie frame per update", 0.04f, 1764},
        {"in step, 60 updates a second", 1.0f / 60.0f, 735},
        {"frame times 10% longer than the mix", 0.044f, 1764},
        {"frame times 10% shorter than the mix", 0.04f, 1940},
        {"60 Hz frame times 10% longer than the mix", 1.1f / 60.0f, 735},
        {"60 Hz frame times 10% shorter than the mix", 1.0f / 60.0f, 809},
        {"uneven frames against an even mix", 0.0f, 1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_movie.reset();
        Entity().PlayMovie(movie, sound);
        ASSERT_TRUE(Entity().IsPlaying());
        ASSERT_NE(nullptr, Entity().GetSound());
        int checked = 0;
        long last = -1;
        bool drifted = false;
        for (int step = 0; step < 2000 && Entity().IsPlaying(); ++step)
        {
            m_world.Pull(c.mixFrames);
            // The uneven case alternates short and long frames around the mix.
            const float dt = c.dt > 0.0f ? c.dt : (step % 2 ? 0.034f : 0.012f);
            // Both are read before Update, which may end the movie and release the sound.
            const long position = Entity().GetSound()->getPosition();
            const bool sounding = Entity().GetSound()->isPlaying();
            Entity().Update(dt);
            const long shown = Entity().GetShownFrame();
            ASSERT_GE(shown, last) << "the picture never goes back";
            last = shown;
            if (!Entity().IsPlaying())
                break;
            if (!sounding)
                continue; // the sound has ended; the picture runs out alone
            // The movie frame that belongs to the sound's position. At sample 66150 this is
            // floor(1.5 x 25) = 37, and the shown frame may be 36, 37 or 38.
            const long heard = static_cast<long>(std::floor(double(position) / rate * 25.0));
            if (std::labs(shown - heard) > 1)
            {
                drifted = true;
                ADD_FAILURE() << "step " << step << ": frame " << shown << " shown at sound frame " << heard;
                break;
            }
            ++checked;
        }
        // The loop was left early, so the checks on the ending would fail for the same cause and
        // only hide it.
        if (drifted)
            continue;
        EXPECT_FALSE(Entity().IsPlaying()) << "the movie ends";
        EXPECT_EQ(79, last) << "the last frame was shown";
        // Makes sure that enough steps were really compared; a sound that ended at once would
        // otherwise let the case pass with nothing checked.
        EXPECT_GT(checked, 40);
    }
}

TEST_F(MovieEntityTest, FactoryEntityIsOwnedByTheManager)
{
    CMovieEntity* entity = new CMovieEntity();
    // From here on the manager owns the entity, so the test does not delete it and uses the
    // pointer only while the world is up.
    m_world.Entities().AddEntity(entity);
    entity->PlayMovie(Movie("a.ogv"), m_world.WriteConstantWav("s.wav", 0.25f, 4410));
    m_world.Frame(0.1f);
    EXPECT_TRUE(entity->IsPlaying());
    // Teardown deletes it while playing: the destructor releases playback.
}
} // namespace

// Each third-party library links and does one real thing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <cstring>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sndfile.h>
#include <squish.h>
#include <stb/stb_image.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>
#include <tinyxml.h>
#include <unistd.h>
#include <vector>

namespace
{
// Puts a small known value through each library and checks what comes out, going both ways where
// the test can: XML text, a WAV file, a zip archive and Theora headers are produced and then read
// back by the same library. The tests are independent of one another. Those that need a file build
// its path here, where the process id keeps test processes running at the same time apart, and
// remove it as their last step.
std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "_" + name;
}
} // namespace

TEST(Libraries, TinyXmlRoundTripsWithStl)
{
    TiXmlDocument doc;
    auto* root = new TiXmlElement("users");
    root->SetAttribute("name", "A & B <c>");
    // The document takes ownership of root, which is why it is never deleted here.
    doc.LinkEndChild(root);
    std::string text;
    text << doc;
    TiXmlDocument back;
    // Parsing the printed text shows that the special characters were escaped on output and
    // restored on input.
    back.Parse(text.c_str());
    ASSERT_NE(back.RootElement(), nullptr);
    EXPECT_STREQ(back.RootElement()->Attribute("name"), "A & B <c>");
}

TEST(Libraries, BoostFunctionAndBind)
{
    // Fixes the second operand at 5 and leaves the first open, so f(2) is 2 + 5.
    boost::function<int(int)> f = boost::bind(std::plus<int>(), boost::placeholders::_1, 5);
    EXPECT_EQ(f(2), 7);
}

TEST(Libraries, SdlInitialisesDummyVideo)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisplayMode mode;
    EXPECT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Libraries, SndfileWritesAndReadsWav)
{
    std::string path = TempPath("smoke.wav");
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<short> data(100, 1000);
    sf_write_short(f, data.data(), 100);
    // Closing completes the header, so it has to happen before the file is opened again.
    sf_close(f);
    // A fresh zeroed structure makes sure that the values checked below come from the file.
    SF_INFO in{};
    f = sf_open(path.c_str(), SFM_READ, &in);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(in.frames, 100);
    EXPECT_EQ(in.samplerate, 22050);
    sf_close(f);
    unlink(path.c_str());
}

TEST(Libraries, StbDecodesTga)
{
    // 1x1 uncompressed 24-bit TGA, one blue pixel (BGR order).
    const unsigned char tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 255, 0, 0};
    int w = 0, h = 0, n = 0;
    // The pixel follows an 18-byte header. Asking for four channels gives RGBA, so the blue byte
    // that comes first in the file lands at index 2.
    unsigned char* px = stbi_load_from_memory(tga, sizeof tga, &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(px[2], 255);
    stbi_image_free(px);
}

TEST(Libraries, SquishDecompressesDxt1)
{
    // A DXT1 block whose colour 0 is pure red (565) and all indices 0.
    unsigned char block[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    // One block covers 4 by 4 pixels at four bytes each.
    unsigned char rgba[64];
    // Colour 0 is stored low byte first, so 0x00, 0xF8 reads as 0xF800: all five red bits set,
    // which expand to 255.
    squish::Decompress(rgba, block, squish::kDxt1);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[3], 255);
}

TEST(Libraries, MinizipWritesAndReadsEntry)
{
    std::string path = TempPath("smoke.zip");
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    zip_fileinfo zi{};
    ASSERT_EQ(zipOpenNewFileInZip(z, "a/b.txt", &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    zipWriteInFileInZip(z, "hello", 5);
    // The entry is closed before the archive, and zipClose then writes the central directory that
    // unzOpen looks for.
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
    unzFile u = unzOpen(path.c_str());
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(unzLocateFile(u, "A/B.TXT", 2), UNZ_OK); // 2: case-insensitive
    ASSERT_EQ(unzOpenCurrentFile(u), UNZ_OK);
    // Zero-filled and longer than the entry, so the five bytes read are already terminated for the
    // string comparison.
    char buf[8] = {};
    EXPECT_EQ(unzReadCurrentFile(u, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "hello");
    unzCloseCurrentFile(u);
    unzClose(u);
    unlink(path.c_str());
}

TEST(Libraries, TheoraEncoderAndDecoderStart)
{
    th_info info;
    th_info_init(&info);
    // Theora codes in blocks of 16, so the frame size must be a multiple of 16 even when the
    // visible picture is smaller.
    info.frame_width = 16;
    info.frame_height = 16;
    info.pic_width = 16;
    info.pic_height = 16;
    info.fps_numerator = 25;
    info.fps_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.quality = 32;
    th_enc_ctx* enc = th_encode_alloc(&info);
    ASSERT_NE(enc, nullptr);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // Starts as null; the decoder allocates it while it reads the headers, and th_setup_free
    // releases it.
    th_setup_info* setup = nullptr;
    th_info dec_info;
    th_info_init(&dec_info);
    th_comment dec_comment;
    th_comment_init(&dec_comment);
    int headers = 0;
    // Returns a positive value as long as a header packet is left. Each is handed to the decoder
    // at once and in order: identification, comment, setup.
    while (th_encode_flushheader(enc, &comment, &packet) > 0)
    {
        EXPECT_GT(th_decode_headerin(&dec_info, &dec_comment, &setup, &packet), 0);
        ++headers;
    }
    EXPECT_EQ(headers, 3);
    // Possible only after all three headers, which have filled dec_info and setup.
    th_dec_ctx* dec = th_decode_alloc(&dec_info, setup);
    EXPECT_NE(dec, nullptr);
    th_decode_free(dec);
    th_setup_free(setup);
    th_comment_clear(&dec_comment);
    th_info_clear(&dec_info);
    th_comment_clear(&comment);
    th_encode_free(enc);
    th_info_clear(&info);
}

// The laid-out game folder: the shipped data files and the generated assets
// are where the game looks for them, well formed, and reproducible.
#include <gtest/gtest.h>

#include "Common/Sandbox.h"

#include <sndfile.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Reads the built game folder with small independent readers that turn each asset into plain data:
// bytes, lines, pixels, samples or glyph cells. The tests then assert on that data, and where one
// file refers to another they follow the reference, as from a font description to its atlas. The
// last two tests run the generator programs through the shell, first comparing their output with
// the folder's copies and then feeding them bad arguments. The readers do not assert; a file that
// fails to load gives empty data, so a test has to check a size before it indexes.
const std::string kGame = GAME_DIR;
// Built from kGame, so it must stay below it: objects at namespace scope in one file are
// initialised in order of declaration. It ends in a slash and kGame does not, which matters when
// joining paths.
const std::string kData = kGame + "/data/";

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps every byte as stored, which the byte-for-byte comparisons rely on. A file
    // that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    // A directory also counts as existing, since only the success of stat is looked at.
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Splits at line feeds and drops one carriage return from each line, so both line-ending styles
// give the same result. Blank lines are kept, but a final newline adds no extra entry:
// "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Four bytes per pixel in the order red, green, blue, alpha, rows from the top down with no
// padding.
struct Png
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // There is no bounds check, so the caller must keep x and y inside the picture. In a picture
    // 10 wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

Png LoadPng(const std::string& path)
{
    Png p;
    int n = 0;
    // The final 4 makes stb expand any source format to RGBA, while n only receives the channel
    // count of the file. On failure the pointer is null and rgba stays empty.
    uint8_t* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (data)
    {
        // The pixels are copied because the stb buffer is freed on the next line.
        p.rgba.assign(data, data + size_t(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

struct Sound
{
    // Zeroed because libsndfile expects format to be 0 when a file is opened for reading.
    SF_INFO info{};
    std::vector<float> samples; // interleaved
};

Sound LoadSound(const std::string& path)
{
    Sound s;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &s.info);
    if (!f)
        return s;
    // Sized first from the frame count in the header, then cut down to the frames that were really
    // decoded, so a short read leaves no padding zeros at the end. A frame holds one sample per
    // channel.
    s.samples.resize(size_t(s.info.frames) * s.info.channels);
    s.samples.resize(size_t(sf_readf_float(f, s.samples.data(), s.info.frames)) * s.info.channels);
    sf_close(f);
    return s;
}

// Assigned CP1252 bytes from 32 to 255, DEL excluded.
std::set<int> Cp1252Printable()
{
    std::set<int> out;
    // Beside DEL, five bytes have no character in CP1252, so the set holds 224 - 6 = 218 values.
    for (int b = 32; b <= 255; ++b)
        if (b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            out.insert(b);
    return out;
}

struct Glyph
{
    // ParseFont fills these by position, so their order must match the order of the numbers in a
    // Char line. The first four are the cell in the atlas; pre and post are spacing on either side
    // of it and may be negative.
    int x, y, w, h, pre, post;
};

// Problems are gathered in errors instead of stopping the parse, so one run can report each bad
// line.
struct Font
{
    std::string bitmap;
    std::map<int, Glyph> glyphs;
    std::vector<std::string> errors;
};

Font ParseFont(const std::string& path)
{
    Font font;
    const std::vector<std::string> lines = Lines(ReadAll(path));
    // Without the exact header nothing else is read, and the caller gets one error and no glyphs.
    if (lines.empty() || lines[0] != "[HGEFONT]")
    {
        font.errors.push_back("no [HGEFONT] first line");
        return font;
    }
    // Matches a line such as Char="A",10,20,12,24,0,1 with exactly one byte between the quotes.
    const std::regex quoted("Char=\"(.)\",(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)");
    // The same six numbers after a byte written as exactly two upper-case hex digits, as in
    // Char=C9,10,20,12,24,0,1.
    const std::regex hex("Char=([0-9A-F]{2}),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)");
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        std::smatch m;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; 7 is the length of the prefix.
        if (line.rfind("Bitmap=", 0) == 0)
        {
            font.bitmap = line.substr(7);
            continue;
        }
        int byte;
        if (std::regex_match(line, m, quoted))
        {
            // The cast keeps bytes above 0x7F positive where char is signed, so the range check
            // sees 0xC9 as 201 and not as -55.
            byte = uint8_t(m[1].str()[0]);
            // Each byte has one accepted spelling: printable ASCII is quoted, except the quote and
            // the backslash, which are written in hex like the rest. A wrong spelling is recorded,
            // yet the glyph is still stored.
            if (byte < 0x20 || byte > 0x7E || byte == '"' || byte == '\\')
                font.errors.push_back("should be hex: " + line);
        }
        else if (std::regex_match(line, m, hex))
        {
            byte = std::stoi(m[1].str(), nullptr, 16);
            if (byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\')
                font.errors.push_back("should be quoted: " + line);
        }
        else
        {
            // Blank lines end up here too, so the format allows none between entries.
            font.errors.push_back("malformed: " + line);
            continue;
        }
        Glyph g{std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])};
        // emplace keeps the first glyph for a byte and returns false for a repeat.
        if (!font.glyphs.emplace(byte, g).second)
            font.errors.push_back("duplicate: " + line);
    }
    return font;
}

struct FontCase
{
    // The stem shared by the .fnt file and its .png atlas; it also names the test instance.
    const char* name;
    int pixels;
};

// googletest finds this by argument-dependent lookup and prints a failing parameter as "main 24
// px" instead of raw bytes.
void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.name << " " << c.pixels << " px";
}

class GeneratedFont : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(GeneratedFont, DescribesEveryCp1252CharacterInsideItsAtlas)
{
    const FontCase fc = GetParam();
    const Font font = ParseFont(kData + "Font/" + fc.name + ".fnt");
    for (const std::string& e : font.errors)
        ADD_FAILURE() << e;
    // Fatal on a mismatch, because the atlas is loaded below under this name.
    ASSERT_EQ(font.bitmap, std::string(fc.name) + ".png");

    std::set<int> bytes;
    for (const auto& kv : font.glyphs)
        bytes.insert(kv.first);
    // Comparing whole sets catches missing bytes as well as extra ones.
    EXPECT_EQ(bytes, Cp1252Printable());

    const Png atlas = LoadPng(kData + "Font/" + font.bitmap);
    ASSERT_GT(atlas.w, 0);
    // The cell of 'A' sets the height that the loop below demands of every other cell.
    const int height = font.glyphs.at('A').h;
    EXPECT_GE(height, fc.pixels);
    // A 24 px font may have cells 24 to 36 texels high, and an 18 px font 18 to 27.
    EXPECT_LE(height, fc.pixels * 3 / 2);

    // Each texel belongs to at most one cell, and ink appears only inside cells:
    // a glyph cut off or placed outside its rectangle shows up here.
    std::vector<int> owner(size_t(atlas.w) * atlas.h, -1);
    // A set, so a cell is counted once however many texels it shares with others.
    std::set<int> overlapping;
    for (const auto& kv : font.glyphs)
    {
        const Glyph& g = kv.second;
        EXPECT_EQ(g.h, height) << "byte " << kv.first;
        // Must be fatal: the loops below write to owner at these coordinates and would run past
        // its end for a cell outside the atlas.
        ASSERT_TRUE(g.x >= 0 && g.y >= 0 && g.w > 0 && g.x + g.w <= atlas.w && g.y + g.h <= atlas.h)
            << "byte " << kv.first;
        for (int y = g.y; y < g.y + g.h; ++y)
            for (int x = g.x; x < g.x + g.w; ++x)
            {
                int& o = owner[size_t(y) * atlas.w + x];
                if (o != -1)
                    overlapping.insert(kv.first);
                // Where cells overlap, the one with the higher byte value takes the texel, since
                // the map is walked in key order.
                o = kv.first;
            }
    }
    EXPECT_TRUE(overlapping.empty()) << overlapping.size() << " cells overlap another";
    std::map<int, int> ink;
    int stray = 0, coloured = 0;
    for (int y = 0; y < atlas.h; ++y)
        for (int x = 0; x < atlas.w; ++x)
        {
            const uint8_t* p = atlas.At(x, y);
            // Counted before transparent texels are skipped, so even invisible texels have to be
            // white.
            coloured += !(p[0] == 255 && p[1] == 255 && p[2] == 255);
            if (p[3] == 0)
                continue;
            const int o = owner[size_t(y) * atlas.w + x];
            if (o == -1)
                ++stray;
            else
                ink[o] += p[3];
        }
    EXPECT_EQ(stray, 0) << "inked texels outside every cell";
    EXPECT_EQ(coloured, 0) << "texels that are not white";
    // The space and the no-break space must have cells but no ink. These checks use count and come
    // before the loop below, where ink[b] creates an entry of 0 for any byte it does not find.
    EXPECT_EQ(ink.count(' '), 0u);
    EXPECT_EQ(ink.count(0xA0), 0u);
    for (int b : {int('A'), int('g'), int('"'), int('\\'), 0x80 /* euro */, 0x8A /* S caron */, 0xC9, 0xFF})
        EXPECT_GT(ink[b], 0) << "byte " << b;

    // How far the pen moves for one character: pre 1, width 10 and post -1 give 10.
    auto advance = [&](int b)
    {
        const Glyph& g = font.glyphs.at(b);
        return g.pre + g.w + g.post;
    };
    EXPECT_GT(advance(' '), 0);
    EXPECT_LT(advance('i'), advance('W'));
    EXPECT_EQ(advance('0'), advance('9')) << "figures share one width";
    // For the 24 px font this means more than 12 and less than 36.
    EXPECT_GT(advance('M'), fc.pixels / 2);
    EXPECT_LT(advance('M'), fc.pixels * 3 / 2);
}

// The lambda supplies the last part of each test name, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, GeneratedFont,
                         ::testing::Values(FontCase{"main", 24}, FontCase{"ingame", 18}),
                         [](const ::testing::TestParamInfo<FontCase>& i)
                         { return std::string(i.param.name); });

TEST(GameFolder, ShipsAppIniBesideTheProgramAndDataBelow)
{
    // The settings file belongs beside the program, so a copy in the data folder is an error.
    EXPECT_FALSE(Exists(kData + "app.ini"));
    const std::string ini = ReadAll(kGame + "/app.ini");
    EXPECT_EQ(ini, ReadAll(std::string(SOURCE_DIR) + "/data/app.ini"));
    // Each entry must equal a whole line, so "Windowed=1" is not satisfied by "Windowed=10". The
    // order of lines and the section they stand in are not checked.
    for (const char* line : {"[SYSTEM]", "Windowed=1", "SysCursor=0", "SoundVolume=1.0", "MusicVolume=0.8",
                             "Language=0", "[LANGUAGES]", "0=data\\text\\English.txt"})
    {
        const std::vector<std::string> lines = Lines(ini);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    for (const char* rel : {"text/English.txt", "Resource/main.res"})
        EXPECT_EQ(ReadAll(kData + rel), ReadAll(std::string(SOURCE_DIR) + "/data/" + rel)) << rel;
}

TEST(GameFolder, StringTableIsWellFormed)
{
    const std::vector<std::string> lines = Lines(ReadAll(kData + "text/English.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "[HGESTRINGTABLE]");
    // A key has 1 to 63 letters, digits or underscores, with no blanks around the equals sign.
    // Inside the value a backslash must be followed by n, t, a quote or a backslash: "a\tb" passes
    // and "a\db" does not.
    const std::regex entry("([A-Za-z0-9_]{1,63})=\"((?:[^\"\\\\]|\\\\[nt\"\\\\])*)\"");
    std::set<std::string> keys;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == ';')
            continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        // insert returns false when the key is already in the set.
        EXPECT_TRUE(keys.insert(m[1]).second) << "duplicate key " << m[1];
    }
    EXPECT_TRUE(keys.count("GAME_TITLE"));
}

// Every file the resource script names exists, every texture it names is
// declared, and every rectangle lies inside its texture.
TEST(GameFolder, ResourceScriptNamesOnlyExistingAssets)
{
    const std::string script = ReadAll(kData + "Resource/main.res");
    // Captures a type, a name and everything up to the first closing brace, so blocks cannot be
    // nested.
    const std::regex block("(\\w+)\\s+(\\w+)\\s*\\{([^}]*)\\}");
    // The middle group is lazy, which leaves trailing blanks to the last part: " rect = 0,0,32,32
    // " gives "rect" and "0,0,32,32".
    const std::regex pair("\\s*(\\w+)\\s*=\\s*([^;]*?)\\s*$");
    // Filled as the blocks are met, so a texture has to be declared above the sprites that use it.
    std::map<std::string, Png> textures;
    int blocks = 0;
    std::string text;
    // Comment lines are removed before matching because a brace or semicolon inside one would
    // upset the block pattern and the split into items.
    for (const std::string& line : Lines(script))
        if (line.empty() || line[0] != ';')
            text += line + "\n";
    for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it, ++blocks)
    {
        const std::string type = (*it)[1], name = (*it)[2];
        std::map<std::string, std::string> keys;
        std::istringstream body((*it)[3].str());
        std::string item;
        // The piece after the last semicolon is only white space; it does not match the pattern
        // and is dropped.
        while (std::getline(body, item, ';'))
        {
            std::smatch m;
            if (std::regex_match(item, m, pair))
                keys[m[1]] = m[2];
        }
        if (keys.count("filename"))
        {
            std::string path = keys["filename"];
            // The script writes paths with backslashes, and they are relative to the game folder,
            // not to its data folder.
            std::replace(path.begin(), path.end(), '\\', '/');
            ASSERT_TRUE(Exists(kGame + "/" + path)) << type << " " << name << ": " << path;
            if (type == "Texture")
                textures[name] = LoadPng(kGame + "/" + path);
        }
        if (type == "Sprite" || type == "Animation")
        {
            ASSERT_TRUE(textures.count(keys["texture"])) << name << " uses an undeclared texture";
            const Png& tex = textures[keys["texture"]];
            int x, y, w, h;
            // Fatal unless all four numbers are read, since the ones left over would be
            // uninitialised.
            ASSERT_EQ(std::sscanf(keys["rect"].c_str(), "%d,%d,%d,%d", &x, &y, &w, &h), 4) << name;
            // Animation frames lie side by side in one row, so four frames of width 32 starting at
            // x = 0 need a texture at least 128 wide. Without the key there is one frame.
            const int frames = keys.count("frames") ? std::atoi(keys["frames"].c_str()) : 1;
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w * frames <= tex.w && y + h <= tex.h) << name;
        }
    }
    // Guards against a script that matches no blocks at all, for which the loop above would check
    // nothing.
    EXPECT_GE(blocks, 8);
    EXPECT_TRUE(textures.count("cursor"));
}

TEST(GeneratedTextures, HaveTheirSizesAndAlpha)
{
    const Png bg = LoadPng(kData + "Texture/background.png");
    ASSERT_EQ(bg.w, 1024);
    ASSERT_EQ(bg.h, 768);
    // A sample of every seventh row and fifth column, 110 * 205 = 22550 texels, stands for the
    // whole picture.
    for (int y = 0; y < bg.h; y += 7)
        for (int x = 0; x < bg.w; x += 5)
            ASSERT_EQ(bg.At(x, y)[3], 255) << x << "," << y;
    // Compares only the three colour bytes of the top left and bottom left texels.
    EXPECT_NE(std::memcmp(bg.At(0, 0), bg.At(0, 767), 3), 0) << "a gradient, not a flat fill";

    const Png sprite = LoadPng(kData + "Texture/sprite.png");
    ASSERT_EQ(sprite.w, 64);
    ASSERT_EQ(sprite.h, 64);
    EXPECT_EQ(sprite.At(0, 0)[3], 0);
    EXPECT_EQ(sprite.At(63, 63)[3], 0);
    EXPECT_GT(sprite.At(32, 32)[3], 200);

    const Png dot = LoadPng(kData + "Texture/particle.png");
    ASSERT_EQ(dot.w, 32);
    ASSERT_EQ(dot.h, 32);
    EXPECT_EQ(dot.At(0, 0)[3], 0);
    EXPECT_GT(dot.At(16, 16)[3], 200);
    // (16, 24) lies halfway from the centre to the lower edge, so alpha must have fallen there
    // without reaching 0.
    EXPECT_GT(dot.At(16, 16)[3], dot.At(16, 24)[3]);
    EXPECT_GT(dot.At(16, 24)[3], 0) << "soft, not a hard disc";
    // Pairs each texel with the one opposite through the centre, (0, 0) with (31, 31).
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(dot.At(x, y)[3], dot.At(31 - x, 31 - y)[3]) << "symmetric about the centre";

    const Png cursor = LoadPng(kData + "Texture/cursor.png");
    ASSERT_EQ(cursor.h, 32);
    ASSERT_EQ(cursor.w % 32, 0);
    // The cursor is a strip of frames 32 wide, and each frame is held to the same hot spot: x = 1
    // in the first, x = 33 in the second.
    for (int f = 0; f < cursor.w / 32; ++f)
    {
        EXPECT_GT(cursor.At(f * 32 + 1, 1)[3], 100) << "the tip is at the hot spot (1, 1)";
        EXPECT_EQ(cursor.At(f * 32 + 31, 31)[3], 0);
    }
}

TEST(GeneratedSounds, BlipIsAShort880HzTone)
{
    const Sound s = LoadSound(kData + "Sound/blip.wav");
    ASSERT_EQ(s.info.channels, 1);
    ASSERT_EQ(s.info.samplerate, 44100);
    EXPECT_EQ(s.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    // With one channel the sample count is the frame count: 0.2 s is 8820 samples, give or take
    // 441.
    EXPECT_NEAR(double(s.samples.size()) / 44100, 0.2, 0.01);
    int crossings = 0;
    float peak = 0;
    for (size_t i = 1; i < s.samples.size(); ++i)
    {
        // Adds 1 whenever two neighbouring samples differ in sign.
        crossings += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
        peak = std::max(peak, std::fabs(s.samples[i]));
    }
    // A tone crosses zero twice per cycle, so 880 Hz over 0.2 s gives about 352 crossings, and 352
    // / 0.4 = 880.
    EXPECT_NEAR(crossings / (2 * 0.2), 880, 20);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.99f) << "no clipping";
    EXPECT_LT(std::fabs(s.samples.back()), 0.01f) << "ends without a click";
}

TEST(GeneratedSounds, MusicIsAVorbisLoopWhoseEndMeetsItsStart)
{
    const Sound s = LoadSound(kData + "Music/loop.ogg");
    ASSERT_EQ(s.info.channels, 2);
    EXPECT_EQ(s.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
    EXPECT_EQ(s.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
    // Halved because each frame holds a left and a right sample.
    const double seconds = double(s.samples.size()) / 2 / s.info.samplerate;
    EXPECT_GE(seconds, 2.0);
    EXPECT_LE(seconds, 10.0);
    // Fatal, because the loop below indexes 200 samples in from both ends.
    ASSERT_GT(s.samples.size(), 2000u);
    // Both ends quiet, so the jump from the last frame to the first is inaudible.
    for (size_t i = 0; i < 200; ++i)
    {
        EXPECT_LT(std::fabs(s.samples[i]), 0.05f) << "start, sample " << i;
        EXPECT_LT(std::fabs(s.samples[s.samples.size() - 1 - i]), 0.05f) << "end, sample " << i;
    }
    double energy = 0;
    for (float v : s.samples)
        energy += double(v) * v;
    // The root mean square level, which a few loud samples in a silent track would hardly raise.
    EXPECT_GT(std::sqrt(energy / s.samples.size()), 0.05) << "not silent";
}

TEST(GeneratedParticles, SparklePresetHasTheFixedLayout)
{
    const std::string raw = ReadAll(kData + "ParticleSystem/sparkle.psi");
    // 32 words of four bytes each; the lambdas below index the file by word.
    ASSERT_EQ(raw.size(), 128u);
    // Puts the word together from its lowest byte upwards, so the result does not depend on the
    // byte order of the machine. The uint8_t cast stops bytes above 0x7F from being sign-extended.
    auto word = [&](int i)
    {
        uint32_t u = 0;
        for (int b = 0; b < 4; ++b)
            u |= uint32_t(uint8_t(raw[i * 4 + b])) << (8 * b);
        return u;
    };
    auto real = [&](int i)
    {
        const uint32_t u = word(i);
        float f;
        // Copies the bit pattern into a float, which avoids the aliasing trouble of a pointer
        // cast.
        std::memcpy(&f, &u, 4);
        return f;
    };
    const int emission = int32_t(word(1));
    EXPECT_GT(emission, 0);
    EXPECT_LE(emission, 1000);
    EXPECT_TRUE(word(7) == 0 || word(7) == 1);
    EXPECT_TRUE(real(2) == -1.0f || real(2) > 0.0f) << "lifetime";
    // Each listed word is the lower bound of a range whose upper bound is the next word.
    for (int minField : {3, 8, 10, 12, 14})
        EXPECT_LE(real(minField), real(minField + 1)) << "field " << minField;
    EXPECT_GT(real(3), 0.0f);
    EXPECT_GT(real(16), 0.0f) << "start size";
    for (int i = 22; i <= 31; ++i)
        EXPECT_TRUE(real(i) >= 0.0f && real(i) <= 1.0f) << "colour field " << i;
}

// The generators make byte-identical files from the same inputs, so the
// committed reference images stay valid.
TEST(Generators, AreDeterministic)
{
    const testkit::CTempDir folder("gamedata");
    const std::string tmp = folder.Path();
    // An empty path would turn the output names below into files at the root of the file system.
    ASSERT_FALSE(tmp.empty());
    const std::string bin = kGame + "/../tools/bin/";
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const struct
    {
        std::string command;
        std::vector<std::pair<std::string, std::string>> files; // made, shipped
    } runs[] = {
        {bin + "font-atlas " + font + " 24 " + tmp + "/main.fnt 7",
         {{"main.fnt", "Font/main.fnt"}, {"main.png", "Font/main.png"}}},
        {bin + "make-textures " + tmp,
         {{"background.png", "Texture/background.png"},
          {"sprite.png", "Texture/sprite.png"},
          {"particle.png", "Texture/particle.png"},
          {"cursor.png", "Texture/cursor.png"}}},
        {bin + "make-sounds " + tmp + "/blip.wav " + tmp + "/loop.ogg",
         {{"blip.wav", "Sound/blip.wav"}, {"loop.ogg", "Music/loop.ogg"}}},
        {bin + "make-particle sparkle " + tmp + "/sparkle.psi",
         {{"sparkle.psi", "ParticleSystem/sparkle.psi"}}},
    };
    for (const auto& run : runs)
    {
        // Fatal, since there is nothing to compare unless the generator exits with 0.
        ASSERT_EQ(std::system(run.command.c_str()), 0) << run.command;
        for (const auto& f : run.files)
        {
            const std::string made = ReadAll(tmp + "/" + f.first);
            // Keeps two unreadable files from passing as equal.
            EXPECT_FALSE(made.empty()) << f.first;
            // Compared inside EXPECT_TRUE so that a mismatch does not print binary content.
            EXPECT_TRUE(made == ReadAll(kData + f.second)) << f.first << " differs from the build's copy";
        }
    }
}

TEST(Generators, RejectBadArgumentsWithAnError)
{
    const std::string bin = kGame + "/../tools/bin/";
    const testkit::CTempDir folder("gamedata");
    const std::string tmp = folder.Path();
    // The cases are a missing font, a size of 0, an unknown preset, a missing output folder and no
    // arguments at all.
    for (const std::string& cmd :
         {bin + "font-atlas /nonexistent.ttf 24 " + tmp + "/x.fnt",
          bin + "font-atlas /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 0 " + tmp + "/x.fnt",
          bin + "make-particle no-such-preset " + tmp + "/x.psi", bin + "make-textures /nonexistent/folder",
          bin + "make-sounds"})
    {
        // The error text is thrown away; only the exit status is judged.
        const int rc = std::system((cmd + " 2>/dev/null").c_str());
        EXPECT_NE(rc, 0) << cmd;
    }
}

} // namespace

// The ini file through the engine interface: Windows profile semantics.
#include <climits>

#include "EngineTestSupport.h"
#include "Platform/Engine/IniFile.h"

using namespace enginetest;
using platform::engine::CIniFile;

namespace
{
class IniTest : public EngineFixture
{
  protected:
    std::string UseIni(const std::string& content)
    {
        const std::string path = NewFolder() + "app.ini";
        WriteFile(path, content);
        hge->System_SetState(HGE_INIFILE, path.c_str());
        return path;
    }
};

struct SReadCase
{
    const char* file;
    const char* section;
    const char* key;
    const char* expected; // with the default "<def>"
};

TEST_F(IniTest, ReadsFollowProfileRules)
{
    const SReadCase cases[] = {
        {"[SYSTEM]\nWindowed=1\n", "SYSTEM", "Windowed", "1"},
        {"[system]\nwindowed=1\n", "SYSTEM", "WINDOWED", "1"},               // names without regard to case
        {"  [ SYSTEM ]  \n  Windowed  =  1  \n", "SYSTEM", "Windowed", "1"}, // trimmed
        {"[S]\nName=\"a b \"\n", "S", "Name", "a b "},                       // one pair of quotes removed
        {"[S]\nName='x'\n", "S", "Name", "x"},
        {"[S]\nName=\"x\n", "S", "Name", "\"x"}, // unmatched quote stays
        {"[S]\nName=a;b\n", "S", "Name", "a;b"}, // ';' only starts comment lines
        {"[S]\n;Name=1\n", "S", "Name", "<def>"},
        {"[S]\nk=1\nk=2\n[s]\nk=3\n", "S", "k", "1"}, // the first match wins
        {"[A]\nk=1\n[B]\nother=2\n", "B", "k", "<def>"},
        {"k=1\n[S]\n", "S", "k", "<def>"}, // keys before any section belong to none
        {"[S]\r\nk=v\r\n", "S", "k", "v"},
        {"[S]\rk=v\r", "S", "k", "v"},
        {"[S]\nk=\n", "S", "k", ""}, // an empty value exists
        {"[S]\nk=v", "S", "k", "v"}, // no line end at the end
        {"[S]\njunk line\nk=v\n", "S", "k", "v"},
        {"[LANGUAGES]\n0=data\\Text\\English.txt\n", "LANGUAGES", "0", "data\\Text\\English.txt"},
    };
    for (const SReadCase& c : cases)
    {
        UseIni(c.file);
        EXPECT_STREQ(c.expected, hge->Ini_GetString(c.section, c.key, "<def>")) << c.file;
    }
}

TEST_F(IniTest, NumbersParseInTheCLocaleWithDefaultsForBadValues)
{
    UseIni("[N]\na=12\nb= -7 \nc=12abc\nd=abc\ne=\nf=99999999999\ng=0.8\nh=+2.5e1\ni=1,5\nj=x\n");
    EXPECT_EQ(12, hge->Ini_GetInt("N", "a", 5));
    EXPECT_EQ(-7, hge->Ini_GetInt("N", "b", 5));
    EXPECT_EQ(12, hge->Ini_GetInt("N", "c", 5)); // the leading number
    EXPECT_EQ(5, hge->Ini_GetInt("N", "d", 5));
    EXPECT_EQ(5, hge->Ini_GetInt("N", "e", 5));
    EXPECT_EQ(INT_MAX, hge->Ini_GetInt("N", "f", 5));
    EXPECT_EQ(5, hge->Ini_GetInt("N", "missing", 5));
    EXPECT_EQ(0.8f, hge->Ini_GetFloat("N", "g", 1.0f));
    EXPECT_EQ(25.0f, hge->Ini_GetFloat("N", "h", 1.0f));
    EXPECT_EQ(1.0f, hge->Ini_GetFloat("N", "i", 3.0f));
    EXPECT_EQ(0.5f, hge->Ini_GetFloat("N", "j", 0.5f));
    EXPECT_EQ(0.2f, hge->Ini_GetFloat("MISSING", "g", 0.2f));
}

TEST_F(IniTest, WithoutAFileReadsGiveDefaultsAndWritesCreateNothing)
{
    EXPECT_EQ(3, hge->Ini_GetInt("SYSTEM", "Windowed", 3));
    EXPECT_STREQ("", hge->Ini_GetString("SYSTEM", "Windowed", nullptr));
    hge->Ini_SetInt("SYSTEM", "Windowed", 1); // no path set: nothing happens
    const std::string missing = NewFolder() + "none.ini";
    hge->System_SetState(HGE_INIFILE, missing.c_str());
    EXPECT_EQ(4, hge->Ini_GetInt("SYSTEM", "Windowed", 4));
}

struct SWriteCase
{
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(IniTest, WritesRewriteTheFileKeepingOtherLinesAndLineEnds)
{
    const SWriteCase cases[] = {
        // an existing key, found without regard to case; the file's CR LF kept
        {"; comment\r\n[SYSTEM]\r\nWindowed = 0\r\nSysCursor=1\r\n\r\n[LANGUAGES]\r\n0=English.txt", "system",
         "WINDOWED", "1",
         "; comment\r\n[SYSTEM]\r\nWindowed=1\r\nSysCursor=1\r\n\r\n[LANGUAGES]\r\n0=English.txt"},
        // a new key goes after the section's last line, before the blank separator
        {"[SYSTEM]\r\nA=1\r\n\r\n[OTHER]\r\nB=2\r\n", "SYSTEM", "Windowed", "0",
         "[SYSTEM]\r\nA=1\r\nWindowed=0\r\n\r\n[OTHER]\r\nB=2\r\n"},
        // a new section at the end; a last line without a line end gets one
        {"[A]\nx=1", "SYSTEM", "Windowed", "1", "[A]\nx=1\n[SYSTEM]\nWindowed=1\n"},
        {"", "S", "k", "v", "[S]\nk=v\n"},
        // a line break in the value cannot make a second key
        {"[S]\n", "S", "k", "a\nInjected=1", "[S]\nk=a Injected=1\n"},
        // names that could not be read back are refused: the file stays as it was
        {"[S]\n", "S", "k=x", "v", "[S]\n"},
        {"[S]\n", "S]", "k", "v", "[S]\n"},
        // a null value removes the key
        {"[S]\nk=1\nj=2\n", "S", "k", nullptr, "[S]\nj=2\n"},
    };
    for (const SWriteCase& c : cases)
    {
        const std::string path = UseIni(c.before);
        hge->Ini_SetString(c.section, c.key, c.value);
        EXPECT_EQ(c.after, ReadFile(path)) << c.before;
    }
}

TEST_F(IniTest, ValuesRoundTripAndTheFileIsCreatedOnFirstWrite)
{
    const std::string path = NewFolder() + "new.ini";
    hge->System_SetState(HGE_INIFILE, path.c_str());
    hge->Ini_SetInt("SYSTEM", "Windowed", 1);
    hge->Ini_SetFloat("SYSTEM", "MusicVolume", 0.8f);
    hge->Ini_SetFloat("SYSTEM", "SoundVolume", 0.1f + 0.2f);
    hge->Ini_SetString("SYSTEM", "Name", "  padded  ");
    EXPECT_EQ("[SYSTEM]\nWindowed=1\nMusicVolume=0.8\nSoundVolume=0.3\nName=  padded  \n", ReadFile(path));
    EXPECT_EQ(1, hge->Ini_GetInt("SYSTEM", "Windowed", 0));
    EXPECT_EQ(0.8f, hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0));
    EXPECT_EQ(0.1f + 0.2f, hge->Ini_GetFloat("SYSTEM", "SoundVolume", 0));
    EXPECT_STREQ("padded", hge->Ini_GetString("SYSTEM", "Name", ""));
    // A change made by someone else is read again.
    WriteFile(path, "[SYSTEM]\nWindowed=0\nMore=1\n");
    EXPECT_EQ(0, hge->Ini_GetInt("SYSTEM", "Windowed", 7));
}

TEST_F(IniTest, FloatTextIsShortestAndLocaleFree)
{
    EXPECT_EQ("0.5", CIniFile::FormatFloat(0.5f));
    EXPECT_EQ("1", CIniFile::FormatFloat(1.0f));
    EXPECT_EQ("-0.25", CIniFile::FormatFloat(-0.25f));
    float v = 0;
    EXPECT_TRUE(CIniFile::ParseFloat(CIniFile::FormatFloat(0.7f), v));
    EXPECT_EQ(0.7f, v);
}
} // namespace

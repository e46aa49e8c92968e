/*
 * Pixels start as a PixelFunction, pass through ToBytes into the stb writers or go straight into
 * WriteDds, and come back from the engine through PixelAt and Pixels. CResourceTest sets up
 * folder, engine and log in that order and takes them down log first, folder last.
 */
#pragma once
// Shared pieces of the resource tests: a private folder (with HOME and the XDG
// folders pointed into it), the engine held for the test, the HTML log
// captured into that folder, and writers of small image files.
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Common/Sandbox.h"
#include "Framework/Core/GameLog.h"
#include "Platform/Engine/HGE.h"

namespace restest
{
// ARGB colour of pixel (x, y).
typedef std::function<DWORD(int x, int y)> PixelFunction;

// Rows run top to bottom in R, G, B order, with A last only for 4 channels: 0xFF112233 becomes 11
// 22 33 FF, or 11 22 33 with 3 channels, where alpha is lost.
inline std::vector<unsigned char> ToBytes(int w, int h, int channels, const PixelFunction& pixel)
{
    std::vector<unsigned char> bytes(size_t(w) * h * channels);
    size_t i = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const DWORD c = pixel(x, y);
            bytes[i++] = static_cast<unsigned char>(GETR(c));
            bytes[i++] = static_cast<unsigned char>(GETG(c));
            bytes[i++] = static_cast<unsigned char>(GETB(c));
            if (channels == 4)
                bytes[i++] = static_cast<unsigned char>(GETA(c));
        }
    return bytes;
}

inline PixelFunction Solid(DWORD colour)
{
    return [colour](int, int) { return colour; };
}

// ASSERT_TRUE needs a void function and returns only from this writer, so after a failure the
// calling test runs on, already marked as failed.
inline void WritePng(const std::string& path, int w, int h, const PixelFunction& pixel)
{
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, ToBytes(w, h, 4, pixel).data(), w * 4)) << path;
}

inline void WriteJpg(const std::string& path, int w, int h, const PixelFunction& pixel)
{
    // Even at quality 100 JPEG is lossy, so exact colour checks suit flat images better than
    // detailed ones.
    ASSERT_TRUE(stbi_write_jpg(path.c_str(), w, h, 3, ToBytes(w, h, 3, pixel).data(), 100)) << path;
}

inline void WriteTga(const std::string& path, int w, int h, const PixelFunction& pixel)
{
    ASSERT_TRUE(stbi_write_tga(path.c_str(), w, h, 4, ToBytes(w, h, 4, pixel).data())) << path;
}

inline void WriteBmp(const std::string& path, int w, int h, const PixelFunction& pixel)
{
    ASSERT_TRUE(stbi_write_bmp(path.c_str(), w, h, 3, ToBytes(w, h, 3, pixel).data())) << path;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Truncation lets a test replace an earlier file at the same path with shorter content and
    // leave no old bytes behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// An uncompressed 32-bit A8R8G8B8 DDS.
inline void WriteDds(const std::string& path, int w, int h, const PixelFunction& pixel)
{
    // Four magic bytes plus the 124-byte header. Zero filling covers every field not set below.
    std::string file(128, '\0');
    auto put = [&file](size_t at, uint32_t v)
    {
        // Stores the low byte first whatever the host's byte order: 124 becomes 7C 00 00 00.
        for (int i = 0; i < 4; ++i)
            file[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    file.replace(0, 4, "DDS ");
    put(4, 124);                      // header size
    put(8, 0x1 | 0x2 | 0x4 | 0x1000); // caps, height, width, pixel format
    put(12, uint32_t(h));
    put(16, uint32_t(w));
    put(20, uint32_t(w) * 4); // pitch
    put(76, 32);              // pixel format size
    put(80, 0x40 | 0x1);      // RGB with alpha
    put(88, 32);
    // Masks for red, green, blue and alpha. They match the pixel loop below, which writes
    // 0xFF112233 as 33 22 11 FF.
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1000); // texture
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const DWORD c = pixel(x, y);
            for (int i = 0; i < 4; ++i)
                file += char((c >> (8 * i)) & 0xFF);
        }
    WriteBytes(path, file);
}

inline std::string ReadText(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so LogHas is then false for any
    // non-empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log file has CR LF line ends.
inline std::string CrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        // Pass text with bare line feeds only: an existing CR LF would turn into CR CR LF and
        // match nothing.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

class CResourceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come first, since the log path is built from this folder.
        m_sandbox.reset(new testkit::CSandbox("fwres", testkit::CSandbox::SUBFOLDERS));
        m_dir = m_sandbox->Path();
        ASSERT_FALSE(m_dir.empty());

        m_hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(m_hge, nullptr);
        m_logFile = m_dir + "/Log.html";
        CGameLog::GetInstance().SetFileName(m_logFile);
        CGameLog::GetInstance().WriteHeader();
    }

    void TearDown() override
    {
        // The log object outlives the fixture, so it has to leave this path before the folder
        // goes.
        CGameLog::GetInstance().SetFileName("");
        // TearDown also runs after a failed assertion in SetUp, when the engine may not have been
        // created.
        if (m_hge)
            m_hge->Release();
        m_sandbox.reset();
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    std::string Log() const { return ReadText(m_logFile); }
    bool LogHas(const std::string& text) const { return Log().find(CrLf(text)) != std::string::npos; }

    DWORD PixelAt(HTEXTURE tex, int x, int y)
    {
        const int w = m_hge->Texture_GetWidth(tex);
        const DWORD* pixels = m_hge->Texture_Lock(tex, true);
        // A failed lock gives a marker colour, so the caller's comparison fails with a
        // recognisable value.
        if (!pixels)
            return 0xDEADBEEF;
        // Rows are taken as tightly packed: with width 4, pixel (1, 2) is at index 9.
        const DWORD value = pixels[size_t(y) * w + x];
        m_hge->Texture_Unlock(tex);
        return value;
    }

    std::vector<DWORD> Pixels(HTEXTURE tex)
    {
        const int w = m_hge->Texture_GetWidth(tex);
        const int h = m_hge->Texture_GetHeight(tex);
        std::vector<DWORD> out;
        const DWORD* pixels = m_hge->Texture_Lock(tex, true);
        if (pixels)
        {
            // Copies before unlocking, because the pointer is valid only while the texture is
            // locked. After a failed lock the result stays empty, so callers should also check
            // something that needs pixels.
            out.assign(pixels, pixels + size_t(w) * h);
            m_hge->Texture_Unlock(tex);
        }
        return out;
    }

    HGE* m_hge = nullptr;
    std::unique_ptr<testkit::CSandbox> m_sandbox;
    std::string m_dir;
    std::string m_logFile;
};
} // namespace restest

#include "Common/Image.h"

#include <cmath>
#include <cstdio>
#include <vector>
#include <stb/stb_image_write.h>

namespace tools
{

CImage::CImage(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(size_t(width) * height, fill)
{
}

bool CImage::SavePng(const std::string& path) const
{
    // A picture in shades of grey (the font pages) is written as grey and alpha:
    // the same texels once read, half the data for the game to unpack at start.
    bool grey = true;
    for (const Rgba& p : m_pixels)
        if (p.r != p.g || p.g != p.b)
        {
            grey = false;
            break;
        }
    if (grey)
    {
        std::vector<uint8_t> ya;
        ya.reserve(m_pixels.size() * 2);
        for (const Rgba& p : m_pixels)
        {
            ya.push_back(p.r);
            ya.push_back(p.a);
        }
        if (!stbi_write_png(path.c_str(), m_width, m_height, 2, ya.data(), m_width * 2))
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    }
    if (!stbi_write_png(path.c_str(), m_width, m_height, 4, m_pixels.data(), m_width * 4))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(data, 1, size, f) == size;
    // Buffered data may reach the disk only at fclose, so a failure there also counts as a failed
    // write.
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

uint8_t ToByte(double v)
{
    // Written as a negation so that NaN also gives 0. In range, 0.5 becomes 127.5 and rounds to
    // 128.
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    return uint8_t(std::lround(v * 255.0));
}

} // namespace tools

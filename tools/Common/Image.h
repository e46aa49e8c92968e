#pragma once
// An RGBA image in memory, written as PNG. Shared by the asset generators.
#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

struct Rgba
{
    uint8_t r, g, b, a;
};

class CImage
{
  public:
    CImage(int width, int height, Rgba fill = {0, 0, 0, 0});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgba& At(int x, int y) { return m_pixels[size_t(y) * m_width + x]; }
    const Rgba& At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }

    // Writes an RGBA PNG; false (and a message on stderr) on failure.
    bool SavePng(const std::string& path) const;

  private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

// Shared helpers of the generators.
bool WriteFile(const std::string& path, const void* data, size_t size);
uint8_t ToByte(double v); // 0..1 -> 0..255, rounded and clamped

} // namespace tools

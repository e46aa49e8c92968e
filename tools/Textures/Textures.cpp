// Draws the demo game's textures procedurally:
//   make-textures <out folder>
// writes background.png (1024x768), sprite.png (64x64 with alpha),
// particle.png (32x32 soft dot), cursor.png (eight 32x32 frames of an arrow) and
// button.png (a 160x48 push button in three rows: up, over, down).
#include "Common/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

const double kPi = 3.14159265358979323846;

// In pixels, with y growing downwards as in the image.
struct Point
{
    double x, y;
};

// Colour at a point; alpha 0 outside the shape.
struct Sample
{
    double r, g, b, a;
};
using Shader = std::function<Sample(double x, double y)>;

// 4x4 supersampling with premultiplied averaging, for clean anti-aliased edges.
void Shade(tools::CImage& img, int x0, int y0, int w, int h, const Shader& fn)
{
    const int n = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel. The shader gets
                    // coordinates relative to the tile, without x0 and y0, so one shape can be
                    // drawn into several frames.
                    Sample s = fn(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
                    // Weighting by alpha keeps the black of outside samples from darkening the
                    // edges.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            tools::Rgba& d = img.At(x0 + x, y0 + y);
            // Also prevents a division by zero below.
            if (a <= 0.0)
            {
                d = {0, 0, 0, 0};
                continue;
            }
            // With 4 of 16 samples opaque at red 0.85, r is 3.4 and a is 4: the red stays 0.85 and
            // the alpha becomes 0.25.
            d = {tools::ToByte(r / a), tools::ToByte(g / a), tools::ToByte(b / a),
                 tools::ToByte(a / (n * n))};
        }
}

// Casts a ray to the right and flips the answer at each edge it crosses, so an odd number of
// crossings means inside. The points may run in either direction.
bool Inside(const std::vector<Point>& poly, double x, double y)
{
    bool in = false;
    // j trails i and starts at the last point, which closes the outline. With no points the loop
    // doesn't run.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // An edge counts if exactly one end lies below y, so a corner shared by two edges isn't
        // counted twice. Horizontal edges fail this test, so the division never meets a zero
        // height.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Gives the distance to the nearest edge without a sign, the same inside and outside; the shaders
// call Inside first to tell the two apart. Neighbouring points must differ, or the projection
// divides by zero.
double EdgeDistance(const std::vector<Point>& poly, double x, double y)
{
    double best = 1e9;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    {
        const Point& a = poly[j];
        const Point& b = poly[i];
        double dx = b.x - a.x, dy = b.y - a.y;
        double t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
        // Keeps the nearest point on the segment; without the clamp, the distance would be to the
        // endless line through it.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
        best = std::min(best, std::sqrt(ex * ex + ey * ey));
    }
    return best;
}

tools::CImage Background()
{
    const int w = 1024, h = 768;
    tools::CImage img(w, h);
    for (int y = 0; y < h; ++y)
    {
        // Dividing by h - 1 makes the bottom row exactly 1, so the gradient runs from (18, 24, 64)
        // to (88, 44, 90).
        const double t = y / double(h - 1);
        for (int x = 0; x < w; ++x)
        {
            // A dusk gradient with a faint diamond lattice and rings about the centre.
            double r = 18 + 70 * t, g = 24 + 20 * t, b = 64 + 26 * t;
            // Diagonal bands 64 steps wide, combined by parity. x - y goes down to -767, and
            // adding 4096 keeps the shifted value positive; as 64 whole bands, it leaves the
            // parity unchanged.
            const bool diamond = ((((x + y) >> 6) + ((x - y + 4096) >> 6)) & 1) != 0;
            const double lattice = diamond ? 7.0 : 0.0;
            const double dx = x - w / 2.0, dy = y - h / 2.0;
            // The eighth power narrows the cosine to thin rings and makes both of its signs count,
            // so they lie about 75 pixels apart.
            const double ring = 6.0 * std::pow(std::cos(std::sqrt(dx * dx + dy * dy) / 24.0), 8.0);
            r += lattice + ring;
            g += lattice + ring;
            b += lattice + 1.5 * ring;
            img.At(x, y) = {tools::ToByte(r / 255), tools::ToByte(g / 255), tools::ToByte(b / 255), 255};
        }
    }
    return img;
}

tools::CImage Sprite()
{
    tools::CImage img(64, 64);
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i)
    {
        // Starts at -90 degrees, which is up in image coordinates, and steps by 36. Outer and
        // inner radii alternate, with the first tip at (32, 2).
        const double a = -kPi / 2 + i * kPi / 5;
        const double rad = (i % 2 == 0) ? 30.0 : 13.0;
        star.push_back({32 + rad * std::cos(a), 32 + rad * std::sin(a)});
    }
    Shade(img, 0, 0, 64, 64,
          [&](double x, double y) -> Sample
          {
              if (!Inside(star, x, y))
                  return {0, 0, 0, 0};
              // A red jewel near the top point shows which way the sprite is turned.
              const double jx = x - 32, jy = y - 14;
              // Tested before the outline and the gold fill, so the jewel covers both. Its radius
              // is 4 pixels.
              if (jx * jx + jy * jy < 16)
                  return {0.85, 0.1, 0.15, 1};
              if (EdgeDistance(star, x, y) < 1.5)
                  return {0.35, 0.18, 0.02, 1};
              // Runs from 0 at the centre to 1 at the tips, turning the gold more orange outwards.
              const double d = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 30.0;
              return {1.0, 0.92 - 0.35 * d, 0.35 - 0.3 * d, 0.9};
          });
    return img;
}

tools::CImage Particle()
{
    tools::CImage img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // The centre lies between pixels 15 and 16, so the half-pixel offset keeps the dot
            // symmetric.
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            const double f = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / 16.0);
            // Squaring softens the falloff: halfway out, f is 0.5 and the alpha 0.25. The colour
            // stays white even at zero alpha, so filtering doesn't bring in a dark rim.
            img.At(x, y) = {255, 255, 255, tools::ToByte(f * f)};
        }
    return img;
}

// Eight frames of an arrow whose fill pulses; the hot spot is (1, 1) in each.
tools::CImage Cursor()
{
    const int frames = 8;
    tools::CImage img(32 * frames, 32);
    const std::vector<Point> arrow = {{1, 1}, {1, 24}, {7, 19}, {11, 28}, {15, 26}, {11, 18}, {19, 18}};
    for (int f = 0; f < frames; ++f)
    {
        // Goes from 1 in frame 0 to 0 in frame 4 and back. A ninth frame would equal the first, so
        // the strip repeats without a jump.
        const double pulse = 0.5 + 0.5 * std::cos(f * 2 * kPi / frames);
        Shade(img, f * 32, 0, 32, 32,
              [&](double x, double y) -> Sample
              {
                  if (!Inside(arrow, x, y))
                      return {0, 0, 0, 0};
                  if (EdgeDistance(arrow, x, y) < 1.25)
                      return {0.05, 0.04, 0.02, 1};
                  // The fill varies from pale (1, 1, 0.95) at full pulse to gold (1, 0.85, 0.45)
                  // at none.
                  return {1.0, 0.85 + 0.15 * pulse, 0.45 + 0.5 * pulse, 1};
              });
    }
    return img;
}

// A rounded push button, three looks stacked: up, over (lighter), down (darker, pressed in).
tools::CImage Button()
{
    const int w = 160, h = 48;
    tools::CImage img(w, h * 3);
    const double radius = 12;
    // Indexed by state, in the order of the rows: up, over, down.
    const double tints[3] = {0.75, 1.0, 0.5};
    for (int state = 0; state < 3; ++state)
        Shade(img, 0, state * h, w, h,
              [&](double x, double y) -> Sample
              {
                  // Distance outside the rounded rectangle inset by the radius.
                  const double cx = std::min(std::max(x, radius + 1), w - radius - 1);
                  // Clamping finds the nearest point of the inner rectangle, so d is zero inside
                  // it and corners come out round. At (2, 24) that point is (13, 24) and d is 11,
                  // which falls in the outline.
                  const double cy = std::min(std::max(y, radius + 1), h - radius - 1);
                  const double d = std::hypot(x - cx, y - cy);
                  if (d > radius)
                      return {0, 0, 0, 0};
                  if (d > radius - 2)
                      return {0.1, 0.06, 0.02, 1};
                  const double t = tints[state];
                  // The down look brightens towards the bottom while the others darken, and this
                  // reversed light makes it seem pressed in.
                  const double shade = state == 2 ? 0.8 + 0.2 * y / h : 1.0 - 0.25 * y / h;
                  return {0.85 * t * shade, 0.55 * t * shade, 0.25 * t * shade, 1};
              });
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make-textures <out folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = Background().SavePng(dir + "/background.png");
    // SavePng stands before ok, so a failed image doesn't stop the later ones from being written.
    ok = Sprite().SavePng(dir + "/sprite.png") && ok;
    ok = Particle().SavePng(dir + "/particle.png") && ok;
    ok = Cursor().SavePng(dir + "/cursor.png") && ok;
    ok = Button().SavePng(dir + "/button.png") && ok;
    return ok ? 0 : 1;
}

// Draws the demo level's pictures:
//   make-level-art <font.ttf> <out folder>
// a painted 1024x768 room for the scene, the hidden objects (DejaVu
// pictograms rendered large, shaded and outlined, and a few drawn shapes),
// the panel's widgets and the inventory's pieces. Every object picture is
// transparent around its shape and opaque at its centre, the hot spot.
#include "Common/Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

using tools::CImage;
using tools::Rgba;
using tools::ToByte;

const double kPi = 3.14159265358979323846;

// Channels are fractions where 1.0 is full brightness. Nothing here limits them, so shading may
// push a value past 1 before it is turned into a byte.
struct Col
{
    double r, g, b;
};

// Blends channel by channel, with t = 0 giving a and t = 1 giving b. t is not clamped, so a value
// outside 0..1 extrapolates past the two colours.
Col Mix(Col a, Col b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Col Scale(Col c, double k)
{
    return {c.r * k, c.g * k, c.b * k};
}

// Deterministic value noise.
double Hash(int x, int y, int seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates are fine and the same x, y
    // and seed give the same value on every run and machine.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits become a fraction from 0 to 1, both ends included.
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells meet without a visible crease.
// For example, 0.25 becomes 0.15625 and 0.5 stays 0.5.
double Smooth(double t)
{
    return t * t * (3 - 2 * t);
}

// Blends the hashes of the four lattice corners around the point; on a whole coordinate it returns
// that corner's hash unchanged. floor, not a plain cast, keeps the cells continuous below zero,
// where a cast would round towards zero and make fx negative.
double Noise(double x, double y, int seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = Smooth(x - xi), fy = Smooth(y - yi);
    const double a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    const double c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Sums four octaves, each at twice the frequency and half the weight of the one before. The
// weights 0.5 + 0.25 + 0.125 + 0.0625 add up to 0.9375, so the result stays in 0..0.9375 and
// centres a little below 0.5. Octave o uses seed + o, which keeps the lattices from lining up.
double Fbm(double x, double y, int seed)
{
    double sum = 0, amp = 0.5, f = 1;
    for (int o = 0; o < 4; ++o)
    {
        sum += amp * Noise(x * f, y * f, seed + o);
        amp *= 0.5;
        f *= 2;
    }
    return sum;
}

// Paints colour c with coverage a over the existing pixel, using alpha that is not premultiplied.
// Pixels outside the picture are ignored, so callers may draw past the edges.
void Put(CImage& img, int x, int y, Col c, double a = 1.0)
{
    if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height())
        return;
    Rgba& d = img.At(x, y);
    const double da = d.a / 255.0;
    const double oa = a + da * (1 - a);
    if (oa <= 0)
        return;
    // Dividing by oa recovers the plain colour from the weighted sum. On an empty pixel da is 0
    // and oa equals a, so a half-covered edge stores c itself at alpha 0.5 and not a darkened c.
    auto ch = [&](double s, uint8_t dv) { return (s * a + dv / 255.0 * da * (1 - a)) / oa; };
    d = {ToByte(ch(c.r, d.r)), ToByte(ch(c.g, d.g)), ToByte(ch(c.b, d.b)), ToByte(oa)};
}

// A filled, anti-aliased shape given by a signed distance (negative inside).
void FillSdf(CImage& img, const std::function<double(double, double)>& sdf,
             const std::function<Col(double, double)>& colour)
{
    // Every shape scans the whole picture, and later shapes are blended over earlier ones, so the
    // order of FillSdf calls is the layer order.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            const double d = sdf(x + 0.5, y + 0.5);
            // The distance at the pixel's centre becomes coverage over a ramp one pixel wide: -0.5
            // or less is full, 0 is half, 0.5 or more is nothing. This holds for distances that
            // grow by one per pixel; a stretched distance gives a wider or narrower soft edge.
            const double a = std::clamp(0.5 - d, 0.0, 1.0);
            if (a > 0)
                Put(img, x, y, colour(x + 0.5, y + 0.5), a);
        }
}

// hw and hh are half sizes measured to the outer edge, and r rounds the corners inwards without
// enlarging the box. With hw = 70, hh = 20, r = 14, a point 70 to the right of the centre has qx =
// 14 and qy = -6, so the result is 14 + 0 - 14 = 0, exactly on the edge.
double SdBox(double x, double y, double cx, double cy, double hw, double hh, double r = 0)
{
    const double qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

double SdCircle(double x, double y, double cx, double cy, double r)
{
    return std::hypot(x - cx, y - cy) - r;
}

// ---- Object pictures: a coverage mask, shaded, outlined, centred on an opaque texel.

struct Mask
{
    // Coverage values from 0 to 1, stored row by row, with v holding w * h entries. A default mask
    // has w == 0, which GlyphMask uses to report failure.
    int w = 0, h = 0;
    std::vector<double> v;
    // Reads outside the mask count as empty, which lets the filters and CentreOnOpaque sample past
    // the borders without checks of their own.
    double At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0;
        return v[size_t(y) * w + x];
    }
};

// A box blur split into a horizontal pass into tmp and a vertical pass over tmp, so each texel
// costs two runs of 2r + 1 reads, not a full square. The divisor stays 2r + 1 at the borders too,
// so coverage fades there as if surrounded by empty space.
Mask Blur(const Mask& m, int r)
{
    Mask out = m, tmp = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
        {
            double s = 0;
            for (int k = -r; k <= r; ++k)
                s += m.At(x + k, y);
            tmp.v[size_t(y) * m.w + x] = s / (2 * r + 1);
        }
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
        {
            double s = 0;
            for (int k = -r; k <= r; ++k)
                s += tmp.At(x, y + k);
            out.v[size_t(y) * m.w + x] = s / (2 * r + 1);
        }
    return out;
}

// Takes the largest coverage within a disc of radius r, which widens the shape by r pixels and
// keeps its soft edge. The result has the input's size, so the shape needs at least r empty texels
// around it or the growth is cut off.
Mask Dilate(const Mask& m, int r)
{
    Mask out = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
        {
            double best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= r * r)
                        best = std::max(best, m.At(x + dx, y + dy));
            out.v[size_t(y) * m.w + x] = best;
        }
    return out;
}

// The shape's picture: body shaded from the top left, a dark outline.
CImage Render(const Mask& body, Col base, Col outline)
{
    // The rim reaches 3 pixels beyond the body and the blur 4, both within the 8 texels of padding
    // that CentreOnOpaque adds.
    const Mask rim = Dilate(body, 3);
    const Mask soft = Blur(body, 4);
    CImage img(body.w, body.h);
    for (int y = 0; y < body.h; ++y)
        for (int x = 0; x < body.w; ++x)
        {
            const double o = rim.At(x, y);
            if (o <= 0)
                continue;
            // The outline goes down first over the whole widened shape, and the body is painted on
            // top. The body's soft edge therefore blends into the outline colour and not into
            // transparency.
            Put(img, x, y, outline, o);
            const double b = body.At(x, y);
            if (b <= 0)
                continue;
            // Light from the upper left over the blurred mask's relief.
            const double gx = soft.At(x + 1, y) - soft.At(x - 1, y);
            // y grows downwards, so gx and gy are positive where coverage rises to the right or
            // downwards, that is, on left and top edges. Those get lighter, and the opposite edges
            // darker.
            const double gy = soft.At(x, y + 1) - soft.At(x, y - 1);
            // Flat areas get 0.90 at the top of the picture, falling to about 0.78 at the bottom.
            // On a straight left edge the 9-wide blur rises by 1/9 per texel, so gx is 2/9 and
            // adds about 0.36; a right edge loses as much.
            const double light =
                std::clamp(0.78 + 1.6 * (gx + gy) + 0.12 * (1 - double(y) / body.h), 0.35, 1.35);
            Col c = Scale(base, light);
            // Strong light also moves the colour towards white, by up to half: at the upper limit
            // of 1.35, (1.35 - 1.15) * 2.5 = 0.5.
            if (light > 1.15)
                c = Mix(c, {1, 1, 1}, (light - 1.15) * 2.5);
            c.r = std::min(c.r, 1.0);
            c.g = std::min(c.g, 1.0);
            c.b = std::min(c.b, 1.0);
            Put(img, x, y, c, b);
        }
    return img;
}

// Pads the mask so that an opaque texel nearest the shape's middle sits at
// the picture's centre (w / 2, h / 2).
Mask CentreOnOpaque(const Mask& m)
{
    // Bounds of the texels that are more than half covered. The mask must have at least one, or
    // these starting values would give meaningless sizes below; main stops on an empty glyph mask
    // before calling this.
    int minX = m.w, minY = m.h, maxX = -1, maxY = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y) > 0.5)
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    const double mx = (minX + maxX) / 2.0, my = (minY + maxY) / 2.0;
    // The middle of the bounds is the starting choice and stays if no solid block is found.
    // Otherwise the solid block closest to it wins, and the first one scanned wins a tie.
    int bx = int(mx), by = int(my);
    double best = 1e18;
    for (int y = 2; y < m.h - 2; ++y)
        for (int x = 2; x < m.w - 2; ++x)
        {
            // A solid 5x5 block, so rounding never lands on the edge.
            bool solid = true;
            for (int dy = -2; dy <= 2 && solid; ++dy)
                for (int dx = -2; dx <= 2 && solid; ++dx)
                    solid = m.At(x + dx, y + dy) > 0.98;
            if (!solid)
                continue;
            const double d = (x - mx) * (x - mx) + (y - my) * (y - my);
            if (d < best)
            {
                best = d;
                bx = x;
                by = y;
            }
        }
    const int pad = 8;
    // Each half size is the longer reach from the chosen texel to the bounds, so that texel ends
    // up in the centre even when the shape is lopsided. With minX = 10, maxX = 50 and bx = 20,
    // halfW is 30 + 8 = 38, the width is 76, and texel 20 lands on column 38.
    const int halfW = std::max(bx - minX, maxX - bx) + pad;
    const int halfH = std::max(by - minY, maxY - by) + pad;
    Mask out;
    out.w = 2 * halfW;
    out.h = 2 * halfH;
    out.v.assign(size_t(out.w) * out.h, 0.0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.v[size_t(y) * out.w + x] = m.At(x - halfW + bx, y - halfH + by);
    return out;
}

// Renders one character into a mask with 12 empty texels on each side. A load error or a bitmap
// without rows, such as a blank character, returns a mask with w == 0, which the caller must
// check.
Mask GlyphMask(FT_Face face, unsigned codePoint, int px)
{
    Mask m;
    FT_Set_Pixel_Sizes(face, 0, px);
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0 || face->glyph->bitmap.rows == 0)
    {
        std::fprintf(stderr, "make-level-art: no glyph U+%04X\n", codePoint);
        return m;
    }
    // The bitmap belongs to the face and is replaced by the next load, so its coverage is copied
    // into the mask. Rows are stepped by pitch, the byte length of a row, which may be larger than
    // width.
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int pad = 12;
    m.w = int(bm.width) + 2 * pad;
    m.h = int(bm.rows) + 2 * pad;
    m.v.assign(size_t(m.w) * m.h, 0.0);
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x)
            m.v[size_t(y + pad) * m.w + x + pad] = bm.buffer[y * bm.pitch + x] / 255.0;
    return m;
}

// Uses the same coverage ramp as FillSdf but keeps it as a mask, so drawn shapes go through the
// same centring and shading as the glyphs.
Mask SdfMask(int w, int h, const std::function<double(double, double)>& sdf)
{
    Mask m;
    m.w = w;
    m.h = h;
    m.v.assign(size_t(w) * h, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.v[size_t(y) * w + x] = std::clamp(0.5 - sdf(x + 0.5, y + 0.5), 0.0, 1.0);
    return m;
}

double Union(double a, double b)
{
    return std::min(a, b);
}

// Negative only inside a and outside b. In the middle of the key's ring a is -24 and b is -11, so
// the result is max(-24, 11) = 11, which is outside: the hole.
double Subtract(double a, double b)
{
    return std::max(a, -b);
}

// Drawn objects, as signed distances in a picture of the given size.
double KeySdf(double x, double y)
{
    double ring = Subtract(SdCircle(x, y, 34, 40, 24), SdCircle(x, y, 34, 40, 11));
    // The shaft starts at x = 54, inside the ring's band, which runs from 45 to 58 on this side.
    // The two join without the shaft entering the hole.
    double shaft = SdBox(x, y, 92, 40, 38, 7, 2);
    double bit1 = SdBox(x, y, 112, 54, 5, 10, 1);
    double bit2 = SdBox(x, y, 96, 52, 4, 8, 1);
    return Union(Union(ring, shaft), Union(bit1, bit2));
}

double ChestSdf(double x, double y)
{
    double body = SdBox(x, y, 80, 78, 70, 40, 6);
    double lid = SdBox(x, y, 80, 34, 70, 20, 14);
    return Union(body, lid);
}

double CandleSdf(double x, double y)
{
    double wax = SdBox(x, y, 30, 96, 14, 52, 3);
    // Dividing x by 0.6 squeezes a circle of radius 14 into an ellipse 8.4 wide and 14 high on
    // each side of its centre. It reaches down to y = 42 and overlaps the wick, which in turn
    // overlaps the wax, so the candle is one connected shape.
    double flame = std::hypot((x - 30) / 0.6, y - 28) - 14;
    double wick = SdBox(x, y, 30, 42, 1.5, 4);
    double plate = SdBox(x, y, 30, 150, 28, 6, 3);
    return Union(Union(wax, flame), Union(wick, plate));
}

double CoinSdf(double x, double y)
{
    return SdCircle(x, y, 40, 40, 32);
}

double BookSdf(double x, double y)
{
    return Union(SdBox(x, y, 60, 44, 52, 34, 4), SdBox(x, y, 60, 80, 50, 5, 2));
}

// Reports a failed write and returns false without stopping, so main can go on to the remaining
// pictures.
bool Save(const CImage& img, const std::string& path)
{
    if (!img.SavePng(path))
    {
        std::fprintf(stderr, "make-level-art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// ---- The scene: a room at dusk with a window, shelves, a rug and wood grain.

CImage DrawRoom()
{
    const int W = 1024, H = 768;
    CImage img(W, H, {0, 0, 0, 255});
    const Col wallTop{0.36, 0.25, 0.20}, wallBottom{0.55, 0.40, 0.28};
    const Col floorNear{0.42, 0.26, 0.14}, floorFar{0.28, 0.17, 0.10};
    const int floorY = 470;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            Col c;
            if (y < floorY)
            {
                c = Mix(wallTop, wallBottom, double(y) / floorY);
                // Wallpaper: soft vertical stripes and painted blotches.
                const double stripe = 0.5 + 0.5 * std::sin(x * 2 * kPi / 48.0);
                // The stripes repeat every 48 pixels. Together with the noise they keep the
                // brightness factor between 0.85 and about 1.04.
                c = Scale(c, 0.92 + 0.06 * stripe + 0.14 * (Fbm(x / 90.0, y / 90.0, 3) - 0.5));
            }
            else
            {
                const double t = double(y - floorY) / (H - floorY);
                c = Mix(floorFar, floorNear, t);
                // Planks with grain.
                const int plank = (y - floorY) / 26;
                // Dividing x by 140 but y by 6 stretches the noise into long horizontal streaks.
                // The shift of 7.3 per plank moves each one to another part of the noise, so the
                // grain does not line up between planks.
                const double grain = Fbm(x / 140.0 + plank * 7.3, (y - floorY) / 6.0, 11);
                // The hash depends on the plank number alone, so a whole plank shares one small
                // change of tone. The first row of each 26-pixel plank is then darkened as the
                // gap.
                c = Scale(c, 0.8 + 0.35 * grain + 0.06 * Hash(plank, 0, 5));
                if ((y - floorY) % 26 == 0)
                    c = Scale(c, 0.55);
            }
            // Vignette.
            const double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
            // The darkening is capped: in a corner 0.6 + 0.8 = 1.4 is limited to 1, leaving 65%
            // brightness, while the middle of the left edge keeps 79%.
            c = Scale(c, 1.0 - 0.35 * std::min(1.0, dx * dx * 0.6 + dy * dy * 0.8));
            img.At(x, y) = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
        }
    // Skirting board.
    FillSdf(
        img, [](double x, double y) { return SdBox(x, y, 512, 478, 520, 9); },
        [](double, double y) {
            return Mix(Col{0.25, 0.14, 0.08}, Col{0.15, 0.08, 0.05}, (y - 469) / 18);
        });
    // A window with an evening sky, a moon and a frame.
    FillSdf(
        img, [](double x, double y) { return SdBox(x, y, 760, 190, 150, 120, 6); },
        [](double, double) {
            return Col{0.20, 0.11, 0.06};
        });
    FillSdf(
        img, [](double x, double y) { return SdBox(x, y, 760, 190, 136, 106, 2); },
        [](double x, double y)
        {
            // The pane spans y = 84 to 296, so the blend runs over exactly its 212 rows.
            Col sky = Mix(Col{0.12, 0.15, 0.38}, Col{0.92, 0.55, 0.32}, (y - 84) / 212);
            return Scale(sky, 0.93 + 0.12 * Fbm(x / 60.0, y / 25.0, 21));
        });
    FillSdf(
        img, [](double x, double y) { return SdCircle(x, y, 820, 140, 22); },
        [](double, double) {
            return Col{0.98, 0.95, 0.80};
        });
    FillSdf(
        img,
        [](double x, double y)
        { return Union(SdBox(x, y, 760, 190, 4, 106), SdBox(x, y, 760, 190, 136, 4)); },
        [](double, double) {
            return Col{0.20, 0.11, 0.06};
        });
    // A shelf with a shadow below it.
    FillSdf(
        img, [](double x, double y) { return SdBox(x, y, 250, 214, 170, 26, 14); },
        [](double, double) {
            return Col{0.10, 0.06, 0.05};
        });
    // Painted after the shadow, which spans y = 188 to 240, so the board at 191 to 209 covers its
    // upper part and the rest shows below.
    FillSdf(
        img, [](double x, double y) { return SdBox(x, y, 250, 200, 170, 9, 2); },
        [](double x, double y)
        {
            return Scale(Mix(Col{0.55, 0.34, 0.18}, Col{0.35, 0.20, 0.10}, (y - 191) / 18),
                         0.85 + 0.3 * Fbm(x / 40.0, y / 4.0, 31));
        });
    // A framed painting: hills under a sky.
    FillSdf(
        img, [](double x, double y) { return SdBox(x, y, 250, 330, 110, 70, 4); },
        [](double, double) {
            return Col{0.62, 0.48, 0.18};
        });
    FillSdf(
        img, [](double x, double y) { return SdBox(x, y, 250, 330, 96, 56); },
        [](double x, double y)
        {
            // Two sine waves of different length make an uneven skyline. y grows downwards, so a
            // larger y than hill is ground and a smaller one is sky.
            const double hill = 340 + 18 * std::sin(x / 30.0) + 10 * std::sin(x / 13.0 + 1);
            if (y > hill)
                return Scale(Col{0.25, 0.45, 0.22}, 0.85 + 0.3 * Fbm(x / 20.0, y / 20.0, 41));
            return Mix(Col{0.55, 0.70, 0.90}, Col{0.95, 0.85, 0.70}, (y - 274) / 70);
        });
    // A rug on the floor: an ellipse with a border and a pattern.
    FillSdf(
        img, [](double x, double y) { return std::hypot((x - 512) / 330.0, (y - 620) / 95.0) * 95 - 95; },
        [](double x, double y)
        {
            // r is 0 at the rug's centre and 1 at its edge in every direction. The border starts
            // at 0.86; inside it, r * 10 modulo 2 draws a thin ring at r = 0, 0.2, 0.4, 0.6 and
            // 0.8, each 0.035 wide.
            const double r = std::hypot((x - 512) / 330.0, (y - 620) / 95.0);
            Col c = r > 0.86 ? Col{0.72, 0.56, 0.22} : Col{0.55, 0.12, 0.12};
            if (r < 0.86 && std::fmod(r * 10, 2.0) < 0.35)
                c = Col{0.80, 0.62, 0.30};
            return Scale(c, 0.85 + 0.25 * Fbm(x / 8.0, y / 8.0, 51));
        });
    // A warm glow from the window over everything.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            // The glow falls off with the square of g: at the centre red gains 0.10 and green
            // 0.06, and at 260 pixels, half the reach, a quarter of that. Blue and alpha are left
            // alone, which makes the tint warm.
            const double g = std::max(0.0, 1.0 - std::hypot(x - 760.0, y - 300.0) / 520.0);
            Rgba& d = img.At(x, y);
            d.r = ToByte(std::min(1.0, d.r / 255.0 + 0.10 * g * g));
            d.g = ToByte(std::min(1.0, d.g / 255.0 + 0.06 * g * g));
        }
    return img;
}

// ---- Panel and inventory widgets.

CImage Plate(int w, int h, Col top, Col bottom, Col border, double radius, int seed)
{
    CImage img(w, h);
    FillSdf(
        img,
        [&](double x, double y) { return SdBox(x, y, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, radius); },
        [&](double x, double y)
        {
            // Negating the distance gives the depth inside the plate, so the outer 4 pixels take
            // the border colour, rounded corners included.
            const double edge = -SdBox(x, y, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, radius);
            if (edge < 4)
                return border;
            return Scale(Mix(top, bottom, y / h), 0.88 + 0.24 * Fbm(x / 30.0, y / 10.0, seed));
        });
    return img;
}

CImage Disc(int size, Col c, Col border, int teeth)
{
    CImage img(size, size);
    const double cx = size / 2.0, r = size / 2.0 - 2;
    FillSdf(
        img,
        [&](double x, double y)
        {
            // With teeth == 0 this is a plain disc of radius r. Otherwise the body shrinks to 0.82
            // r, leaving the outer part for the teeth.
            double d = SdCircle(x, y, cx, cx, r * (teeth ? 0.82 : 1.0));
            if (teeth)
            {
                const double a = std::atan2(y - cx, x - cx);
                // The cosine peaks once per tooth as the angle goes round. It is above 0.3 for
                // about 40% of each period, so the teeth are somewhat narrower than the gaps.
                const double tooth = std::cos(a * teeth) > 0.3 ? r : r * 0.82;
                d = std::min(d, SdCircle(x, y, cx, cx, tooth));
            }
            return Subtract(d, SdCircle(x, y, cx, cx, r * 0.22));
        },
        [&](double x, double y)
        {
            const double rr = std::hypot(x - cx, y - cx);
            return rr > r * 0.78 ? border : Scale(c, 0.8 + 0.4 * (1 - (x + y) / (2.0 * size)));
        });
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make-level-art <font.ttf> <out folder>\n");
        return 2;
    }
    const std::string out = std::string(argv[2]) + "/";
    FT_Library library;
    FT_Face face;
    // The face is opened only if the library started, because || stops at the first failure.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0)
    {
        std::fprintf(stderr, "make-level-art: cannot open %s\n", argv[1]);
        return 1;
    }
    bool ok = Save(DrawRoom(), out + "room.png");

    struct Pictogram
    {
        const char* name;
        unsigned codePoint;
        int px;
        Col colour;
    };
    const Pictogram pictograms[] = {
        {"knight", 0x265E, 110, {0.90, 0.88, 0.80}},   {"queen", 0x265B, 110, {0.85, 0.80, 0.95}},
        {"rook", 0x265C, 100, {0.95, 0.85, 0.70}},     {"umbrella", 0x2602, 120, {0.85, 0.25, 0.30}},
        {"anchor", 0x2693, 110, {0.55, 0.62, 0.70}},   {"cup", 0x2615, 100, {0.95, 0.92, 0.85}},
        {"scissors", 0x2702, 100, {0.75, 0.78, 0.82}}, {"airplane", 0x2708, 110, {0.40, 0.60, 0.85}},
        {"gear", 0x2699, 100, {0.70, 0.60, 0.35}},     {"envelope", 0x2709, 100, {0.95, 0.90, 0.75}},
        {"feather", 0x2712, 110, {0.30, 0.45, 0.75}},  {"snowflake", 0x2744, 100, {0.75, 0.90, 1.00}},
        {"shamrock", 0x2618, 100, {0.30, 0.70, 0.30}}, {"phone", 0x260E, 100, {0.20, 0.20, 0.22}},
        {"star", 0x2605, 100, {1.00, 0.85, 0.25}},     {"music", 0x266B, 100, {0.60, 0.30, 0.65}},
    };
    const Col ink{0.08, 0.05, 0.04};
    for (const Pictogram& p : pictograms)
    {
        Mask m = GlyphMask(face, p.codePoint, p.px);
        // A missing picture here ends the run at once, unlike a failed save, which is only
        // remembered in ok.
        if (m.w == 0)
            return 1;
        // Save stands before && ok on purpose: with ok first, one failed write would skip all
        // later ones.
        ok = Save(Render(CentreOnOpaque(m), p.colour, ink), out + p.name + ".png") && ok;
    }
    // The shape function works in the coordinates of a w by h canvas, so the size must be large
    // enough to contain the whole shape.
    struct Drawn
    {
        const char* name;
        int w, h;
        double (*sdf)(double, double);
        Col colour;
    };
    const Drawn drawn[] = {
        {"key", 130, 80, &KeySdf, {0.92, 0.75, 0.30}},
        {"chest", 160, 124, &ChestSdf, {0.55, 0.33, 0.16}},
        {"candle", 60, 160, &CandleSdf, {0.96, 0.93, 0.82}},
        {"coin", 80, 80, &CoinSdf, {1.00, 0.80, 0.20}},
        {"book", 120, 90, &BookSdf, {0.45, 0.15, 0.20}},
    };
    for (const Drawn& d : drawn)
    {
        CImage img = Render(CentreOnOpaque(SdfMask(d.w, d.h, d.sdf)), d.colour, ink);
        // These details are placed in the finished picture, whose coordinates differ from
        // ChestSdf's. Centring makes it 156 x 120 and moves the shape up by 5, so changing the
        // chest's outline or the padding means adjusting the heights below. The lock and keyhole
        // come last to lie over the bands and seam.
        if (std::string(d.name) == "chest")
        {
            // The lid's seam, two iron bands and the lock.
            const double cx = img.Width() / 2.0;
            FillSdf(
                img, [&](double x, double y) { return SdBox(x, y, cx, 52, 68, 2.5); },
                [](double, double) {
                    return Col{0.12, 0.07, 0.04};
                });
            for (double bx : {cx - 44, cx + 44})
                FillSdf(
                    img, [&](double x, double y) { return SdBox(x, y, bx, 60, 6, 54, 1); },
                    [](double, double y) {
                        return Mix(Col{0.55, 0.55, 0.58}, Col{0.30, 0.30, 0.33}, y / 120);
                    });
            FillSdf(
                img, [&](double x, double y) { return SdBox(x, y, cx, 60, 12, 14, 3); },
                [](double, double) {
                    return Col{0.95, 0.78, 0.30};
                });
            FillSdf(
                img,
                [&](double x, double y)
                { return Union(SdCircle(x, y, cx, 57, 3.5), SdBox(x, y, cx, 64, 1.5, 6)); },
                [](double, double) {
                    return Col{0.10, 0.06, 0.03};
                });
        }
        ok = Save(img, out + d.name + ".png") && ok;
    }

    // Panel: backgrounds, ornaments, buttons, the hourglass and the note book.
    ok = Save(Plate(1024, 96, {0.36, 0.22, 0.12}, {0.18, 0.10, 0.06}, {0.70, 0.55, 0.25}, 18, 61),
              out + "panel.png") &&
         ok;
    ok = Save(Plate(1024, 96, {0.25, 0.30, 0.40}, {0.10, 0.12, 0.20}, {0.70, 0.70, 0.80}, 18, 62),
              out + "panel_comics.png") &&
         ok;
    ok = Save(Plate(600, 120, {0.90, 0.86, 0.72}, {0.75, 0.68, 0.50}, {0.35, 0.25, 0.15}, 24, 63),
              out + "monolog.png") &&
         ok;
    ok = Save(Plate(190, 100, {0.50, 0.34, 0.16}, {0.30, 0.18, 0.08}, {0.80, 0.65, 0.30}, 40, 64),
              out + "ornament.png") &&
         ok;
    ok = Save(Disc(80, {0.70, 0.58, 0.30}, {0.35, 0.25, 0.10}, 10), out + "mechanism.png") && ok;
    ok = Save(Disc(60, {0.60, 0.50, 0.28}, {0.30, 0.20, 0.08}, 8), out + "wheel.png") && ok;
    ok = Save(Plate(100, 40, {0.55, 0.20, 0.15}, {0.35, 0.10, 0.08}, {0.90, 0.75, 0.35}, 12, 65),
              out + "button_menu.png") &&
         ok;
    ok = Save(Plate(120, 44, {0.25, 0.50, 0.30}, {0.12, 0.30, 0.15}, {0.90, 0.80, 0.40}, 14, 66),
              out + "button_hint.png") &&
         ok;
    ok = Save(Plate(120, 44, {0.30, 0.35, 0.60}, {0.15, 0.18, 0.35}, {0.90, 0.80, 0.40}, 14, 67),
              out + "button_skip.png") &&
         ok;
    {
        // The pause button: a plate with the two bars of the pause sign.
        CImage pause = Plate(64, 44, {0.55, 0.42, 0.20}, {0.32, 0.22, 0.10}, {0.90, 0.80, 0.40}, 12, 71);
        FillSdf(
            pause,
            [](double x, double y)
            { return Union(SdBox(x, y, 25, 22, 5, 12, 1.5), SdBox(x, y, 39, 22, 5, 12, 1.5)); },
            [](double, double y) {
                return Mix(Col{0.98, 0.94, 0.80}, Col{0.85, 0.75, 0.55}, y / 44);
            });
        ok = Save(pause, out + "button_pause.png") && ok;
    }
    ok = Save(Plate(70, 60, {0.85, 0.80, 0.60}, {0.65, 0.55, 0.35}, {0.30, 0.20, 0.10}, 6, 68),
              out + "note.png") &&
         ok;
    ok = Save(Plate(130, 60, {0.95, 0.92, 0.80}, {0.80, 0.72, 0.55}, {0.30, 0.20, 0.10}, 6, 69),
              out + "note_open.png") &&
         ok;
    {
        // The hourglass: a glass outline and its sand, both 36 x 116.
        CImage glass(36, 116), sand(36, 116);
        // Half the width of the glass at row y: 4 at the neck, y = 58, growing evenly to 16 at the
        // top and bottom.
        auto waist = [](double y) { return 4 + 12 * std::fabs(y - 58) / 58; };
        // The glass is 2 pixels wider than the waist on each side and the sand 1 pixel narrower,
        // so the sand sits inside the wall. Adding 20 outside the allowed rows makes the distance
        // positive there and cuts the shape off.
        FillSdf(
            glass,
            [&](double x, double y)
            { return std::fabs(x - 18) - waist(y) - 2 + (y < 2 || y > 114 ? 20 : 0); },
            [](double, double) {
                return Col{0.75, 0.85, 0.95};
            });
        // Drawn over the ends of the glass; the sand is limited to the rows between these two
        // caps.
        FillSdf(
            glass,
            [](double x, double y)
            { return Union(SdBox(x, y, 18, 4, 18, 4, 2), SdBox(x, y, 18, 112, 18, 4, 2)); },
            [](double, double) {
                return Col{0.45, 0.28, 0.12};
            });
        FillSdf(
            sand,
            [&](double x, double y)
            { return std::fabs(x - 18) - waist(y) + 1 + (y < 9 || y > 108 ? 20 : 0); },
            [](double, double y) {
                return Mix(Col{0.98, 0.85, 0.45}, Col{0.85, 0.62, 0.25}, y / 116);
            });
        ok = Save(glass, out + "glass_back.png") && ok;
        ok = Save(sand, out + "glass_fill.png") && ok;
    }
    {
        // The recharge flash: four 40 x 40 frames of a growing ring.
        CImage strip(160, 40);
        for (int f = 0; f < 4; ++f)
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                {
                    const double r = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
                    // The ring's radius is 6, 10, 14 and 18 in the four frames. It is solid within
                    // 2 pixels of that radius and fades out at 3. Each frame is drawn only within
                    // its own 40 columns, so the widest ring is cut at the cell's edge and does
                    // not spill into the next frame.
                    const double ring = std::clamp(3.0 - std::fabs(r - (6 + 4.0 * f)), 0.0, 1.0);
                    if (ring > 0)
                        Put(strip, f * 40 + x, y, {1.0, 0.95, 0.6}, ring * (1 - f * 0.2));
                }
        ok = Save(strip, out + "timer_flash.png") && ok;
    }
    // Inventory: a bar for the slots and a fully transparent anchor.
    ok = Save(Plate(800, 64, {0.30, 0.20, 0.12}, {0.16, 0.10, 0.06}, {0.70, 0.55, 0.25}, 16, 70),
              out + "inventory_bar.png") &&
         ok;
    ok = Save(CImage(8, 8), out + "tool_anchor.png") && ok;

    // The face was made from the library, so it has to be released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}

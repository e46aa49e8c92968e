/*
 * Draws the cursors and the game icon in code, as 32x32 ARGB images. FindEmbeddedImage looks in a
 * cache and, on a miss, has BuildImage pick a maker by id. Each maker passes Rasterise a paint
 * function that gives the colour at a point, in pixel units with y down; Rasterise samples it and
 * packs the pixels. The distance and polygon helpers tell the paint functions where shapes and
 * their rims lie.
 */
#include "Platform/Os/CursorImages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace platform
{
namespace os
{
namespace
{
const int kSize = 32;
const int kSamples = 4; // per axis: 16 samples per pixel smooth the edges
const float kPi = 3.14159265f;

struct SColor
{
    float r, g, b, a;
};

const SColor kClear = {0, 0, 0, 0};
const SColor kBlack = {0, 0, 0, 1};
const SColor kWhite = {1, 1, 1, 1};

struct SPoint
{
    float x, y;
};

// Projects p onto the line through a and b and clamps t to 0..1, so beyond an end the distance is
// to that end point, which gives thick bars round caps. When a and b coincide, the result is the
// distance to a.
float SegmentDistance(SPoint p, SPoint a, SPoint b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::max(0.0f, std::min(1.0f, t));
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Counts the edges crossed by a ray from p towards +x; an odd count means inside. An edge is
// considered only when its ends lie on different sides of p.y, so the division never meets a zero
// height.
bool InsidePolygon(SPoint p, const SPoint* poly, int n)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside;
}

// Unsigned: a point just inside and one just outside give the same distance, so MakeArrow pairs it
// with InsidePolygon.
float PolygonEdgeDistance(SPoint p, const SPoint* poly, int n)
{
    float d = 1e9f;
    for (int i = 0, j = n - 1; i < n; j = i++)
        d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
    return d;
}

// A picture is a colour at every point; pixels average kSamples^2 points.
template <typename Paint> SCursorImage Rasterise(int hotX, int hotY, Paint paint)
{
    SCursorImage image;
    image.width = kSize;
    image.height = kSize;
    image.hotX = hotX;
    image.hotY = hotY;
    image.argb.resize(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
            {
                for (int sx = 0; sx < kSamples; ++sx)
                {
                    const SPoint p = {x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples};
                    const SColor c = paint(p);
                    // Weighted by alpha so that clear samples do not darken the edge. With 8 of 16
                    // samples white and 8 clear, r and a are both 8: the colour is 8 / 8, full
                    // white, and alpha 8 / 16, giving 0x80FFFFFF.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint32_t pixel = 0;
            if (a > 0)
            {
                // Back from premultiplied sums to straight alpha.
                const auto channel = [](float v)
                { return static_cast<uint32_t>(std::lround(std::max(0.0f, std::min(1.0f, v)) * 255.0f)); };
                pixel = channel(a / (kSamples * kSamples)) << 24 | channel(r / a) << 16 |
                        channel(g / a) << 8 | channel(b / a);
            }
            image.argb[y * kSize + x] = pixel;
        }
    }
    return image;
}

// An arrow pointing along angle (radians, y down), white with a black rim,
// centred in the image; the hot spot is its tip.
SCursorImage MakeArrow(float angle)
{
    // Pointing along +x around the origin.
    static const SPoint kShape[] = {{14, 0},      {2, 9},     {2, 3.5f}, {-13, 3.5f},
                                    {-13, -3.5f}, {2, -3.5f}, {2, -9}};
    const int n = sizeof(kShape) / sizeof(kShape[0]);
    const float c = std::cos(angle), s = std::sin(angle);
    const float centre = kSize / 2.0f;
    // The tip is 14 from the centre: at angle 0 the hot spot is (30, 16).
    const int hotX = std::max(0, std::min(kSize - 1, static_cast<int>(centre + 14 * c)));
    const int hotY = std::max(0, std::min(kSize - 1, static_cast<int>(centre + 14 * s)));
    return Rasterise(hotX, hotY,
                     [&](SPoint p)
                     {
                         // Into the arrow's own frame (the inverse rotation).
                         const float dx = p.x - centre, dy = p.y - centre;
                         // For an arrow pointing down (c = 0, s = 1) the point 14 below the centre
                         // becomes (14, 0), the tip of kShape.
                         const SPoint q = {dx * c + dy * s, -dx * s + dy * c};
                         const bool inside = InsidePolygon(q, kShape, n);
                         const float edge = PolygonEdgeDistance(q, kShape, n);
                         // The rim reaches one pixel to each side of the outline. The tip then
                         // ends 15 from the centre, within the 16 available, so no angle clips it.
                         if (inside && edge >= 1.0f)
                             return kWhite;
                         if (inside || edge < 1.0f)
                             return kBlack;
                         return kClear;
                     });
}

// The tests run from front to back and the first hit wins, so the handle covers the rim. At radius
// 9.5 the lens ends at 7.125, the rim at 9.5 and the black outline at 10.5.
SColor Glass(SPoint p, SPoint lens, float radius, SColor rim, SColor handle)
{
    const float dx = p.x - lens.x, dy = p.y - lens.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Handle: a thick bar from the lens rim out to the lower right.
    const float k = radius * 0.7071f;
    const SPoint a = {lens.x + k, lens.y + k};
    const SPoint b = {lens.x + radius * 1.6f, lens.y + radius * 1.6f};
    const float h = SegmentDistance(p, a, b);
    if (h < radius * 0.28f)
        return handle;
    // Without d > radius the handle's outline would cut a black notch into the rim and lens.
    if (h < radius * 0.28f + 1.0f && d > radius)
        return kBlack;
    if (d < radius - radius * 0.25f)
        return SColor{0.75f, 0.88f, 1.0f, 0.45f}; // the lens, see-through
    if (d < radius)
        return rim;
    if (d < radius + 1.0f)
        return kBlack;
    return kClear;
}

SCursorImage MakeGlass()
{
    const SPoint lens = {12.5f, 12.5f};
    return Rasterise(
        12, 12,
        [&](SPoint p) {
            return Glass(p, lens, 9.5f, SColor{0.85f, 0.85f, 0.9f, 1}, SColor{0.45f, 0.28f, 0.12f, 1});
        });
}

// The game icon: a gold glass on a rounded dark-teal tile.
SCursorImage MakeIcon()
{
    const SPoint lens = {13.0f, 13.0f};
    return Rasterise(0, 0,
                     [&](SPoint p)
                     {
                         const SColor g = Glass(p, lens, 8.5f, SColor{0.95f, 0.78f, 0.25f, 1},
                                                SColor{0.95f, 0.78f, 0.25f, 1});
                         if (g.a >= 1.0f)
                             return g;
                         // Rounded square tile, corner radius 6.
                         const float cx = std::max(6.0f, std::min(26.0f, p.x)),
                                     cy = std::max(6.0f, std::min(26.0f, p.y));
                         const float ex = p.x - cx, ey = p.y - cy;
                         const bool tile = ex * ex + ey * ey <= 36.0f && p.x >= 0.5f && p.y >= 0.5f &&
                                           p.x <= 31.5f && p.y <= 31.5f;
                         if (!tile)
                             return g;
                         // Where the glass is clear, g.a is 0 and the base shows unchanged; under
                         // the lens, red becomes 0.05 + 0.70 * 0.45 = 0.365.
                         const SColor base = {0.05f, 0.28f, 0.32f, 1};
                         // The see-through lens over the tile.
                         return SColor{base.r + (g.r - base.r) * g.a, base.g + (g.g - base.g) * g.a,
                                       base.b + (g.b - base.b) * g.a, 1};
                     });
}

// Angles grow clockwise, since y points down, in steps of kPi / 4 from right. For an unknown id,
// out is left as it was.
bool BuildImage(int id, SCursorImage& out)
{
    switch (id)
    {
    case IDC_CURSOR_RIGHT:
        out = MakeArrow(0);
        return true;
    case IDC_CURSOR_DOWNRIGHT:
        out = MakeArrow(kPi / 4);
        return true;
    case IDC_CURSOR_DOWN:
        out = MakeArrow(kPi / 2);
        return true;
    case IDC_CURSOR_DOWNLEFT:
        out = MakeArrow(3 * kPi / 4);
        return true;
    case IDC_CURSOR_LEFT:
        out = MakeArrow(kPi);
        return true;
    case IDC_CURSOR_UPLEFT:
        out = MakeArrow(5 * kPi / 4);
        return true;
    case IDC_CURSOR_UP:
        out = MakeArrow(3 * kPi / 2);
        return true;
    case IDC_CURSOR_UPRIGHT:
        out = MakeArrow(7 * kPi / 4);
        return true;
    case IDC_CURSOR_GLASS:
        out = MakeGlass();
        return true;
    case IDI_GAME_ICON:
        out = MakeIcon();
        return true;
    default:
        return false;
    }
}
} // namespace

const SCursorImage* FindEmbeddedImage(int id)
{
    // Each picture is drawn when first asked for (drawing all of them would hold
    // up the start); a drawn one is kept, at a stable address, for the process.
    static std::mutex mutex;
    static std::map<int, SCursorImage> images;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = images.find(id);
    if (it == images.end())
    {
        // Drawn with the lock held, so two threads asking for the same id draw it once. An unknown
        // id leaves nothing in the map.
        SCursorImage image;
        if (!BuildImage(id, image))
            return nullptr;
        it = images.emplace(id, std::move(image)).first;
    }
    return &it->second;
}
} // namespace os
} // namespace platform

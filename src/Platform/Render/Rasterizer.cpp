#include "Platform/Render/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Render/BandPool.h"
#include "Platform/Render/RasterSpans.h"

namespace platform
{
namespace render
{
using namespace spans;

namespace
{
using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int kSubBits = 8; // vertex positions snap to 1/256 pixel
constexpr int64_t kSubOne = int64_t(1) << kSubBits;
constexpr int64_t kSubHalf = kSubOne / 2;
constexpr double kMaxCoord = double(1 << 20); // pixels; keeps all edge products inside 64 bits
// Bounds texel coordinates so that, with kUvBits fraction bits, plane sums stay far inside 64
// bits.
constexpr double kMaxTexel = double(int64_t(1) << 30);
constexpr double kMaxGradient = double(1 << 12); // texels or colour steps per pixel
constexpr int kBandRows = 16;
// Batches whose summed bounding boxes cover fewer than 32768 pixels are drawn on the calling
// thread.
constexpr int64_t kParallelMinPixels = int64_t(1) << 15;

// floor(a / b) for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division truncates toward zero, so a negative inexact quotient is one too high. For a =
    // -7, b = 4 the division gives -1 and the result is -2, which leaves the remainder 1. The edge
    // stepping relies on remainders in 0..b-1.
    int64_t q = a / b;
    if ((a % b) != 0 && a < 0)
        --q;
    return q;
}

// A half-open pixel rectangle. Clipping can leave x1 below x0, which counts as empty just like
// equal bounds.
struct Rect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1)
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// A vertex after the transform, snapped to the subpixel grid.
struct SnapVertex
{
    int64_t x, y;
    DWORD col;
    float tx, ty;
};

// One edge as a bound on the pixel-centre x of each row. With py the row centre in
// subpixel units, M(py) = dx * py + m0; the covered x satisfy px >= -floor(M / d)
// (a left bound), px <= floor(M / d) (a right bound), or, for a horizontal edge,
// the whole row is in when M >= 0. The top-left rule is folded into m0.
// floor(M / d) at the polygon's first row is q0 + r0 / d; each row adds kq + kr / d.
// No member initializers: the recording thread leaves these to the set-up on the
// workers, which value-initializes them (Polygon{}).
struct Edge
{
    int64_t dx, m0, d;
    int64_t q0, r0, kq, kr;
    int kind; // 0 horizontal, 1 left bound, 2 right bound
};

// A triangle, or a parallelogram quad (one plane fits all four corners).
struct Polygon
{
    Edge e[4];
    int edges;
    int refX, refY; // pixel whose centre the plane values below refer to
    int64_t u0, dudx, dudy, v0, dvdx, dvdy;
    int64_t c0[4], dcdx[4], dcdy[4];
    SpanFn fn;
    bool constCol; // the colour planes are unused
};

// An axis-aligned quad mapped 1:1 on texels: a straight copy or blend.
struct Blit
{
    int x0, y0, x1, y1;
    int64_t sx, sy; // texel under pixel (x0, y0), before wrap or clamp
    BlitFn fn;
};

// The residue of a texel coordinate modulo the texture's period, row after row: a
// mask for powers of two, else the previous row's residue moved by the change.
class Wrapper
{
  public:
    explicit Wrapper(int64_t period)
        : m_period(period), m_mask((period & (period - 1)) == 0 ? period - 1 : -1)
    {
    }
    int64_t operator()(int64_t value)
    {
        if (m_mask >= 0)
            return value & m_mask;
        int64_t r = m_started ? m_residue + (value - m_last) : value;
        m_started = true;
        m_last = value;
        if (r >= m_period)
            r -= m_period;
        else if (r < 0)
            r += m_period;
        if (uint64_t(r) >= uint64_t(m_period)) // moved by more than a period
        {
            r %= m_period;
            r += r < 0 ? m_period : 0;
        }
        m_residue = r;
        return r;
    }

  private:
    int64_t m_period, m_mask;
    int64_t m_last = 0, m_residue = 0;
    bool m_started = false;
};

struct Prim
{
    bool isFill = false; // a clear of [fillX0, fillX1) on its rows
    int fillX0 = 0, fillX1 = 0;
    bool isBlit = false;
    bool clamp = false;         // texture clamp, else wrap
    int yTop = 0, yBot = 0;     // rows, inclusive, inside the clip rectangle
    int clipX0 = 0, clipX1 = 0; // the clip rectangle's columns [clipX0, clipX1) when recorded
    HTEXTURE handle = 0;
    TexRef tex; // the texels are looked up again when the batch is drawn
    DWORD col = 0;
    // A polygon is recorded as its corners (3, or 4 for a parallelogram, positive
    // orientation); Setup turns them into edges and planes on the workers.
    bool pending = false;
    int corners = 0, blend = 0, path = 0;
    SnapVertex v[4];
    Polygon poly;
    Blit blit;
    Prim() { poly.constCol = true; } // the rest of poly, blit and the corners: whoever fills them
};

double ClampD(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Clamps before scaling, so the product must fit for the limit itself. The largest use here is
// 2^31 with 24 fraction bits, or 2^55.
int64_t ToFixed(double v, int bits, double limit)
{
    return int64_t(std::llround(ClampD(v, -limit, limit) * double(int64_t(1) << bits)));
}

// Sprites are parallelograms with affine texture coordinates and colours: one
// plane then describes both triangles exactly, and the quad is drawn in one piece
// with the same coverage.
bool IsParallelogram(const SnapVertex* q)
{
    // In a parallelogram the diagonals share a midpoint, so the sums of opposite corners agree.
    // Snapped positions are integers and compare exactly; texture coordinates are floats, and a
    // quad that misses by a rounding error is merely drawn as two triangles.
    if (q[0].x + q[2].x != q[1].x + q[3].x || q[0].y + q[2].y != q[1].y + q[3].y)
        return false;
    if (q[0].tx + q[2].tx != q[1].tx + q[3].tx || q[0].ty + q[2].ty != q[1].ty + q[3].ty)
        return false;
    // Runs over the four channels separately, since a sum of packed colours would carry from one
    // channel into the next.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = (q[0].col >> shift) & 0xFF, b = (q[1].col >> shift) & 0xFF;
        const int c = (q[2].col >> shift) & 0xFF, d = (q[3].col >> shift) & 0xFF;
        if (a + c != b + d)
            return false;
    }
    return true;
}

// n pixels of one colour, four a step.
void FillRow(DWORD* d, int n, DWORD col)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(int(col));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c);
#endif
    for (; i < n; ++i)
        d[i] = col;
}

bool IsWholeTexel(double v)
{
    // The tolerance is below half of the 1/256 weight step used by Sample (about 0.002), so such
    // an offset alone rounds to no blending between texels.
    return std::fabs(v - std::round(v)) < 1e-3;
}
} // namespace

struct CRasterizer::Impl
{
    CFramebuffer& fb;
    CTextureStore& store;
    const std::thread::id owner = std::this_thread::get_id(); // the thread that records
    std::vector<Prim> prims;                                  // recorded, not yet drawn
    std::vector<Prim> flight;                                 // the batch StartFlush's bands draw
    std::vector<int> binStart, binItems; // band b's primitives: binItems[binStart[b] .. binStart[b + 1])
    int64_t work = 0;                    // pixels of the batch's bounding boxes, to decide on bands
    // Textures the started batch reads (written under the engine mutex, read by the
    // hook under it), so that a write lock or a free from any thread waits for it.
    std::vector<HTEXTURE> flightTextures;
    CFramebuffer* flightCopy = nullptr; // receives the picture band by band
    // Recently used textures for recording without a lock: valid while the store
    // has freed nothing since (handles are not reused while alive).
    struct CacheEntry
    {
        HTEXTURE handle = 0;
        TexRef tex;
    };
    static constexpr int kCacheSize = 64;
    CacheEntry cache[kCacheSize];
    uint64_t cacheStamp = ~uint64_t(0);
    bool clamp = false;
    bool clipWhole = true;
    int64_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    bool transform = false;
    double cx = 0, cy = 0, ox = 0, oy = 0, cosr = 1, sinr = 0, hs = 1, vs = 1;
    int threads = 1;
    CBandPool pool;
    bool async = false; // StartFlush's bands may still be drawing
    int asyncBands = 0;
    std::vector<int> bandOrder; // the started batch's bands, the busiest first
    static constexpr size_t kSetupChunk = 64;
    int setupChunks = 0;
    std::atomic<int> nextSetup{0}, setupDone{0}, nextBand{0};
    std::atomic<int> bandsDone{0}; // also those the recording thread draws while it waits

    Impl(CFramebuffer& target, CTextureStore& textures) : fb(target), store(textures)
    {
        const unsigned hw = std::thread::hardware_concurrency();
        threads = int(std::min(64u, std::max(1u, hw)));
    }

    // Intersects the requested clip with the framebuffer, so pixel loops need no further bounds
    // tests. The 64-bit fields keep x + w from overflowing an int.
    Rect Clip() const
    {
        Rect r;
        r.x1 = fb.Width();
        r.y1 = fb.Height();
        if (clipWhole)
            return r;
        r.x0 = int(std::max<int64_t>(clipX, 0));
        r.y0 = int(std::max<int64_t>(clipY, 0));
        r.x1 = int(std::min<int64_t>(clipX + clipW, r.x1));
        r.y1 = int(std::min<int64_t>(clipY + clipH, r.y1));
        return r;
    }

    // Transforms a point and rounds it to 1/256 pixel. It returns false for a position that is not
    // finite, and the callers then drop the whole primitive.
    bool Snap(float x, float y, int64_t& sx, int64_t& sy) const
    {
        double px = x, py = y;
        if (transform)
        {
            // Scales and rotates about (cx, cy), then moves by (ox, oy). With a quarter turn (cosr
            // 0, sinr 1) the offset (1, 0) becomes (0, -1).
            const double ax = (px - cx) * hs, ay = (py - cy) * vs;
            px = ax * cosr + ay * sinr + cx + ox;
            py = -ax * sinr + ay * cosr + cy + oy;
        }
        // Has to precede the clamp: ClampD hands a NaN back unchanged, and llround gives no
        // defined value for it.
        if (!std::isfinite(px) || !std::isfinite(py))
            return false;
        sx = std::llround(ClampD(px, -kMaxCoord, kMaxCoord) * double(kSubOne));
        sy = std::llround(ClampD(py, -kMaxCoord, kMaxCoord) * double(kSubOne));
        return true;
    }

    static TexRef Lookup(const CTextureStore& textures, HTEXTURE tex)
    {
        TexRef t;
        if (const CImage* image = tex ? textures.Get(tex) : nullptr)
        {
            t.p = image->pixels.data();
            t.w = image->width;
            t.h = image->height;
        }
        return t;
    }

    // The texture's size for recording (and a non-null p when it exists); the store's
    // lock is taken only for a texture not seen since the store last freed one.
    TexRef Texture(HTEXTURE tex)
    {
        if (!tex)
            return TexRef();
        const uint64_t stamp = store.FreeCount();
        if (stamp != cacheStamp)
        {
            for (CacheEntry& e : cache)
                e = CacheEntry();
            cacheStamp = stamp;
        }
        CacheEntry& e = cache[tex % kCacheSize];
        if (e.handle == tex)
            return e.tex;
        TexRef t;
        {
            Guard guard(EngineMutex()); // another thread may free it meanwhile
            t = Lookup(store, tex);
        }
        if (t.p)
            e.handle = tex, e.tex = t;
        return t;
    }

    // Under the engine mutex: the texels of every recorded primitive, looked up now
    // (another thread may have freed a texture since it was recorded: such a
    // primitive is left out).
    void Resolve(std::vector<Prim>& list)
    {
        HTEXTURE last = 0;
        TexRef lastTex;
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i)
        {
            Prim& p = list[i];
            if (p.handle && p.tex.p)
            {
                if (p.handle != last)
                {
                    last = p.handle;
                    lastTex = Lookup(store, p.handle);
                }
                if (!lastTex.p || lastTex.w != p.tex.w || lastTex.h != p.tex.h)
                    continue;
                p.tex.p = lastTex.p;
            }
            if (kept != i)
                list[kept] = list[i];
            ++kept;
        }
        list.resize(kept);
    }

    // Finds colours that leave the texel unchanged, so the cheaper kModNone loop can run. Adding
    // needs black with full alpha, because alpha is multiplied in that mode too; multiplying needs
    // opaque white.
    static int ModFor(int blend, DWORD col)
    {
        if (blend & BLEND_COLORADD)
            return col == 0xFF000000u ? kModNone : kModAdd;
        return col == 0xFFFFFFFFu ? kModNone : kModMul;
    }

    // Corners in order (3 for a triangle, 4 for a parallelogram); the plane comes from the first three.
    void AddPolygon(const SnapVertex* in, int count, HTEXTURE handle, const TexRef& tex, int blend)
    {
        SnapVertex v[4];
        for (int i = 0; i < count; ++i)
            v[i] = in[i];
        const int64_t area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
        if (area == 0)
            return;
        if (area < 0)
            std::reverse(v + 1, v + count); // same corners, positive orientation

        int64_t minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
        for (int i = 1; i < count; ++i)
        {
            minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
            minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
        }
        const Rect clip = Clip();
        const int64_t yTop = std::max<int64_t>((minY + kSubHalf - 1) >> kSubBits, clip.y0);
        const int64_t yBot = std::min<int64_t>((maxY - kSubHalf) >> kSubBits, clip.y1 - 1);
        const int64_t xMin = std::max<int64_t>((minX + kSubHalf - 1) >> kSubBits, clip.x0);
        const int64_t xMax = std::min<int64_t>((maxX - kSubHalf) >> kSubBits, clip.x1 - 1);
        if (clip.Empty() || yTop > yBot || xMin > xMax)
            return;

        prims.emplace_back();
        Prim& p = prims.back();
        p.yTop = int(yTop);
        p.yBot = int(yBot);
        p.clipX0 = clip.x0;
        p.clipX1 = clip.x1;
        p.clamp = clamp;
        p.handle = handle;
        p.tex = tex;
        p.col = v[0].col;
        p.pending = true;
        p.corners = count;
        p.blend = blend;
        p.path = PathSetting().load(std::memory_order_relaxed);
        for (int i = 0; i < count; ++i)
            p.v[i] = v[i];
        work += (yBot - yTop + 1) * (xMax - xMin + 1);
    }

    // Edges, attribute planes and the span kernel of a recorded polygon.
    static void Setup(Prim& p)
    {
        if (!p.pending)
            return;
        p.pending = false;
        const int count = p.corners;
        const SnapVertex* v = p.v;
        const TexRef& tex = p.tex;
        const int blend = p.blend;
        const int64_t yTop = p.yTop;
        p.poly = Polygon{};
        Polygon& t = p.poly;
        t.edges = count;

        const int64_t pyTop = yTop * kSubOne + kSubHalf;
        for (int i = 0; i < count; ++i)
        {
            const SnapVertex& a = v[i];
            const SnapVertex& b = v[(i + 1) % count];
            const int64_t dx = b.x - a.x, dy = b.y - a.y;
            const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
            Edge& e = t.e[i];
            e.dx = dx;
            e.m0 = dy * a.x - dx * a.y - (topLeft ? 0 : 1);
            e.kind = dy == 0 ? 0 : (dy < 0 ? 1 : 2);
            e.d = dy < 0 ? -dy : dy;
            if (e.kind == 0)
                continue;
            const int64_t m = dx * pyTop + e.m0;
            e.q0 = FloorDiv(m, e.d);
            e.r0 = m - e.q0 * e.d;
            const int64_t k = dx * kSubOne;
            e.kq = FloorDiv(k, e.d);
            e.kr = k - e.kq * e.d;
        }

        // Attribute planes in pixel units, from the snapped positions.
        const double x0 = double(v[0].x) / kSubOne, y0 = double(v[0].y) / kSubOne;
        const double ex1 = double(v[1].x - v[0].x) / kSubOne, ey1 = double(v[1].y - v[0].y) / kSubOne;
        const double ex2 = double(v[2].x - v[0].x) / kSubOne, ey2 = double(v[2].y - v[0].y) / kSubOne;
        const double det = ex1 * ey2 - ex2 * ey1;
        t.refX = int(v[0].x >> kSubBits);
        t.refY = int(v[0].y >> kSubBits);
        const double offX = t.refX + 0.5 - x0, offY = t.refY + 0.5 - y0;
        auto plane = [&](double f0, double f1, double f2, int bits, double limit, int64_t& base, int64_t& gx,
                         int64_t& gy)
        {
            const double ddx = ClampD(((f1 - f0) * ey2 - (f2 - f0) * ey1) / det, -kMaxGradient, kMaxGradient);
            const double ddy = ClampD(((f2 - f0) * ex1 - (f1 - f0) * ex2) / det, -kMaxGradient, kMaxGradient);
            base = ToFixed(f0 + ddx * offX + ddy * offY, bits, limit);
            gx = ToFixed(ddx, bits, kMaxGradient);
            gy = ToFixed(ddy, bits, kMaxGradient);
        };

        bool constCol = true;
        for (int i = 1; i < count; ++i)
            constCol = constCol && v[i].col == v[0].col;
        t.constCol = constCol;
        if (!constCol)
            for (int c = 0; c < 4; ++c)
            {
                const int shift = 24 - 8 * c;
                plane(double((v[0].col >> shift) & 0xFF), double((v[1].col >> shift) & 0xFF),
                      double((v[2].col >> shift) & 0xFF), kColBits, 1024.0, t.c0[c], t.dcdx[c], t.dcdy[c]);
            }
        const bool textured = tex.p != nullptr;
        if (textured)
        {
            auto tu = [&](int i) { return ClampD(double(v[i].tx) * tex.w - 0.5, -kMaxTexel, kMaxTexel); };
            auto tv = [&](int i) { return ClampD(double(v[i].ty) * tex.h - 0.5, -kMaxTexel, kMaxTexel); };
            plane(tu(0), tu(1), tu(2), kUvBits, kMaxTexel * 2, t.u0, t.dudx, t.dudy);
            plane(tv(0), tv(1), tv(2), kUvBits, kMaxTexel * 2, t.v0, t.dvdx, t.dvdy);
        }
        const bool alpha = (blend & BLEND_ALPHABLEND) != 0;
        int mod = constCol ? ModFor(blend, p.col) : ((blend & BLEND_COLORADD) ? kModAdd : kModMul);
        t.fn = PickSpan(textured, constCol, mod, alpha, p.clamp, p.path);
    }

    // An axis-aligned quad on whole pixels whose texels map one to one.
    bool TryBlit(const SnapVertex* q, const hgeQuad& quad, const TexRef& tex)
    {
        if (!tex.p)
            return false;
        const SnapVertex &a = q[0], &b = q[1], &c = q[2], &d = q[3];
        if (a.y != b.y || c.y != d.y || a.x != d.x || b.x != c.x || b.x <= a.x || d.y <= a.y)
            return false;
        if (((a.x | a.y | c.x | c.y) & (kSubOne - 1)) != 0)
            return false;
        if (a.col != b.col || a.col != c.col || a.col != d.col)
            return false;
        if (a.tx != d.tx || b.tx != c.tx || a.ty != b.ty || c.ty != d.ty)
            return false;
        const double su0 = double(a.tx) * tex.w, su1 = double(b.tx) * tex.w;
        const double sv0 = double(a.ty) * tex.h, sv1 = double(d.ty) * tex.h;
        const double w = double((b.x - a.x) >> kSubBits), h = double((d.y - a.y) >> kSubBits);
        if (std::fabs((su1 - su0) - w) >= 1e-3 || std::fabs((sv1 - sv0) - h) >= 1e-3 || !IsWholeTexel(su0) ||
            !IsWholeTexel(sv0) || std::fabs(su0) > kMaxTexel || std::fabs(sv0) > kMaxTexel)
            return false;

        const Rect clip = Clip();
        Blit bl;
        bl.x0 = int(a.x >> kSubBits);
        bl.y0 = int(a.y >> kSubBits);
        bl.x1 = int(c.x >> kSubBits);
        bl.y1 = int(c.y >> kSubBits);
        bl.sx = std::llround(su0);
        bl.sy = std::llround(sv0);
        const int vx0 = std::max(bl.x0, clip.x0), vx1 = std::min(bl.x1, clip.x1);
        const int vy0 = std::max(bl.y0, clip.y0), vy1 = std::min(bl.y1, clip.y1);
        if (vx0 >= vx1 || vy0 >= vy1)
            return true; // nothing visible
        bl.fn = PickBlit(ModFor(quad.blend, a.col), (quad.blend & BLEND_ALPHABLEND) != 0);
        prims.emplace_back();
        Prim& p = prims.back();
        p.isBlit = true;
        p.clamp = clamp;
        p.yTop = vy0;
        p.yBot = vy1 - 1;
        p.clipX0 = clip.x0;
        p.clipX1 = clip.x1;
        p.handle = quad.tex;
        p.tex = tex;
        p.col = a.col;
        p.blit = bl;
        work += int64_t(vx1 - vx0) * (vy1 - vy0);
        return true;
    }

    void RasterPolygon(const Prim& p, int ya, int yb) const
    {
        if (p.poly.edges == 4)
            RasterRows<4>(p, ya, yb);
        else
            RasterRows<3>(p, ya, yb);
    }

    template <int Count> void RasterRows(const Prim& p, int ya, int yb) const
    {
        const bool clampMode = p.clamp;
        Rect clip;
        clip.x0 = p.clipX0;
        clip.x1 = p.clipX1;
        const Polygon& t = p.poly;
        int64_t q[Count] = {}, r[Count] = {};
        const int64_t rows = ya - p.yTop;
        for (int i = 0; i < Count; ++i)
        {
            const Edge& e = t.e[i];
            if (e.kind == 0)
                continue;
            // Jump to this band's first row with one division (32-bit when it fits).
            const int64_t acc = e.r0 + e.kr * rows;
            int64_t carry, rest;
            if ((uint64_t(acc) | uint64_t(e.d)) <= 0xFFFFFFFFu)
            {
                carry = uint32_t(acc) / uint32_t(e.d);
                rest = uint32_t(acc) % uint32_t(e.d);
            }
            else
            {
                carry = acc / e.d;
                rest = acc % e.d;
            }
            q[i] = e.q0 + e.kq * rows + carry;
            r[i] = rest;
        }
        DWORD* pixels = fb.Pixels();
        const int pitch = fb.Width();
        const bool wrap = p.tex.p && !clampMode;
        Wrapper wrapU(int64_t(p.tex.w) << kUvBits), wrapV(int64_t(p.tex.h) << kUvBits);
        Span s;
        s.col = p.col;
        s.tex = p.tex;
        s.du = t.dudx;
        s.dv = t.dvdx;
        for (int c = 0; c < 4; ++c)
            s.dc[c] = t.dcdx[c];

        for (int y = ya; y <= yb; ++y)
        {
            int64_t xl = clip.x0, xr = clip.x1 - 1;
            bool in = true;
            const int64_t py = int64_t(y) * kSubOne + kSubHalf;
            for (int i = 0; i < Count; ++i)
            {
                const Edge& e = t.e[i];
                if (e.kind == 0)
                {
                    in = in && e.dx * py + e.m0 >= 0;
                    continue;
                }
                if (e.kind == 1)
                    xl = std::max(xl, (-q[i] + kSubHalf - 1) >> kSubBits);
                else
                    xr = std::min(xr, (q[i] - kSubHalf) >> kSubBits);
                // Next row, without a branch on the carry.
                const int64_t rr = r[i] + e.kr;
                const int64_t over = -int64_t(rr >= e.d);
                r[i] = rr - (e.d & over);
                q[i] += e.kq - over;
            }
            if (!in || xl > xr)
                continue;
            const int64_t ox = xl - t.refX, oy = y - t.refY;
            s.dst = pixels + size_t(y) * size_t(pitch) + size_t(xl);
            s.n = int(xr - xl + 1);
            if (p.tex.p)
            {
                s.u = t.u0 + t.dudx * ox + t.dudy * oy;
                s.v = t.v0 + t.dvdx * ox + t.dvdy * oy;
                if (wrap)
                {
                    s.u = wrapU(s.u);
                    s.v = wrapV(s.v);
                }
            }
            if (!t.constCol)
                for (int c = 0; c < 4; ++c)
                    s.c[c] = t.c0[c] + t.dcdx[c] * ox + t.dcdy[c] * oy;
            t.fn(s);
        }
    }

    void RasterBlit(const Prim& p, int ya, int yb) const
    {
        const bool clampMode = p.clamp;
        const Blit& b = p.blit;
        const int xs = std::max(b.x0, p.clipX0), xe = std::min(b.x1, p.clipX1);
        if (xs >= xe)
            return;
        DWORD* pixels = fb.Pixels();
        const int pitch = fb.Width();
        const int w = p.tex.w;
        for (int y = ya; y <= yb; ++y)
        {
            const int64_t sy = b.sy + (y - b.y0);
            const int row = clampMode ? Address<true>(sy, p.tex.h) : Address<false>(sy, p.tex.h);
            const DWORD* src = p.tex.p + size_t(row) * size_t(w);
            DWORD* d = pixels + size_t(y) * size_t(pitch) + size_t(xs);
            int64_t i = b.sx + (xs - b.x0);
            int n = xe - xs;
            if (clampMode)
            {
                if (i < 0)
                {
                    const int len = int(std::min<int64_t>(n, -i));
                    b.fn(d, src, 0, len, p.col);
                    d += len, i += len, n -= len;
                }
                if (n > 0 && i < w)
                {
                    const int len = int(std::min<int64_t>(n, w - i));
                    b.fn(d, src + i, 1, len, p.col);
                    d += len, i += len, n -= len;
                }
                if (n > 0)
                    b.fn(d, src + w - 1, 0, n, p.col);
            }
            else
            {
                while (n > 0)
                {
                    const int at = Address<false>(i, w);
                    const int len = std::min(n, w - at);
                    b.fn(d, src + at, 1, len, p.col);
                    d += len, i += len, n -= len;
                }
            }
        }
    }

    // Band b is the rows [b * kBandRows, (b + 1) * kBandRows) of the framebuffer; each
    // primitive carries its own clip rectangle, so batches span clipping changes.
    static int Bands(const CFramebuffer& target)
    {
        return target.Width() <= 0 ? 0 : (target.Height() + kBandRows - 1) / kBandRows;
    }

    void RasterBand(const std::vector<Prim>& list, int band) const
    {
        const int y0 = band * kBandRows, y1 = std::min(fb.Height(), y0 + kBandRows);
        const int end = binStart[size_t(band) + 1];
        for (int k = binStart[size_t(band)]; k < end; ++k)
        {
            // The next primitive was recorded on another thread: fetch it while this one draws.
            if (k + 1 < end)
            {
                const char* next = reinterpret_cast<const char*>(&list[size_t(binItems[size_t(k) + 1])]);
                for (size_t at = 0; at < sizeof(Prim); at += 64)
                    __builtin_prefetch(next + at);
            }
            const Prim& p = list[size_t(binItems[size_t(k)])];
            const int ya = std::max(p.yTop, y0), yb = std::min(p.yBot, y1 - 1);
            if (ya > yb)
                continue;
            if (p.isFill)
            {
                DWORD* pixels = fb.Pixels();
                const size_t pitch = size_t(fb.Width());
                for (int y = ya; y <= yb; ++y)
                    FillRow(pixels + size_t(y) * pitch + size_t(p.fillX0), p.fillX1 - p.fillX0, p.col);
            }
            else if (p.isBlit)
                RasterBlit(p, ya, yb);
            else
                RasterPolygon(p, ya, yb);
        }
    }

    // The band's rows of the framebuffer into copy (same size).
    void CopyBand(CFramebuffer& copy, int band) const
    {
        const int y0 = band * kBandRows, y1 = std::min(fb.Height(), y0 + kBandRows);
        const size_t pitch = size_t(fb.Width());
        if (y1 > y0)
            std::memcpy(copy.Pixels() + size_t(y0) * pitch, fb.Pixels() + size_t(y0) * pitch,
                        size_t(y1 - y0) * pitch * sizeof(DWORD));
    }

    // Each band's primitives in submission order, found once per flush.
    void Bin(const std::vector<Prim>& list, int bands)
    {
        binStart.assign(size_t(bands) + 2, 0);
        for (const Prim& p : list)
            for (int b = p.yTop / kBandRows; b <= p.yBot / kBandRows; ++b)
                ++binStart[size_t(b) + 2];
        for (size_t b = 2; b < binStart.size(); ++b)
            binStart[b] += binStart[b - 1];
        binItems.resize(size_t(binStart.back()));
        for (size_t i = 0; i < list.size(); ++i)
            for (int b = list[i].yTop / kBandRows; b <= list[i].yBot / kBandRows; ++b)
                binItems[size_t(binStart[size_t(b) + 1]++)] = int(i);
    }

    // Waits for the bands StartFlush began; the batch is then done. Recording thread only.
    void Finish()
    {
        if (!async)
            return;
        RunStarted(); // help rather than sleep
        pool.Wait();
        async = false;
        flight.clear();
        flightCopy = nullptr;
    }

    static void Fit(CFramebuffer& copy, const CFramebuffer& like)
    {
        if (copy.Width() != like.Width() || copy.Height() != like.Height())
            copy.Resize(like.Width(), like.Height());
    }

    bool WorthBands(int bands) const { return threads > 1 && bands > 1 && work >= kParallelMinPixels; }

    // Under the engine mutex: the recorded batch drawn at once on this thread.
    void DrawHere()
    {
        Resolve(prims);
        const int bands = Bands(fb);
        if (bands > 0 && !prims.empty())
        {
            for (Prim& p : prims)
                Setup(p);
            Bin(prims, bands);
            for (int b = 0; b < bands; ++b)
                RasterBand(prims, b);
        }
        prims.clear();
        work = 0;
    }

    // Under the engine mutex (the texels stay while the bands read them): the
    // recorded batch handed to the workers. copy, when given, receives the picture.
    void Launch(CFramebuffer* copy)
    {
        const int bands = Bands(fb);
        Resolve(prims);
        flight.swap(prims);
        prims.clear();
        work = 0;
        Bin(flight, bands);
        flightTextures.clear();
        for (const Prim& p : flight)
            if (p.handle && p.tex.p && (flightTextures.empty() || flightTextures.back() != p.handle))
                flightTextures.push_back(p.handle);
        std::sort(flightTextures.begin(), flightTextures.end());
        flightTextures.erase(std::unique(flightTextures.begin(), flightTextures.end()), flightTextures.end());
        if (copy)
            Fit(*copy, fb);
        flightCopy = copy;
        // The busiest bands first, so that no thread starts a long one last.
        bandOrder.resize(size_t(bands));
        for (int b = 0; b < bands; ++b)
            bandOrder[size_t(b)] = b;
        std::stable_sort(bandOrder.begin(), bandOrder.end(),
                         [this](int a, int b) {
                             return binStart[size_t(a) + 1] - binStart[size_t(a)] >
                                    binStart[size_t(b) + 1] - binStart[size_t(b)];
                         });
        asyncBands = bands;
        setupChunks = int((flight.size() + kSetupChunk - 1) / kSetupChunk);
        nextSetup.store(0);
        setupDone.store(0);
        nextBand.store(0);
        bandsDone.store(0);
        pool.SetWorkers(threads - 1);
        async = true;
        pool.Start([this] { RunStarted(); });
    }

    // The started batch, on every thread that runs it: the polygons are set up in
    // chunks, then, once all are, the bands are drawn.
    void RunStarted()
    {
        for (int c; (c = nextSetup.fetch_add(1)) < setupChunks;)
        {
            const size_t end = std::min(flight.size(), size_t(c + 1) * kSetupChunk);
            for (size_t i = size_t(c) * kSetupChunk; i < end; ++i)
                Setup(flight[i]);
            setupDone.fetch_add(1, std::memory_order_acq_rel);
        }
        while (setupDone.load(std::memory_order_acquire) < setupChunks)
            std::this_thread::yield();
        for (int i; (i = nextBand.fetch_add(1)) < asyncBands;)
        {
            const int b = bandOrder[size_t(i)];
            RasterBand(flight, b);
            if (flightCopy)
                CopyBand(*flightCopy, b);
            bandsDone.fetch_add(1, std::memory_order_release);
        }
    }

    // The recorded batch on the worker threads; returns at once. copy, when given,
    // holds the framebuffer's picture once the batch is done.
    void StartFlush(CFramebuffer* copy)
    {
        Finish();
        Guard guard(EngineMutex());
        if (!prims.empty() && WorthBands(Bands(fb)))
        {
            Launch(copy);
            return;
        }
        if (!prims.empty())
            DrawHere();
        if (copy)
        {
            Fit(*copy, fb);
            std::copy(fb.Pixels(), fb.Pixels() + size_t(fb.Width()) * size_t(fb.Height()), copy->Pixels());
        }
    }

    // Draws the recorded batch now (after a started one).
    void Flush()
    {
        Finish();
        if (prims.empty())
            return;
        Guard guard(EngineMutex());
        if (WorthBands(Bands(fb)))
        {
            Launch(nullptr);
            Finish();
        }
        else
            DrawHere();
    }

    // Before texture tex is written or freed (under the engine mutex, from any thread).
    void BeforeWrite(HTEXTURE tex)
    {
        const bool inFlight = std::binary_search(flightTextures.begin(), flightTextures.end(), tex);
        if (std::this_thread::get_id() != owner)
        {
            // The recording is the owner's; only the started batch is waited for, the
            // bands the owner draws itself too.
            if (inFlight)
            {
                pool.Wait();
                while (bandsDone.load(std::memory_order_acquire) < asyncBands)
                    std::this_thread::yield();
            }
            return;
        }
        if (inFlight)
            Finish();
        for (const Prim& p : prims)
            if (p.handle == tex)
            {
                Flush();
                return;
            }
    }

    // Tries the cheapest method first: a 1:1 blit, then one piece for a parallelogram, then two
    // triangles. The triangles share the diagonal from corner 0 to corner 2, and the top-left rule
    // gives each pixel centre on it to just one of them.
    void Quad(const hgeQuad& quad)
    {
        SnapVertex q[4];
        for (int i = 0; i < 4; ++i)
        {
            if (!Snap(quad.v[i].x, quad.v[i].y, q[i].x, q[i].y))
                return;
            q[i].col = quad.v[i].col;
            q[i].tx = quad.v[i].tx;
            q[i].ty = quad.v[i].ty;
        }
        const TexRef tex = Texture(quad.tex);
        if (TryBlit(q, quad, tex))
            return;
        if (IsParallelogram(q))
        {
            AddPolygon(q, 4, quad.tex, tex, quad.blend);
            return;
        }
        const SnapVertex t1[3] = {q[0], q[1], q[2]}, t2[3] = {q[0], q[2], q[3]};
        AddPolygon(t1, 3, quad.tex, tex, quad.blend);
        AddPolygon(t2, 3, quad.tex, tex, quad.blend);
    }
};

CRasterizer::CRasterizer(CFramebuffer& target, CTextureStore& textures)
    : m_impl(std::make_unique<Impl>(target, textures))
{
    Impl* impl = m_impl.get();
    textures.SetBeforeWriteLock(
        [impl](HTEXTURE tex)
        {
            Guard guard(EngineMutex());
            impl->BeforeWrite(tex);
        });
}

CRasterizer::~CRasterizer()
{
    m_impl->Finish();
    m_impl->store.SetBeforeWriteLock(nullptr);
}

void CRasterizer::BeginScene()
{
    m_impl->clipWhole = true;
    m_impl->transform = false;
}

void CRasterizer::EndScene()
{
    Flush();
}

void CRasterizer::Clear(DWORD color)
{
    Impl& m = *m_impl;
    const Rect clip = m.Clip();
    if (clip.Empty())
        return;
    // What is batched and lies under the whole screen's clear is never seen: drop it.
    if (clip.x0 == 0 && clip.y0 == 0 && clip.x1 == m.fb.Width() && clip.y1 == m.fb.Height())
    {
        m.prims.clear();
        m.work = 0;
    }
    m.prims.emplace_back();
    Prim& p = m.prims.back();
    p.isFill = true;
    p.fillX0 = clip.x0;
    p.fillX1 = clip.x1;
    p.clipX0 = clip.x0;
    p.clipX1 = clip.x1;
    p.yTop = clip.y0;
    p.yBot = clip.y1 - 1;
    p.col = color | 0xFF000000u;
    m.work += int64_t(clip.x1 - clip.x0) * (clip.y1 - clip.y0);
}

void CRasterizer::RenderQuad(const hgeQuad& quad)
{
    m_impl->Quad(quad);
}

void CRasterizer::RenderTriple(const hgeTriple& triple)
{
    SnapVertex v[3];
    for (int i = 0; i < 3; ++i)
    {
        if (!m_impl->Snap(triple.v[i].x, triple.v[i].y, v[i].x, v[i].y))
            return;
        v[i].col = triple.v[i].col;
        v[i].tx = triple.v[i].tx;
        v[i].ty = triple.v[i].ty;
    }
    m_impl->AddPolygon(v, 3, triple.tex, m_impl->Texture(triple.tex), triple.blend);
}

void CRasterizer::RenderLine(float x1, float y1, float x2, float y2, DWORD color)
{
    // A one pixel wide untextured quad along the line.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is rejected along with zero, before the division
    // by len.
    if (!(len > 0) || !std::isfinite(len))
        return;
    // Half a unit along the line's normal on either side. RenderQuad applies the current transform
    // afterwards, so scaling changes the thickness as well.
    const float nx = float(-dy / len * 0.5), ny = float(dx / len * 0.5);
    hgeQuad q{};
    q.v[0].x = x1 + nx, q.v[0].y = y1 + ny;
    q.v[1].x = x2 + nx, q.v[1].y = y2 + ny;
    q.v[2].x = x2 - nx, q.v[2].y = y2 - ny;
    q.v[3].x = x1 - nx, q.v[3].y = y1 - ny;
    for (hgeVertex& v : q.v)
        v.col = color;
    q.tex = 0;
    q.blend = BLEND_DEFAULT;
    RenderQuad(q);
}

void CRasterizer::SetClipping(int x, int y, int w, int h)
{
    m_impl->clipWhole = x == 0 && y == 0 && w == 0 && h == 0;
    m_impl->clipX = x;
    m_impl->clipY = y;
    m_impl->clipW = w;
    m_impl->clipH = h;
}

void CRasterizer::SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    Impl& m = *m_impl;
    m.transform = !(hscale == 0 && vscale == 0);
    m.cx = x;
    m.cy = y;
    m.ox = dx;
    m.oy = dy;
    m.cosr = std::cos(double(rot));
    m.sinr = std::sin(double(rot));
    m.hs = hscale;
    m.vs = vscale;
}

void CRasterizer::SetTextureClamp(bool clamp)
{
    m_impl->clamp = clamp;
}

bool CRasterizer::GetTextureClamp() const
{
    return m_impl->clamp;
}

void CRasterizer::Flush()
{
    m_impl->Flush();
}

void CRasterizer::StartFlush(CFramebuffer* copy)
{
    m_impl->StartFlush(copy);
}

void CRasterizer::FinishFlush()
{
    m_impl->Finish();
}

void CRasterizer::SetThreadCount(int n)
{
    m_impl->Flush();
    m_impl->threads = std::max(1, std::min(n, 64));
    if (m_impl->pool.Workers() > m_impl->threads - 1)
        m_impl->pool.SetWorkers(m_impl->threads - 1);
}

int CRasterizer::GetThreadCount() const
{
    return m_impl->threads;
}

bool CRasterizer::SetPixelPath(PixelPath path)
{
    if (path == PixelPath::kAvx2 && !CpuHasAvx2())
        return false;
    PathSetting().store(path == PixelPath::kAvx2 ? kPathAvx2 : kPathGeneric);
    return true;
}

CRasterizer::PixelPath CRasterizer::GetPixelPath()
{
    return PathSetting().load() == kPathAvx2 ? PixelPath::kAvx2 : PixelPath::kGeneric;
}

std::vector<CRasterizer::PixelPath> CRasterizer::AvailablePixelPaths()
{
    std::vector<PixelPath> paths{PixelPath::kGeneric};
    if (CpuHasAvx2())
        paths.push_back(PixelPath::kAvx2);
    return paths;
}
} // namespace render
} // namespace platform

/*
 * Resizes 32-bit pictures in two passes: a source row is stretched to the destination width, then
 * two stretched rows are blended into one destination row. Tap tables, built for each axis before
 * the row loop, name the two source positions to mix and the weight. The SSE2 loops do four pixels
 * at a time and the scalar loops finish the rest with the same integer arithmetic. Stretched rows
 * live in the caller's scratch vector, so concurrent calls must not share one.
 */
#include "Platform/Render/Scale.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform
{
namespace render
{
namespace
{
// Source position of each destination pixel's centre: the left source index and the
// weight (0..256) of its right neighbour, in 8-bit steps.
struct STap
{
    int i0, i1;
    uint32_t w;
};

void Taps(int srcSize, int dstSize, std::vector<STap>& taps)
{
    taps.resize(size_t(dstSize));
    // 16.16 fixed point: (d + 0.5) * src / dst - 0.5.
    const int64_t step = (int64_t(srcSize) << 16) / dstSize;
    // Half a step minus half a source pixel lines up the centres. Scaling 2 to 4 gives step 32768
    // and positions -16384, 16384, 49152 and 81920: pixel 0 alone, then pixels 0 and 1 with
    // weights 64 and 192, then pixel 1 alone.
    int64_t pos = step / 2 - 32768;
    for (int d = 0; d < dstSize; ++d, pos += step)
    {
        STap t;
        if (pos <= 0)
            t = {0, 0, 0};
        else
        {
            const int i = int(pos >> 16);
            // The last source pixel has no right neighbour, so reading i + 1 here would leave the
            // row.
            if (i >= srcSize - 1)
                t = {srcSize - 1, srcSize - 1, 0};
            else
                t = {i, i + 1, uint32_t((pos >> 8) & 0xFF)};
        }
        // Weights of 0 or 256 read one pixel only.
        if (t.w == 0)
            t.i1 = t.i0;
        taps[size_t(d)] = t;
    }
}

inline DWORD Lerp(DWORD a, DWORD b, uint32_t w) // w in 0..256
{
    const uint32_t iw = 256 - w;
    // Two channels share each multiplication, 16 bits apart. Since the weights add up to 256, a
    // channel sum is at most 255 * 256 = 65280 and cannot carry into its neighbour. Alpha and
    // green need no final shift: their high bytes are already in place.
    const uint32_t rb = ((a & 0x00FF00FF) * iw + (b & 0x00FF00FF) * w) >> 8;
    const uint32_t ag = ((a >> 8) & 0x00FF00FF) * iw + ((b >> 8) & 0x00FF00FF) * w;
    return (rb & 0x00FF00FF) | (ag & 0xFF00FF00);
}

#if defined(__SSE2__)
// Two pixels a step, channels widened to 16 bits; the same sums as Lerp, so the
// same bytes.
inline __m128i Lerp16(__m128i a, __m128i b, __m128i iw, __m128i w)
{
    // Sums reach 65280, so the shift must be the logical one; an arithmetic shift would treat
    // values above 32767 as negative.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
}
#endif

// Horizontal pass. weights holds each destination pixel's weight four times (one a
// channel) as 16-bit lanes.
void ScaleRow(const DWORD* src, const std::vector<STap>& taps, const std::vector<uint16_t>& weights,
              DWORD* out)
{
    const size_t n = taps.size();
    size_t x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    for (; x + 4 <= n; x += 4)
    {
        const STap* t = &taps[x];
        // _mm_set_epi32 takes the highest lane first, hence the reversed order that puts pixel x
        // in the lowest lane.
        const __m128i a =
            _mm_set_epi32(int(src[t[3].i0]), int(src[t[2].i0]), int(src[t[1].i0]), int(src[t[0].i0]));
        const __m128i b =
            _mm_set_epi32(int(src[t[3].i1]), int(src[t[2].i1]), int(src[t[1].i1]), int(src[t[0].i1]));
        // Eight weights cover two pixels: wlo serves x and x + 1, whi serves x + 2 and x + 3,
        // matching the low and high unpacks below.
        const __m128i wlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights[x * 4]));
        const __m128i whi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights[x * 4 + 8]));
        const __m128i lo =
            Lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_sub_epi16(full, wlo), wlo);
        const __m128i hi =
            Lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_sub_epi16(full, whi), whi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#else
    (void)weights;
#endif
    for (; x < n; ++x)
    {
        const STap& t = taps[x];
        out[x] = Lerp(src[t.i0], src[t.i1], t.w);
    }
}

// Vertical pass: one weight for the whole row.
void BlendRows(const DWORD* a, const DWORD* b, uint32_t w, DWORD* out, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), vw = _mm_set1_epi16(short(w)),
                  viw = _mm_set1_epi16(short(256 - w));
    for (; x + 4 <= n; x += 4)
    {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i lo = Lerp16(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), viw, vw);
        const __m128i hi = Lerp16(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), viw, vw);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x)
        out[x] = Lerp(a[x], b[x], w);
}
} // namespace

void ScaleBilinear(const DWORD* src, int sw, int sh, int srcPitch, DWORD* dst, int dw, int dh, int dstPitch,
                   std::vector<DWORD>& scratch)
{
    ScaleBilinearRows(src, sw, sh, srcPitch, dst, dw, dh, dstPitch, 0, dh, scratch);
}

void ScaleBilinearRows(const DWORD* src, int sw, int sh, int srcPitch, DWORD* dst, int dw, int dh,
                       int dstPitch, int y0, int y1, std::vector<DWORD>& scratch)
{
    // Rows outside the picture are dropped; a band left empty writes nothing.
    y0 = y0 < 0 ? 0 : y0;
    y1 = y1 > dh ? dh : y1;
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || y0 >= y1)
        return;
    if (sw == dw && sh == dh)
    {
        for (int y = y0; y < y1; ++y)
            std::memcpy(dst + size_t(y) * dstPitch, src + size_t(y) * srcPitch, size_t(dw) * 4);
        return;
    }
    std::vector<STap> xs, ys;
    Taps(sw, dw, xs);
    // Built for the full height even when only a band is drawn, so a row gets the same taps
    // whichever band it falls in.
    Taps(sh, dh, ys);
    std::vector<uint16_t> weights(xs.size() * 4);
    for (size_t x = 0; x < xs.size(); ++x)
        for (size_t c = 0; c < 4; ++c)
            weights[x * 4 + c] = uint16_t(xs[x].w);
    // Two horizontally scaled source rows, kept while successive destination rows use them.
    scratch.resize(size_t(dw) * 2);
    // Taken after the resize, which may move the storage.
    DWORD* rows[2] = {scratch.data(), scratch.data() + dw};
    // Source row held by each slot; -1 matches no row, so the first lookups always scale.
    int have[2] = {-1, -1};
    for (int y = y0; y < y1; ++y)
    {
        const STap& t = ys[size_t(y)];
        const DWORD* line[2];
        for (int k = 0; k < 2; ++k)
        {
            const int want = k == 0 ? t.i0 : t.i1;
            int slot = have[0] == want ? 0 : have[1] == want ? 1 : -1;
            if (slot < 0)
            {
                // Replace the row the other tap does not need.
                const int other = k == 0 ? t.i1 : t.i0;
                // With rows 0 and 1 held and 1 and 2 wanted, row 1 is found in slot 1 and row 2
                // overwrites slot 0, so one row is scaled instead of two.
                slot = have[0] == other ? 1 : 0;
                ScaleRow(src + size_t(want) * srcPitch, xs, weights, rows[slot]);
                have[slot] = want;
            }
            line[k] = rows[slot];
        }
        DWORD* out = dst + size_t(y) * dstPitch;
        if (t.w == 0)
            std::memcpy(out, line[0], size_t(dw) * 4);
        else
            BlendRows(line[0], line[1], t.w, out, dw);
    }
}
} // namespace render
} // namespace platform

#pragma once
// Pixel kernels of the rasterizer: sampling, colour combine and blending on packed
// 0xAARRGGBB values, and the span loops, specialised by template so that the inner
// loops carry no mode tests. Internal to the render module.
#include <cstddef>
#include <cstdint>

#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace render
{
namespace spans
{
constexpr int kUvBits = 24;  // fraction bits of texel coordinates
constexpr int kColBits = 16; // fraction bits of interpolated colour channels

enum Modulate
{
    kModNone = 0, // texel as is (white vertex colour)
    kModMul = 1,  // tex * vert / 255
    kModAdd = 2,  // min(255, tex + vert), alpha still multiplied
};

struct TexRef
{
    const DWORD* p = nullptr;
    int w = 0, h = 0;
};

// One horizontal run of pixels; values are those of the first pixel.
struct Span
{
    DWORD* dst = nullptr;
    int n = 0;
    int64_t u = 0, v = 0, du = 0, dv = 0; // texel space, kUvBits fraction
    int64_t c[4] = {}, dc[4] = {};        // a, r, g, b, kColBits fraction
    DWORD col = 0;                        // constant vertex colour
    TexRef tex;
};

using SpanFn = void (*)(Span& span);
// A 1:1 run: texel i is src[i * step] (step 0 repeats one texel).
using BlitFn = void (*)(DWORD* dst, const DWORD* src, int step, int n, DWORD col);

// round(a * b / 255) for a, b in 0..255.
inline DWORD Mul255(DWORD a, DWORD b)
{
    const DWORD t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// (s * a + d * (255 - a)) / 255, rounded, per channel; alpha of the result is 0xFF.
inline DWORD BlendAlphaScalar(DWORD d, DWORD s, DWORD a)
{
    const DWORD ia = 255 - a;
    DWORD rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    DWORD g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | (g << 8);
}

#if defined(__SSE2__)
inline DWORD BlendAlphaSse(DWORD d, DWORD s, DWORD a)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sd =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(s)), _mm_cvtsi32_si128(int(d))), zero);
    const __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(short(a)), _mm_set1_epi16(short(255 - a)));
    __m128i x = _mm_mullo_epi16(sd, w);
    x = _mm_add_epi16(_mm_add_epi16(x, _mm_srli_si128(x, 8)), _mm_set1_epi16(128));
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return 0xFF000000u | DWORD(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
}
#endif

inline DWORD BlendAlpha(DWORD d, DWORD s, DWORD a)
{
#if defined(__SSE2__)
    return BlendAlphaSse(d, s, a);
#else
    return BlendAlphaScalar(d, s, a);
#endif
}

// min(255, d + s * a / 255) per channel; alpha of the result is 0xFF.
inline DWORD BlendAdd(DWORD d, DWORD s, DWORD a)
{
    DWORD rb = (s & 0xFF00FFu) * a + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    DWORD g = ((s >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    rb += d & 0xFF00FFu;
    g += (d >> 8) & 0xFFu;
    const DWORD over = rb & 0x01000100u;
    rb = (rb | (over - (over >> 8))) & 0xFF00FFu;
    if (g > 255)
        g = 255;
    return 0xFF000000u | rb | (g << 8);
}

template <int M> inline DWORD Combine(DWORD t, DWORD c)
{
    if (M == kModNone)
        return t;
    const DWORD a = Mul255(t >> 24, c >> 24);
    DWORD r, g, b;
    if (M == kModMul)
    {
        r = Mul255((t >> 16) & 0xFF, (c >> 16) & 0xFF);
        g = Mul255((t >> 8) & 0xFF, (c >> 8) & 0xFF);
        b = Mul255(t & 0xFF, c & 0xFF);
    }
    else
    {
        r = ((t >> 16) & 0xFF) + ((c >> 16) & 0xFF);
        g = ((t >> 8) & 0xFF) + ((c >> 8) & 0xFF);
        b = (t & 0xFF) + (c & 0xFF);
        r = r > 255 ? 255 : r;
        g = g > 255 ? 255 : g;
        b = b > 255 ? 255 : b;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

template <bool Alpha> inline void Put(DWORD& d, DWORD src)
{
    const DWORD a = src >> 24;
    if (a == 0)
        return;
    if (Alpha)
        d = a == 255 ? (src | 0xFF000000u) : BlendAlpha(d, src, a);
    else
        d = BlendAdd(d, src, a);
}

template <bool Clamp> inline int Address(int64_t i, int n)
{
    if (Clamp)
        return i < 0 ? 0 : (i >= n ? n - 1 : int(i));
    // Spans start inside the first period, so one step back or forth is the usual case.
    if (uint64_t(i) < uint64_t(n))
        return int(i);
    if (i < 0 && i >= -int64_t(n))
        return int(i + n);
    if (i >= n && i < 2 * int64_t(n))
        return int(i - n);
    const int64_t r = i % n;
    return int(r < 0 ? r + n : r);
}

// Sum of four texels weighted w00..w11 (adding to 256), rounded, on all channels.
inline DWORD Weigh(DWORD t00, DWORD t01, DWORD t10, DWORD t11, DWORD w00, DWORD w01, DWORD w10, DWORD w11)
{
    const DWORD m = 0xFF00FFu;
    const DWORD rb = ((t00 & m) * w00 + (t01 & m) * w01 + (t10 & m) * w10 + (t11 & m) * w11 + 0x800080u) >> 8;
    const DWORD ag = (((t00 >> 8) & m) * w00 + ((t01 >> 8) & m) * w01 + ((t10 >> 8) & m) * w10 +
                      ((t11 >> 8) & m) * w11 + 0x800080u) >>
                     8;
    return (rb & m) | ((ag & m) << 8);
}

#if defined(__SSE2__)
// The same sums as Weigh. Each row holds two texels in its low 8 bytes: the
// channels are interleaved so that one multiply-add weighs both.
inline DWORD WeighSse(__m128i row0, __m128i row1, DWORD w00, DWORD w01, DWORD w10, DWORD w11)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi8(_mm_unpacklo_epi8(row0, _mm_srli_si128(row0, 4)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_unpacklo_epi8(row1, _mm_srli_si128(row1, 4)), zero);
    const __m128i wa = _mm_shuffle_epi32(_mm_cvtsi32_si128(int(w00 | (w01 << 16))), 0);
    const __m128i wb = _mm_shuffle_epi32(_mm_cvtsi32_si128(int(w10 | (w11 << 16))), 0);
    __m128i sum = _mm_add_epi32(_mm_madd_epi16(a, wa), _mm_madd_epi16(b, wb));
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(128)), 8);
    sum = _mm_packs_epi32(sum, sum);
    return DWORD(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

inline __m128i TexelPair(DWORD t0, DWORD t1)
{
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(t0)), _mm_cvtsi32_si128(int(t1)));
}
#endif

// Bilinear sample; texel centres sit on integer coordinates.
template <bool Clamp>
__attribute__((always_inline)) inline DWORD Sample(const TexRef& t, int64_t u, int64_t v)
{
    constexpr int kDrop = kUvBits - 8;
    const int64_t fu = (u + (int64_t(1) << (kDrop - 1))) >> kDrop;
    const int64_t fv = (v + (int64_t(1) << (kDrop - 1))) >> kDrop;
    const int64_t ix = fu >> 8, iy = fv >> 8;
    const DWORD wx = DWORD(fu & 255), wy = DWORD(fv & 255);
    const DWORD w11 = (wx * wy) >> 8, w01 = wx - w11, w10 = wy - w11, w00 = 256 - wx - wy + w11;
    if (uint64_t(ix) < uint64_t(t.w - 1) && uint64_t(iy) < uint64_t(t.h - 1))
    {
        const DWORD* p = t.p + size_t(iy) * size_t(t.w) + size_t(ix);
        // Four transparent texels weigh to alpha 0, which every blend leaves out.
        if (((p[0] | p[1] | p[t.w] | p[t.w + 1]) >> 24) == 0)
            return 0;
#if defined(__SSE2__)
        return WeighSse(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + t.w)), w00, w01, w10, w11);
#else
        return Weigh(p[0], p[1], p[t.w], p[t.w + 1], w00, w01, w10, w11);
#endif
    }
    const int x0 = Address<Clamp>(ix, t.w), x1 = Address<Clamp>(ix + 1, t.w);
    const DWORD* r0 = t.p + size_t(Address<Clamp>(iy, t.h)) * size_t(t.w);
    const DWORD* r1 = t.p + size_t(Address<Clamp>(iy + 1, t.h)) * size_t(t.w);
#if defined(__SSE2__)
    return WeighSse(TexelPair(r0[x0], r0[x1]), TexelPair(r1[x0], r1[x1]), w00, w01, w10, w11);
#else
    return Weigh(r0[x0], r0[x1], r1[x0], r1[x1], w00, w01, w10, w11);
#endif
}

inline DWORD Channel(int64_t c)
{
    const int64_t v = (c + (int64_t(1) << (kColBits - 1))) >> kColBits;
    return v < 0 ? 0 : (v > 255 ? 255 : DWORD(v));
}

// T textured, C constant colour, M modulate, A alpha blend (else additive), K clamp (else wrap).
template <bool T, bool C, int M, bool A, bool K> void DrawSpan(Span& s)
{
    // Locals, so that stores to the framebuffer do not force reloads of the span.
    DWORD* const d = s.dst;
    const int n = s.n;
    const TexRef tex = s.tex;
    const DWORD constCol = s.col;
    int64_t u = s.u, v = s.v;
    const int64_t du = s.du, dv = s.dv;
    int64_t c0 = s.c[0], c1 = s.c[1], c2 = s.c[2], c3 = s.c[3];
    const int64_t dc0 = s.dc[0], dc1 = s.dc[1], dc2 = s.dc[2], dc3 = s.dc[3];
    for (int i = 0; i < n; ++i)
    {
        DWORD col = constCol;
        if (!C)
        {
            col = (Channel(c0) << 24) | (Channel(c1) << 16) | (Channel(c2) << 8) | Channel(c3);
            c0 += dc0;
            c1 += dc1;
            c2 += dc2;
            c3 += dc3;
        }
        DWORD src = col;
        if (T)
        {
            src = Combine<M>(Sample<K>(tex, u, v), col);
            u += du;
            v += dv;
        }
        Put<A>(d[i], src);
    }
}

template <int M, bool A> void DrawBlit(DWORD* d, const DWORD* s, int step, int n, DWORD col)
{
    if (step)
    {
        for (int i = 0; i < n; ++i)
            Put<A>(d[i], Combine<M>(s[i], col));
    }
    else
    {
        const DWORD src = Combine<M>(*s, col);
        for (int i = 0; i < n; ++i)
            Put<A>(d[i], src);
    }
}

// Which kernels the rasterizer picks for new primitives. The AVX2 kernels give the
// same bytes as the generic ones; they exist only where the processor has AVX2.
enum PixelPath
{
    kPathGeneric = 0, // one pixel a step (SSE2 where the build has it)
    kPathAvx2 = 1,    // eight pixels a step for the common sprite spans and 1:1 copies
};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define PLATFORM_RENDER_HAS_AVX2_KERNELS 1
// The AVX2 code lives in target-attributed functions of this header, so that no
// translation unit is built for AVX2 as a whole (its inline helpers could then be
// the copies the linker keeps for every caller).
#define RENDER_AVX2 __attribute__((target("avx2")))
#define RENDER_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace avx2
{
// Per 16-bit lane, t = p + 128 for p up to 255 * 255: (t + (t >> 8)) >> 8, which equals
// t * 257 >> 16 for every such t (one multiply in place of three steps).
RENDER_AVX2_INLINE __m256i Div255x16(__m256i t)
{
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Per 16-bit lane: round(x * y / 255) for x, y in 0..255; exactly Mul255.
RENDER_AVX2_INLINE __m256i Mul255x16(__m256i x, __m256i y)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return Div255x16(t);
}

// Source pixels come unpacked: rb holds b and r, ag holds g and a, one per 16-bit lane.
template <int M> RENDER_AVX2_INLINE void Combine8(__m256i& rb, __m256i& ag, __m256i crb, __m256i cag)
{
    if (M == kModMul)
    {
        rb = Mul255x16(rb, crb);
        ag = Mul255x16(ag, cag);
    }
    else if (M == kModAdd)
    {
        // Colour channels add and saturate; alpha (the high lane of ag) still multiplies.
        const __m256i top = _mm256_set1_epi16(255);
        rb = _mm256_min_epi16(_mm256_add_epi16(rb, crb), top);
        ag = _mm256_blend_epi16(_mm256_min_epi16(_mm256_add_epi16(ag, cag), top), Mul255x16(ag, cag), 0xAA);
    }
}

// Put<A> on eight pixels: alpha 0 keeps the destination, alpha blend or additive otherwise.
template <bool A> RENDER_AVX2_INLINE __m256i Put8(__m256i d, __m256i rb, __m256i ag)
{
    const __m256i m = _mm256_set1_epi32(0x00FF00FF);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    // The alpha (byte 2 of each ag lane) into both 16-bit lanes of its pixel.
    const __m256i a2 =
        _mm256_shuffle_epi8(ag, _mm256_setr_epi8(2, -1, 2, -1, 6, -1, 6, -1, 10, -1, 10, -1, 14, -1, 14, -1,
                                                 2, -1, 2, -1, 6, -1, 6, -1, 10, -1, 10, -1, 14, -1, 14, -1));
    __m256i out;
    if (A)
    {
        const __m256i ia2 = _mm256_sub_epi16(_mm256_set1_epi16(255), a2);
        const __m256i drb = _mm256_and_si256(d, m), dag = _mm256_srli_epi16(d, 8);
        const __m256i half = _mm256_set1_epi16(128);
        __m256i xrb = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(rb, a2), _mm256_mullo_epi16(drb, ia2)), half);
        __m256i xag = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(ag, a2), _mm256_mullo_epi16(dag, ia2)), half);
        xrb = Div255x16(xrb);
        xag = Div255x16(xag);
        out = _mm256_or_si256(_mm256_or_si256(xrb, _mm256_slli_epi32(xag, 8)), opaque);
    }
    else
    {
        const __m256i s = _mm256_or_si256(Mul255x16(rb, a2), _mm256_slli_epi32(Mul255x16(ag, a2), 8));
        out = _mm256_or_si256(_mm256_adds_epu8(d, s), opaque);
    }
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(a2, _mm256_setzero_si256()));
}

// Address<K> per lane, for wrap within one period either side.
template <bool K> RENDER_AVX2_INLINE __m256i Address8(__m256i i, __m256i n)
{
    const __m256i last = _mm256_sub_epi32(n, _mm256_set1_epi32(1));
    if (K)
        return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
    const __m256i below = _mm256_cmpgt_epi32(_mm256_setzero_si256(), i), above = _mm256_cmpgt_epi32(i, last);
    return _mm256_sub_epi32(_mm256_add_epi32(i, _mm256_and_si256(below, n)), _mm256_and_si256(above, n));
}

// Weigh on two channels per texel, one per 16-bit lane: the weights add to 256, so no lane carries.
RENDER_AVX2_INLINE __m256i Weigh8(__m256i t00, __m256i t01, __m256i t10, __m256i t11, __m256i w00,
                                  __m256i w01, __m256i w10, __m256i w11)
{
    const __m256i x =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t00, w00), _mm256_mullo_epi16(t01, w01)),
                         _mm256_add_epi16(_mm256_mullo_epi16(t10, w10), _mm256_mullo_epi16(t11, w11)));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(0x80)), 8);
}

// Texel pairs r[k], r[k + 1] for four offsets: pairs j and k in the low half, l and m in the high.
RENDER_AVX2_INLINE __m256i Pairs4(const int* r, unsigned j, unsigned k, unsigned l, unsigned m)
{
    auto pair = [](const int* q) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)); };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(pair(r + j), pair(r + k))),
                                   _mm_unpacklo_epi64(pair(r + l), pair(r + m)), 1);
}

// Eight texels r[i[k]] (offsets 0 or more: unsigned, so that they need no sign extension).
RENDER_AVX2_INLINE __m256i Gather8(const int* r, __m256i i)
{
    alignas(32) unsigned o[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(o), i);
    return _mm256_setr_epi32(r[o[0]], r[o[1]], r[o[2]], r[o[3]], r[o[4]], r[o[5]], r[o[6]], r[o[7]]);
}

// Left and right texels of eight pairs, the first from lo, the second from hi.
RENDER_AVX2_INLINE __m256i Lefts(__m256i lo, __m256i hi)
{
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi), 0x88));
}
RENDER_AVX2_INLINE __m256i Rights(__m256i lo, __m256i hi)
{
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi), 0xDD));
}

template <int M, bool A, bool K> RENDER_AVX2 void DrawSpan(Span& s)
{
    DWORD* const d = s.dst;
    const int n = s.n;
    const TexRef tex = s.tex;
    const DWORD col = s.col;
    int64_t u = s.u, v = s.v;
    const int64_t du = s.du, dv = s.dv;
    constexpr int64_t kHalf = int64_t(1) << 15;
    constexpr int64_t kStepLimit = int64_t(1) << 27; // seven steps and a fraction fit 32-bit lanes
    constexpr int64_t kFit = int64_t(1) << 30;
    int i = 0;
    if (n >= 4 && du > -kStepLimit && du < kStepLimit && dv > -kStepLimit && dv < kStepLimit && tex.w >= 2 &&
        tex.h >= 2 && tex.w <= (1 << 14) && tex.h <= (1 << 14))
    {
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i laneDu = _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(du)));
        const __m256i laneDv = _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(dv)));
        const __m256i width = _mm256_set1_epi32(tex.w), height = _mm256_set1_epi32(tex.h);
        const __m256i m = _mm256_set1_epi32(0x00FF00FF);
        const __m256i dupLow = _mm256_setr_epi8(0, -1, 0, -1, 4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12, -1, 0,
                                                -1, 0, -1, 4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12, -1);
        const __m256i crb = _mm256_set1_epi32(int(col & 0xFF00FFu)),
                      cag = _mm256_set1_epi32(int((col >> 8) & 0xFF00FFu));
        const __m256i lastX = _mm256_set1_epi32(tex.w - 2), lastY = _mm256_set1_epi32(tex.h - 2);
        auto fits = [](int64_t f, int size)
        { return f > -kFit && f < kFit && (K || ((f >> 8) >= -size && (f >> 8) < 2 * int64_t(size) - 1)); };
        const int64_t uEnd = u + int64_t(n - 1) * du, vEnd = v + int64_t(n - 1) * dv;
        const bool spanFits = fits((u + kHalf) >> 16, tex.w) && fits((uEnd + kHalf) >> 16, tex.w) &&
                              fits((v + kHalf) >> 16, tex.h) && fits((vEnd + kHalf) >> 16, tex.h);
        const int* const p00 = reinterpret_cast<const int*>(tex.p);
        const int* const p10 = p00 + tex.w;
        __m256i ldu = laneDu, ldv = laneDv, keep = _mm256_set1_epi32(-1);
        int last = 7;
        for (; i < n; i += 8, u += 8 * du, v += 8 * dv)
        {
            if (n - i < 8)
            {
                // The last group: its spare lanes repeat the last pixel and are not stored.
                last = n - i - 1;
                const __m256i lanes = _mm256_min_epi32(lane, _mm256_set1_epi32(last));
                ldu = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(du)));
                ldv = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(dv)));
                keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(last + 1), lane);
            }
            // Sampling is linear, so what holds at both ends of the group (or the span) holds for
            // all of it. Outside the interior: 32-bit lanes, and for wrap at most one period either side.
            if (!spanFits)
            {
                const int64_t fu0 = (u + kHalf) >> 16, fu7 = (u + last * du + kHalf) >> 16;
                const int64_t fv0 = (v + kHalf) >> 16, fv7 = (v + last * dv + kHalf) >> 16;
                if (!(fits(fu0, tex.w) && fits(fu7, tex.w) && fits(fv0, tex.h) && fits(fv7, tex.h)))
                {
                    int64_t uu = u, vv = v;
                    for (int k = i; k <= i + last; ++k, uu += du, vv += dv)
                        Put<A>(d[k], Combine<M>(Sample<K>(tex, uu, vv), col));
                    continue;
                }
            }
            // (u + half) >> 16 split into a whole part and a 32-bit remainder: exact.
            const __m256i fu = _mm256_add_epi32(
                _mm256_set1_epi32(int(u >> 16)),
                _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(int((u & 0xFFFF) + kHalf)), ldu), 16));
            const __m256i fv = _mm256_add_epi32(
                _mm256_set1_epi32(int(v >> 16)),
                _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(int((v & 0xFFFF) + kHalf)), ldv), 16));
            const __m256i ix = _mm256_srai_epi32(fu, 8), iy = _mm256_srai_epi32(fv, 8);
            // Every lane with 0 <= ix <= w - 2 and 0 <= iy <= h - 2 (negatives are large unsigned).
            const __m256i in = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(ix, lastX), ix),
                                                _mm256_cmpeq_epi32(_mm256_min_epu32(iy, lastY), iy));
            __m256i t00, t01, t10, t11;
            if (_mm256_movemask_epi8(in) == -1)
            {
                // Texel pairs side by side: one 64-bit load each, then split into left and right.
                const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iy, width), ix);
                // Scalar 64-bit loads beat the hardware gathers here.
                alignas(32) unsigned o[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(o), at);
                const __m256i a0 = Pairs4(p00, o[0], o[1], o[4], o[5]),
                              a1 = Pairs4(p00, o[2], o[3], o[6], o[7]);
                const __m256i b0 = Pairs4(p10, o[0], o[1], o[4], o[5]),
                              b1 = Pairs4(p10, o[2], o[3], o[6], o[7]);
                t00 = Lefts(a0, a1);
                t01 = Rights(a0, a1);
                t10 = Lefts(b0, b1);
                t11 = Rights(b0, b1);
            }
            else
            {
                const __m256i one = _mm256_set1_epi32(1);
                const __m256i x0 = Address8<K>(ix, width);
                const __m256i y0 = _mm256_mullo_epi32(Address8<K>(iy, height), width);
                const __m256i y1 = _mm256_mullo_epi32(Address8<K>(_mm256_add_epi32(iy, one), height), width);
                // Pairs from ps = min(x0, w - 2), which always fit in the row. x0 is the pair's
                // right texel only in the last column; x1 is ps or ps + 1 under clamp, and under
                // wrap ps + 1 but in the last column, where it is the row's first texel.
                const __m256i ps = _mm256_min_epi32(x0, lastX);
                alignas(32) unsigned o[8], q[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(o), _mm256_add_epi32(y0, ps));
                _mm256_store_si256(reinterpret_cast<__m256i*>(q), _mm256_add_epi32(y1, ps));
                const __m256i a0 = Pairs4(p00, o[0], o[1], o[4], o[5]),
                              a1 = Pairs4(p00, o[2], o[3], o[6], o[7]);
                const __m256i b0 = Pairs4(p00, q[0], q[1], q[4], q[5]),
                              b1 = Pairs4(p00, q[2], q[3], q[6], q[7]);
                const __m256i l0 = Lefts(a0, a1), r0 = Rights(a0, a1), l1 = Lefts(b0, b1),
                              r1 = Rights(b0, b1);
                const __m256i lastColumn = _mm256_cmpgt_epi32(x0, ps);
                t00 = _mm256_blendv_epi8(l0, r0, lastColumn);
                t10 = _mm256_blendv_epi8(l1, r1, lastColumn);
                if (K)
                {
                    const __m256i right =
                        _mm256_cmpgt_epi32(Address8<K>(_mm256_add_epi32(ix, one), width), ps);
                    t01 = _mm256_blendv_epi8(l0, r0, right);
                    t11 = _mm256_blendv_epi8(l1, r1, right);
                }
                else if (_mm256_testz_si256(lastColumn, lastColumn))
                {
                    t01 = r0;
                    t11 = r1;
                }
                else
                {
                    // Scalar loads: the hardware gathers are slower on this processor.
                    t01 = _mm256_blendv_epi8(r0, Gather8(p00, y0), lastColumn);
                    t11 = _mm256_blendv_epi8(r1, Gather8(p00, y1), lastColumn);
                }
            }
            // The weights in both 16-bit lanes of each pixel (the low byte of fu and fv, twice).
            const __m256i wx = _mm256_shuffle_epi8(fu, dupLow), wy = _mm256_shuffle_epi8(fv, dupLow);
            const __m256i k11 = _mm256_srli_epi16(_mm256_mullo_epi16(wx, wy), 8);
            const __m256i k01 = _mm256_sub_epi16(wx, k11), k10 = _mm256_sub_epi16(wy, k11);
            const __m256i k00 =
                _mm256_sub_epi16(_mm256_add_epi16(_mm256_set1_epi16(256), k11), _mm256_add_epi16(wx, wy));
            __m256i rb = Weigh8(_mm256_and_si256(t00, m), _mm256_and_si256(t01, m), _mm256_and_si256(t10, m),
                                _mm256_and_si256(t11, m), k00, k01, k10, k11);
            __m256i ag = Weigh8(_mm256_srli_epi16(t00, 8), _mm256_srli_epi16(t01, 8),
                                _mm256_srli_epi16(t10, 8), _mm256_srli_epi16(t11, 8), k00, k01, k10, k11);
            Combine8<M>(rb, ag, crb, cag);
            if (last == 7)
            {
                __m256i* const q = reinterpret_cast<__m256i*>(d + i);
                _mm256_storeu_si256(q, Put8<A>(_mm256_loadu_si256(q), rb, ag));
            }
            else
            {
                int* const q = reinterpret_cast<int*>(d + i);
                _mm256_maskstore_epi32(q, keep, Put8<A>(_mm256_maskload_epi32(q, keep), rb, ag));
            }
        }
        return;
    }
    for (; i < n; ++i, u += du, v += dv)
        Put<A>(d[i], Combine<M>(Sample<K>(tex, u, v), col));
}

template <int M, bool A> RENDER_AVX2 void DrawBlit(DWORD* d, const DWORD* s, int step, int n, DWORD col)
{
    if (!step)
    {
        spans::DrawBlit<M, A>(d, s, step, n, col);
        return;
    }
    const __m256i m = _mm256_set1_epi32(0x00FF00FF);
    const __m256i alphas = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i crb = _mm256_set1_epi32(int(col & 0xFF00FFu)),
                  cag = _mm256_set1_epi32(int((col >> 8) & 0xFF00FFu));
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i ta = _mm256_and_si256(t, alphas);
        if (_mm256_testz_si256(ta, ta))
            continue;
        __m256i* const q = reinterpret_cast<__m256i*>(d + i);
        if (M == kModNone && A && _mm256_movemask_epi8(_mm256_cmpeq_epi32(ta, alphas)) == -1)
        {
            _mm256_storeu_si256(q, t); // opaque copy
            continue;
        }
        __m256i rb = _mm256_and_si256(t, m), ag = _mm256_srli_epi16(t, 8);
        Combine8<M>(rb, ag, crb, cag);
        _mm256_storeu_si256(q, Put8<A>(_mm256_loadu_si256(q), rb, ag));
    }
    for (; i < n; ++i)
        Put<A>(d[i], Combine<M>(s[i], col));
}
} // namespace avx2

inline bool CpuHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
inline bool CpuHasAvx2()
{
    return false;
}
#endif

inline std::atomic<int>& PathSetting()
{
    static std::atomic<int> path{CpuHasAvx2() ? kPathAvx2 : kPathGeneric};
    return path;
}

namespace pick
{
template <bool T, bool C, int M, bool A> SpanFn K(bool k)
{
    return k ? &DrawSpan<T, C, M, A, true> : &DrawSpan<T, C, M, A, false>;
}
template <bool T, bool C, int M> SpanFn A(bool a, bool k)
{
    return a ? K<T, C, M, true>(k) : K<T, C, M, false>(k);
}
template <bool T, bool C> SpanFn M(int m, bool a, bool k)
{
    switch (m)
    {
    case kModMul:
        return A<T, C, kModMul>(a, k);
    case kModAdd:
        return A<T, C, kModAdd>(a, k);
    default:
        return A<T, C, kModNone>(a, k);
    }
}
} // namespace pick

// path: kPathGeneric or kPathAvx2 (as PathSetting held when the primitive was recorded).
inline SpanFn PickSpan(bool textured, bool constColour, int mod, bool alpha, bool clamp, int path)
{
    (void)path;
#if defined(PLATFORM_RENDER_HAS_AVX2_KERNELS)
    if (textured && constColour && path == kPathAvx2)
    {
        if (mod == kModAdd)
            return alpha ? (clamp ? &avx2::DrawSpan<kModAdd, true, true>
                                  : &avx2::DrawSpan<kModAdd, true, false>)
                         : (clamp ? &avx2::DrawSpan<kModAdd, false, true>
                                  : &avx2::DrawSpan<kModAdd, false, false>);
        if (mod == kModMul)
            return alpha ? (clamp ? &avx2::DrawSpan<kModMul, true, true>
                                  : &avx2::DrawSpan<kModMul, true, false>)
                         : (clamp ? &avx2::DrawSpan<kModMul, false, true>
                                  : &avx2::DrawSpan<kModMul, false, false>);
        return alpha
                   ? (clamp ? &avx2::DrawSpan<kModNone, true, true> : &avx2::DrawSpan<kModNone, true, false>)
                   : (clamp ? &avx2::DrawSpan<kModNone, false, true>
                            : &avx2::DrawSpan<kModNone, false, false>);
    }
#endif
    if (!textured)
        return constColour ? pick::A<false, true, kModNone>(alpha, false)
                           : pick::A<false, false, kModNone>(alpha, false);
    return constColour ? pick::M<true, true>(mod, alpha, clamp) : pick::M<true, false>(mod, alpha, clamp);
}

inline BlitFn PickBlit(int mod, bool alpha)
{
#if defined(PLATFORM_RENDER_HAS_AVX2_KERNELS)
    if (PathSetting().load(std::memory_order_relaxed) == kPathAvx2)
    {
        if (mod == kModAdd)
            return alpha ? &avx2::DrawBlit<kModAdd, true> : &avx2::DrawBlit<kModAdd, false>;
        if (mod == kModMul)
            return alpha ? &avx2::DrawBlit<kModMul, true> : &avx2::DrawBlit<kModMul, false>;
        return alpha ? &avx2::DrawBlit<kModNone, true> : &avx2::DrawBlit<kModNone, false>;
    }
#endif
    switch (mod)
    {
    case kModMul:
        return alpha ? &DrawBlit<kModMul, true> : &DrawBlit<kModMul, false>;
    case kModAdd:
        return alpha ? &DrawBlit<kModAdd, true> : &DrawBlit<kModAdd, false>;
    default:
        return alpha ? &DrawBlit<kModNone, true> : &DrawBlit<kModNone, false>;
    }
}
} // namespace spans
} // namespace render
} // namespace platform

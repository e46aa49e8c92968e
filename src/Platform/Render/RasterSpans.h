#pragma once
// Pixel kernels of the rasterizer: sampling, colour combine and blending on packed
// 0xAARRGGBB values, and the span loops, specialised by template so that the inner
// loops carry no mode tests. Internal to the render module.
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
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
    const __m128i sd = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(s)), _mm_cvtsi32_si128(int(d))),
                                         zero);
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

template <int M>
inline DWORD Combine(DWORD t, DWORD c)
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

template <bool Alpha>
inline void Put(DWORD& d, DWORD src)
{
    const DWORD a = src >> 24;
    if (a == 0)
        return;
    if (Alpha)
        d = a == 255 ? (src | 0xFF000000u) : BlendAlpha(d, src, a);
    else
        d = BlendAdd(d, src, a);
}

template <bool Clamp>
inline int Address(int64_t i, int n)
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
                      ((t11 >> 8) & m) * w11 + 0x800080u) >> 8;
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
template <bool T, bool C, int M, bool A, bool K>
void DrawSpan(Span& s)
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

template <int M, bool A>
void DrawBlit(DWORD* d, const DWORD* s, int step, int n, DWORD col)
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

namespace pick
{
template <bool T, bool C, int M, bool A>
SpanFn K(bool k)
{
    return k ? &DrawSpan<T, C, M, A, true> : &DrawSpan<T, C, M, A, false>;
}
template <bool T, bool C, int M>
SpanFn A(bool a, bool k)
{
    return a ? K<T, C, M, true>(k) : K<T, C, M, false>(k);
}
template <bool T, bool C>
SpanFn M(int m, bool a, bool k)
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

inline SpanFn PickSpan(bool textured, bool constColour, int mod, bool alpha, bool clamp)
{
    if (!textured)
        return constColour ? pick::A<false, true, kModNone>(alpha, false)
                           : pick::A<false, false, kModNone>(alpha, false);
    return constColour ? pick::M<true, true>(mod, alpha, clamp) : pick::M<true, false>(mod, alpha, clamp);
}

inline BlitFn PickBlit(int mod, bool alpha)
{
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

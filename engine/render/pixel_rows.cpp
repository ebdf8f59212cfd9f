/*
 * Blends or stores rows of 32-bit pixels in place, taking the widest vector step the build or
 * processor offers and finishing with narrower ones. The steps share one index, so each starts at
 * the pixel where the last stopped. They must give identical results, or a seam would show where
 * one hands over to the next. Loads and stores are unaligned, so a row may start at any pixel. The
 * only state is two answers worked out once: whether the processor has AVX2, and whether SDL's own
 * blit agrees with blendPixels, which is found by running both on a test picture.
 */
#include "engine/render/pixel_rows.h"

#include <SDL.h>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace eng::pixel_rows {

namespace {

// x / 255 for 0 <= x <= 255 * 255, without a division.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

}  // namespace

void blendFill(uint32_t* row, size_t n, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t inva = 255u - a;
    // The colour's share is the same for the whole row, so it is divided once here. With r 200, a
    // 128 and a row value of 50: pr is 25600 / 255 = 100, the row keeps 50 * 127 / 255 = 24, and
    // the sum is 124.
    const uint32_t pr = r * uint32_t{a} / 255, pg = g * uint32_t{a} / 255, pb = b * uint32_t{a} / 255;
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes; the top byte is multiplied by 0.
    const auto k = static_cast<short>(inva);
    const __m128i mul = _mm_setr_epi16(k, k, k, 0, k, k, k, 0);
    // Lanes run blue, green, red, unused, because the lowest byte of a little-endian pixel comes
    // first.
    const __m128i add = _mm_setr_epi16(static_cast<short>(pb), static_cast<short>(pg), static_cast<short>(pr), 0,
                                       static_cast<short>(pb), static_cast<short>(pg), static_cast<short>(pr), 0);
    // x / 255 is (x * 0x8081) >> 23 for every 16-bit x.
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081)), zero = _mm_setzero_si128();
    auto half = [&](__m128i v) {
        // The product is at most 255 * 255 = 65025, so it fits an unsigned 16-bit lane. The high
        // half of the multiply already shifts by 16, and 7 more make the 23.
        v = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(v, mul), magic), 7);
        return _mm_add_epi16(v, add);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i lo = half(_mm_unpacklo_epi8(v, zero)), hi = half(_mm_unpackhi_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t d = row[i];
        // The two shares are at most 255 - a and a, so a channel never exceeds 255 or carries into
        // its neighbour. The top byte is left out and becomes 0, as in the vector loop.
        row[i] = (div255(((d >> 16) & 0xFF) * inva) + pr) << 16 | (div255(((d >> 8) & 0xFF) * inva) + pg) << 8 |
                 (div255((d & 0xFF) * inva) + pb);
    }
}

namespace {

// Meant for alpha 1 to 254. At the ends the shifts lose one: 255 at alpha 255 gives 65025 >> 8 =
// 254, so callers handle 0 and 255 themselves. With s 200, a 128 and d 100 a channel is 100 + 49 =
// 149.
inline uint32_t blendPixel(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24, inv = 255 - a;
    auto lane = [&](int shift, uint32_t sa) {
        return (((s >> shift) & 0xFF) * sa >> 8) + (((d >> shift) & 0xFF) * inv >> 8);
    };
    return lane(24, 255) << 24 | lane(16, a) << 16 | lane(8, a) << 8 | lane(0, a);
}

}  // namespace

void fill(uint32_t* row, size_t n, uint32_t value) {
    size_t i = 0;
#if defined(__SSE2__)
    // Plain stores, not streaming ones: the picture stays in the cache for the blends after.
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i + 4), v);
    }
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
#endif
    for (; i < n; ++i) row[i] = value;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define TRAPLINE_BLEND_AVX2 1
// The same arithmetic eight pixels a step, on processors that have AVX2 (the
// 256-bit unpack and pack work within each 128-bit half, so order is kept).
__attribute__((target("avx2"))) size_t blendPixelsAvx2(uint32_t* row, const uint32_t* src, size_t n) {
    size_t i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lane255 = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    const __m256i all255 = _mm256_set1_epi16(255);
    const auto half = [&](__m256i s, __m256i d) __attribute__((target("avx2"))) {
        // Copies each pixel's alpha, its fourth lane, into all four of its lanes.
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
        // The OR turns the alpha lane's own multiplier into 255, as blendPixel does for the top
        // byte. The XOR is 255 - a, as a is at most 255.
        const __m256i sa = _mm256_or_si256(a, lane255), inv = _mm256_xor_si256(a, all255);
        return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, sa), 8),
                                _mm256_srli_epi16(_mm256_mullo_epi16(d, inv), 8));
    };
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        const __m256i blended = _mm256_packus_epi16(half(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                                    half(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        const __m256i none = _mm256_cmpeq_epi32(alpha, zero), full = _mm256_cmpeq_epi32(alpha, alphaMask);
        // The masks are all ones or all zeros across a pixel, so the bytewise choice takes whole
        // pixels. No pixel is in both masks.
        __m256i out = _mm256_blendv_epi8(blended, s, full);
        out = _mm256_blendv_epi8(out, d, none);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), out);
    }
    return i;
}

bool hasAvx2() {
    // Asked at run time because the build itself may target processors without AVX2; the static
    // keeps the answer, so later rows cost one test.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void blendPixels(uint32_t* row, const uint32_t* src, size_t n) {
    size_t i = 0;
#if defined(TRAPLINE_BLEND_AVX2)
    // A row of 15 goes 8 pixels here, 4 in the SSE2 loop and 3 through the copies below; a single
    // leftover pixel falls to the scalar loop.
    if (n >= 8 && hasAvx2()) i = blendPixelsAvx2(row, src, n);
#endif
#if defined(__SSE2__)
    // Two pixels a half; blends all four lanes, then keeps what alpha 0 and 255 keep.
    const __m128i zero = _mm_setzero_si128(), lane255 = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i all255 = _mm_set1_epi16(255);
    auto half = [&](__m128i s, __m128i d) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i sa = _mm_or_si128(a, lane255), inv = _mm_xor_si128(a, all255);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sa), 8), _mm_srli_epi16(_mm_mullo_epi16(d, inv), 8));
    };
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i blended = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                                 half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        const __m128i none = _mm_cmpeq_epi32(alpha, zero), full = _mm_cmpeq_epi32(alpha, alphaMask);
        // SSE2 has no blend instruction, so each choice is built from and, andnot and or.
        __m128i out = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, blended));
        out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), out);
    }
    if (n - i > 1) {
        // The last two or three through the same four-pixel step, on copies
        // (a clear source pixel keeps its copy): most runs are short soft
        // edges, and one pixel at a time cost more than all the rest.
        uint32_t s4[4] = {0, 0, 0, 0}, d4[4] = {0, 0, 0, 0};
        const size_t left = n - i;
        for (size_t k = 0; k < left; ++k) s4[k] = src[i + k], d4[k] = row[i + k];
        // Goes one call deep at most: four pixels skip the AVX2 step, fill one SSE2 step and leave
        // nothing over. The copies keep it from touching memory past the end of either row.
        blendPixels(d4, s4, 4);
        for (size_t k = 0; k < left; ++k) row[i + k] = d4[k];
        return;
    }
#endif
    for (; i < n; ++i) {
        const uint32_t s = src[i], a = s >> 24;
        if (a == 255) row[i] = s;
        else if (a) row[i] = blendPixel(row[i], s);
    }
}

bool blendsLikeSdl() {
    static const bool same = [] {
        // Every alpha over light, dark and mixed pixels, through SDL's own blit.
        constexpr int W = 259, H = 4;  // not a multiple of four: the tail of a row too
        // If either surface or the blit fails, the answer is false, the same as for a mismatch.
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
        bool ok = src && dst;
        if (ok) {
            const uint32_t colours[H] = {0xFFFFFF, 0x000000, 0xF3E6CC, 0x2E2A26};
            std::vector<uint32_t> before(W * H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    auto* s = static_cast<uint32_t*>(src->pixels) + y * src->pitch / 4;
                    auto* d = static_cast<uint32_t*>(dst->pixels) + y * dst->pitch / 4;
                    // Alpha runs 0 to 255 along x, then 0, 1, 2 in the tail. The source takes the
                    // next row's colour, so black lands on white, and the XOR varies the channels
                    // from pixel to pixel.
                    s[x] = static_cast<uint32_t>(x & 0xFF) << 24 | ((colours[(y + 1) % H] ^ static_cast<uint32_t>(x * 0x010203)) & 0xFFFFFFu);
                    // The blit overwrites dst, so the same starting pixels are kept for
                    // blendPixels to work on.
                    d[x] = before[y * W + x] = colours[y] ^ static_cast<uint32_t>(x * 0x030201 & 0xFFFFFF);
                }
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
            ok = SDL_BlitSurface(src, nullptr, dst, nullptr) == 0;
            for (int y = 0; ok && y < H; ++y) {
                const auto* s = static_cast<const uint32_t*>(src->pixels) + y * src->pitch / 4;
                const auto* d = static_cast<const uint32_t*>(dst->pixels) + y * dst->pitch / 4;
                blendPixels(&before[y * W], s, W);
                // Compares colour only, as the top byte of the destination format is unused and
                // may differ.
                for (int x = 0; x < W; ++x) ok = ok && (before[y * W + x] & 0xFFFFFF) == (d[x] & 0xFFFFFF);
            }
        }
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        return ok;
    }();
    return same;
}

}  // namespace eng::pixel_rows

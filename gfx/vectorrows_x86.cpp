// vectorrows_x86.cpp -- a 32-bit window's rows in AVX2, chosen where the
// processor has it.
//
// Every byte of the picture is a weighed share of two bytes, x * w + y *
// (256 - w) over 256, pure blocks included (weighed half and half against
// themselves), so a row takes one pass with no gathering of the blended
// columns. vpmaddubsw multiplies unsigned weights by signed bytes and adds
// each pair: with both bytes moved down by 128 the sum is the share less
// 32768, which never leaves 16 bits, and shifting it down by 8 and moving
// back by 128 gives the share rounded down, exactly as rows.cpp's own
// rows round it.
#include <immintrin.h>

#include "gfx/vectorrows.h"

// Each column's game pixels counted from the first the group shows, both
// in one index, since vpermd reads only an index's low 3 bits, and its
// weights in the order vpunpcklbw and vpunpckhbw lay the pairs of bytes:
// the low half holds pixels 0, 1, 4 and 5 of the eight, the high half 2, 3,
// 6 and 7.
static bool groups(const blockweight *table, int out, blockgroup *g) {
    const int n = (out + 7) / 8;
    if (out < 8) return false;
    for (int k = 0; k < n; k++) {
        const int at = k < n - 1 ? 8 * k : out - 8;
        blockgroup &e = g[k];
        e.at = at;
        e.from = table[at].from;
        for (int c = 0; c < 8; c++) {
            const blockweight &t = table[at + c];
            const bool pure = t.w == BLOCKONE;
            const int left = t.from - e.from, right = left + (pure ? 0 : 1);
            if (right > 7) return false;
            e.index[c] = left | right << 8;
            const int wl = pure ? BLOCKONE / 2 : t.w, wr = BLOCKONE - wl;
            uint8_t *w = e.weights[(c >> 1) & 1] + 8 * ((c & 1) + 2 * (c >> 2));
            for (int b = 0; b < 4; b++) {
                w[2 * b] = static_cast<uint8_t>(wl);
                w[2 * b + 1] = static_cast<uint8_t>(wr);
            }
        }
    }
    return true;
}

// Pairs of bytes, each already moved down by 128, weighed and put back.
__attribute__((target("avx2"), always_inline)) static inline __m256i weigh(__m256i x, __m256i y, __m256i wlo,
                                                                            __m256i whi) {
    const __m256i lo = _mm256_srai_epi16(_mm256_maddubs_epi16(wlo, _mm256_unpacklo_epi8(x, y)), 8);
    const __m256i hi = _mm256_srai_epi16(_mm256_maddubs_epi16(whi, _mm256_unpackhi_epi8(x, y)), 8);
    return _mm256_xor_si256(_mm256_packs_epi16(lo, hi), _mm256_set1_epi8(-128));
}

__attribute__((target("avx2"))) static void spread(uint32_t *out, const uint32_t *row, const blockgroup *g,
                                                    int n) {
    const __m256i bias = _mm256_set1_epi8(-128);
    for (int k = 0; k < n; k++) {
        const blockgroup &e = g[k];
        const __m256i pixels =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + e.from)), bias);
        const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(e.index));
        const __m256i right = _mm256_srli_epi32(left, 8);
        const __m256i v = weigh(_mm256_permutevar8x32_epi32(pixels, left), _mm256_permutevar8x32_epi32(pixels, right),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(e.weights[0])),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(e.weights[1])));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + e.at), v);
    }
}

__attribute__((target("avx2"), always_inline)) static inline void blendeight(uint32_t *out, const uint32_t *a,
                                                                                 const uint32_t *b, __m256i weights) {
    const __m256i bias = _mm256_set1_epi8(-128);
    const __m256i x = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(a)), bias);
    const __m256i y = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(b)), bias);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), weigh(x, y, weights, weights));
}

__attribute__((target("avx2"))) static void blend(uint32_t *out, const uint32_t *a, const uint32_t *b, int n,
                                                   uint32_t w) {
    if (n < 8) {
        auto *o = reinterpret_cast<uint8_t *>(out);
        auto *x = reinterpret_cast<const uint8_t *>(a), *y = reinterpret_cast<const uint8_t *>(b);
        for (int i = 0; i < 4 * n; i++) o[i] = static_cast<uint8_t>((x[i] * w + y[i] * (BLOCKONE - w)) >> 8);
        return;
    }
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(w | (BLOCKONE - w) << 8));
    int i = 0;
    for (; i + 8 <= n; i += 8) blendeight(out + i, a + i, b + i, weights);
    // The last few pixels as eight that end at the row's end, the ones
    // before them made twice alike.
    if (i < n) blendeight(out + n - 8, a + n - 8, b + n - 8, weights);
}

// Sixteen 5-6-5 pixels widened in 16-bit lanes, the low half of each
// window pixel (green and blue) and its high half (red and alpha) apart,
// then interleaved: half the work of widening in 32-bit lanes. The lanes
// are put in order first, since the interleaving works within each half of
// the vector.
__attribute__((target("avx2"), always_inline)) static inline void widensixteen(uint32_t *out, const uint16_t *in,
                                                                                   __m256i alo, __m256i ahi) {
    const __m256i p = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(in)), 0xd8);
    const __m256i gb = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 5), _mm256_set1_epi16(-1024)),
                                                       _mm256_and_si256(_mm256_slli_epi16(p, 3), _mm256_set1_epi16(0xf8))),
                                       alo);
    const __m256i ra = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), _mm256_set1_epi16(0xf8)), ahi);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_unpacklo_epi16(gb, ra));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 8), _mm256_unpackhi_epi16(gb, ra));
}

__attribute__((target("avx2"))) static void widen(uint32_t *out, const uint16_t *in, int n, uint32_t alpha) {
    if (n < 16) {
        for (int i = 0; i < n; i++) {
            const uint32_t p = in[i];
            out[i] = (p & 0xf800) << 8 | (p & 0x07e0) << 5 | (p & 0x001f) << 3 | alpha;
        }
        return;
    }
    const __m256i alo = _mm256_set1_epi16(static_cast<short>(alpha & 0xffff));
    const __m256i ahi = _mm256_set1_epi16(static_cast<short>(alpha >> 16));
    int i = 0;
    for (; i + 16 <= n; i += 16) widensixteen(out + i, in + i, alo, ahi);
    if (i < n) widensixteen(out + n - 16, in + n - 16, alo, ahi);
}

vectorrows findvectorrows() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return {};
    return {groups, spread, widen, blend};
}

// rows.cpp -- the row kernels: a game row widened into a 16-bit or 32-bit
// window's pixels at a whole scale or spread between them, and the rows
// blended where two blocks meet, with the processor's vector rows where it
// has them. The only file built with the vector flags. Its state, the
// picture's vector groups and the rows' scratch, lives from one placing of
// the picture to the next.
#include "gfx/rows.h"

#include <cstdlib>
#include <cstring>

#include "gfx/colours.h"
#include "gfx/gfx.h"
#include "gfx/placement.h"
#include "gfx/vectorrows.h"

// The picture's columns in groups of eight for the vector rows, where they
// serve (a 32-bit window between whole scales, in all but the narrowest
// pictures); gamepixels, one game row in the window's pixels with room for
// the eight pixels the vector rows read from any game pixel; blendleft and
// blendright, the game pixels either side of each blended column in a
// 32-bit window.
static struct {
    const placement *p;
    vectorrows fast;
    blockgroup *groups;
    int ngroups;
    bool groupsfit;
    uint32_t *gamepixels;
    uint32_t *blendleft, *blendright;
} rows;

void freerows() {
    free(rows.groups);
    free(rows.gamepixels);
    free(rows.blendleft);
    free(rows.blendright);
    rows = {};
}

void rowsfor(const placement *p) {
    freerows();
    rows.p = p;
    rows.fast = findvectorrows();
    rows.ngroups = (p->w + 7) / 8;
    rows.groups = static_cast<blockgroup *>(malloc(sizeof(blockgroup) * static_cast<size_t>(rows.ngroups)));
    rows.gamepixels = static_cast<uint32_t *>(calloc(static_cast<size_t>(p->gamew) + 8, sizeof(uint32_t)));
    rows.blendleft = static_cast<uint32_t *>(malloc(sizeof(uint32_t) * static_cast<size_t>(p->gamew)));
    rows.blendright = static_cast<uint32_t *>(malloc(sizeof(uint32_t) * static_cast<size_t>(p->gamew)));
    if (!rows.groups || !rows.gamepixels || !rows.blendleft || !rows.blendright) nomem(6);
    rows.groupsfit = rows.fast.groups && rows.fast.groups(p->columns, p->w, rows.groups);
}

// A 5-6-5 window pixel a weighted w out of BLOCKONE against b, each
// component on its own, with the weight in 32nds: green moved above red and
// blue leaves each component room for its product. (A 32-bit window's
// pixels are blended byte by byte, which runs as vector code.)
static inline uint16_t blend(uint16_t a, uint16_t b, uint32_t w) {
    uint32_t x = (a | static_cast<uint32_t>(a) << 16) & 0x07e0f81f;
    uint32_t y = (b | static_cast<uint32_t>(b) << 16) & 0x07e0f81f;
    uint32_t k = w >> 3;
    uint32_t m = ((x * k + y * (32 - k)) >> 5) & 0x07e0f81f;
    return static_cast<uint16_t>(m | m >> 16);
}

// One game row in a 32-bit window at a whole scale fixed at compile time,
// so that the block's stores are unrolled: a loop of unknown length per
// pixel took three times as long as writing the whole window. The shifting
// loop has no table to read and runs as vector code.
template <int S>
__attribute__((always_inline)) static inline void block32(uint32_t *out, const uint16_t *in, int n) {
    if (xlayout()) {
        // With the shifts known the loop becomes vector code, which shifts by
        // a variable amount did not.
        const uint32_t a = widened.alpha;
        for (int i = 0; i < n; i++, out += S) {
            uint32_t p = in[i];
            uint32_t v = (p & 0xf800) << 8 | (p & 0x07e0) << 5 | (p & 0x001f) << 3 | a;
            for (int k = 0; k < S; k++) out[k] = v;
        }
    } else if (widened.shift) {
        // Locals: the window's stores could be the shifts as far as the
        // compiler knows, and it would read them again for every pixel.
        const int r = widened.rshift, g = widened.gshift, b = widened.bshift;
        const uint32_t a = widened.alpha;
        for (int i = 0; i < n; i++, out += S) {
            uint32_t p = in[i];
            uint32_t v = ((p >> 11) << 3) << r | (((p >> 5) & 63) << 2) << g | ((p & 31) << 3) << b | a;
            for (int k = 0; k < S; k++) out[k] = v;
        }
    } else {
        const uint32_t *w = widened.table;
        for (int i = 0; i < n; i++, out += S) {
            uint32_t v = w[in[i]];
            for (int k = 0; k < S; k++) out[k] = v;
        }
    }
}

// A 16-bit window's rows at the usual scales, also compiled for processors
// with AVX2 and chosen as the game loads: three copies of a pixel fill no
// SSE2 lane evenly, and scale 3 ran at four times its floor without the
// wider shuffles. False for other scales.
#ifdef PAGODA_TARGET_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
static bool widen16(uint16_t *out, const uint16_t *in, int n, int scale) {
    switch (scale) {
    case 1:
        memcpy(out, in, sizeof(uint16_t) * static_cast<size_t>(n));
        return true;
    case 2:
        for (int i = 0; i < n; i++, out += 2) out[0] = out[1] = in[i];
        return true;
    case 3:
        for (int i = 0; i < n; i++, out += 3) out[0] = out[1] = out[2] = in[i];
        return true;
    case 4:
        for (int i = 0; i < n; i++, out += 4) out[0] = out[1] = out[2] = out[3] = in[i];
        return true;
    default:
        return false;
    }
}

// A 16-bit window's rows at the larger whole scales.
template <int S>
static void block16(uint16_t *out, const uint16_t *in, int n) {
    static_assert(S <= MAXSCALE);
    for (int i = 0; i < n; i++, out += S)
        for (int k = 0; k < S; k++) out[k] = in[i];
}

// A 32-bit window's rows at the whole scales, also compiled for AVX2 as
// widen16 is: twice the pixels a vector, and the blocks of scales 3, 5 and 7
// fit its lanes better.
#ifdef PAGODA_TARGET_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
static void widen32(uint32_t *out, const uint16_t *in, int n, int scale) {
    static_assert(MAXSCALE == 8, "a kernel for each whole scale");
    switch (scale) {
    case 1: block32<1>(out, in, n); return;
    case 2: block32<2>(out, in, n); return;
    case 3: block32<3>(out, in, n); return;
    case 4: block32<4>(out, in, n); return;
    case 5: block32<5>(out, in, n); return;
    case 6: block32<6>(out, in, n); return;
    case 7: block32<7>(out, in, n); return;
    case 8: block32<8>(out, in, n); return;
    }
}

// One game row in the window's pixels at the game's own width.
static void gamerow(uint32_t *out, const uint16_t *in) {
    if (rows.fast.widen && xlayout())
        rows.fast.widen(out, in, rows.p->gamew, widened.alpha);
    else
        widen32(out, in, rows.p->gamew, 1);
}
static void gamerow(uint16_t *out, const uint16_t *in) {
    memcpy(out, in, sizeof(uint16_t) * static_cast<size_t>(rows.p->gamew));
}

// Each game pixel's run of columns stored as W copies at once, as vector
// stores; the copies past a run's end are stored over by the runs and
// blends after it, and the last runs, too near the picture's edge for that,
// are stored exactly.
template <int W>
__attribute__((always_inline)) static inline void storeruns(uint32_t *out, const uint32_t *row, const int *at,
                                                            const int *len, int nwide, int n) {
    int i = 0;
    for (; i < nwide; i++) {
        uint32_t *o = out + at[i];
        const uint32_t v = row[i];
        for (int k = 0; k < W; k++) o[k] = v;
    }
    for (; i < n; i++)
        for (int k = 0; k < len[i]; k++) out[at[i] + k] = row[i];
}

// A 32-bit window's row between whole scales from the row in the window's
// pixels: each game pixel's run of whole columns, then the blends gathered
// into a row of their own, blended there as vector code byte by byte, and
// put back. Also compiled for AVX2.
#ifdef PAGODA_TARGET_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
static void spread32(uint32_t *out, const uint32_t *row, const placement *p, const blockweight *c, int n,
                     const int *blended, const int *blendfrom, int nb, uint32_t *a, uint32_t *b, const uint16_t *w) {
    switch (p->runstore) {
    case 2: storeruns<2>(out, row, p->runat, p->runlen, p->nwidestores, p->gamew); break;
    case 4: storeruns<4>(out, row, p->runat, p->runlen, p->nwidestores, p->gamew); break;
    case 8: storeruns<8>(out, row, p->runat, p->runlen, p->nwidestores, p->gamew); break;
    default:
        for (int j = 0; j < n; j++) out[j] = row[c[j].from];
    }
    for (int k = 0; k < nb; k++) {
        a[k] = row[blendfrom[k]];
        b[k] = row[blendfrom[k] + 1];
    }
    auto *x = reinterpret_cast<uint8_t *>(a);
    const auto *y = reinterpret_cast<const uint8_t *>(b);
    for (int i = 0; i < 4 * nb; i++)
        x[i] = static_cast<uint8_t>(static_cast<uint16_t>(x[i] * w[i] + y[i] * (BLOCKONE - w[i])) >> 8);
    for (int k = 0; k < nb; k++) out[blended[k]] = a[k];
}

// One game row between whole scales, or at a whole scale past 8: the row in
// the window's pixels once, then each window column the pixel its weights
// name, and the few columns where two blocks meet blended.
template <typename T>
static void spreadrow(T *out, const uint16_t *in) {
    // Locals throughout: a store of window pixels might otherwise change the
    // picture's width as far as the compiler knows, and it reads it again.
    const placement *p = rows.p;
    T *row = reinterpret_cast<T *>(rows.gamepixels);
    const blockweight *c = p->columns;
    const int *blended = p->blendedcolumns;
    const int n = p->w, nb = p->nblended;
    gamerow(row, in);
    if constexpr (sizeof(T) == 4) {
        if (rows.groupsfit) return rows.fast.spread(out, row, rows.groups, rows.ngroups);
        spread32(out, row, p, c, n, blended, p->blendedfrom, nb, rows.blendleft, rows.blendright, p->blendbyteweights);
    } else {
        for (int j = 0; j < n; j++) out[j] = row[c[j].from];
        for (int k = 0; k < nb; k++) {
            int j = blended[k];
            out[j] = blend(row[c[j].from], row[c[j].from + 1], c[j].w);
        }
    }
}

void widenrow(uint16_t *out, const uint16_t *in) {
    const int n = rows.p->gamew, scale = rows.p->scale;
    if (widen16(out, in, n, scale)) return;
    switch (scale) {
    case 5: block16<5>(out, in, n); return;
    case 6: block16<6>(out, in, n); return;
    case 7: block16<7>(out, in, n); return;
    case 8: block16<8>(out, in, n); return;
    default: spreadrow(out, in); return;
    }
}

void widenrow(uint32_t *out, const uint16_t *in) {
    const int scale = rows.p->scale;
    if (scale == 1)
        gamerow(out, in);
    else if (scale >= 2 && scale <= MAXSCALE)
        widen32(out, in, rows.p->gamew, scale);
    else
        spreadrow(out, in);
}

// A 32-bit window's row byte by byte, with the processor's vector rows
// where it has them; else in 16-bit lanes, which run as vector code on any
// x86-64.
void blendrow(uint32_t *out, const uint32_t *a, const uint32_t *b, uint32_t w) {
    if (rows.fast.blend) return rows.fast.blend(out, a, b, rows.p->w, w);
    auto *o = reinterpret_cast<uint8_t *>(out);
    auto *x = reinterpret_cast<const uint8_t *>(a), *y = reinterpret_cast<const uint8_t *>(b);
    const uint16_t wa = static_cast<uint16_t>(w), wb = static_cast<uint16_t>(BLOCKONE - w);
    const int n = 4 * rows.p->w;
    for (int i = 0; i < n; i++) o[i] = static_cast<uint8_t>(static_cast<uint16_t>(x[i] * wa + y[i] * wb) >> 8);
}

void blendrow(uint16_t *out, const uint16_t *a, const uint16_t *b, uint32_t w) {
    const int n = rows.p->w;
    for (int j = 0; j < n; j++) out[j] = blend(a[j], b[j], w);
}


// draw.cpp -- clipped drawing into the screen's memory, the back buffers and
// the shadow darkening pass. Rows are stepped by stride, never by 2 * vxsize.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gfx/gfx.h"

constexpr int NUMBACK = 8;
static uint16_t *backbuffers[NUMBACK];  // packed screens, 2 * vxsize bytes a row

// The right and bottom edges are those of the rectangle as given: cutting
// at the left or top does not move them.
bool cliprect(int &x, int &y, int &w, int &h) {
    int right = x + w, bottom = y + h;
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (right > vxsize) w = vxsize - x;
    if (bottom > vysize) h = vysize - y;
    return w > 0 && h > 0;
}

void gstoback(int x, int y, const gs *set, int sx, int sy, int w, int h) {
    int x0 = x, y0 = y;
    if (!cliprect(x, y, w, h)) return;
    // Cutting the left or top edge moves the source origin with it.
    sx += x - x0;
    sy += y - y0;
    // The set's fields are read once: stores into the screen could otherwise
    // alias them, and the compiler would fetch the palette's address anew
    // for every pixel.
    const uint32_t *palette = set->palette;
    const ptrdiff_t xsize = set->xsize;
    const uint8_t *src = set->image + sy * xsize + sx;
    for (int j = 0; j < h; j++, src += xsize) {
        uint16_t *dst = screenrow(x, y + j);
        for (int i = 0; i < w; i++) dst[i] = static_cast<uint16_t>(palette[src[i]]);
    }
}

void rgbdot(int x, int y, int r, int g, int b) {
    if (x < 0 || x >= vxsize || y < 0 || y >= vysize) return;
    *screenrow(x, y) = static_cast<uint16_t>(maprgb(r, g, b));
}

void eraserect(int x, int y, int w, int h) {
    if (!cliprect(x, y, w, h)) return;
    for (int j = 0; j < h; j++) memset(screenrow(x, y + j), 0, 2 * static_cast<size_t>(w));
}

void transformrect(int x, int y, int w, int h, const uint16_t *table) {
    if (!cliprect(x, y, w, h)) return;
    for (int j = 0; j < h; j++) {
        uint16_t *p = screenrow(x, y + j);
        for (int i = 0; i < w; i++) p[i] = table[p[i]];
    }
}

void darkenrect(int x, int y, int w, int h) { transformrect(x, y, w, h, darker); }

void lightenrect(int x, int y, int w, int h) { transformrect(x, y, w, h, lighter); }

void solidrect(int x, int y, int w, int h, int r, int g, int b) {
    auto pixel = static_cast<uint16_t>(maprgb(r, g, b));
    if (!cliprect(x, y, w, h)) return;
    for (int j = 0; j < h; j++) {
        uint16_t *p = screenrow(x, y + j);
        for (int i = 0; i < w; i++) p[i] = pixel;
    }
}

void copytoback(int n) {
    if (n < 0 || n >= NUMBACK) return;
    size_t rowbytes = 2 * static_cast<size_t>(vxsize);
    if (!backbuffers[n]) {
        backbuffers[n] = static_cast<uint16_t *>(malloc(rowbytes * static_cast<size_t>(vysize)));
        if (!backbuffers[n]) nomem(25);
    }
    for (int y = 0; y < vysize; y++) memcpy(backbuffers[n] + static_cast<ptrdiff_t>(y) * vxsize, screenrow(0, y), rowbytes);
}

void copyfromback(int n) {
    if (n < 0 || n >= NUMBACK || !backbuffers[n]) return;
    size_t rowbytes = 2 * static_cast<size_t>(vxsize);
    for (int y = 0; y < vysize; y++) memcpy(screenrow(0, y), backbuffers[n] + static_cast<ptrdiff_t>(y) * vxsize, rowbytes);
}

void applyshadowplane(const uint8_t *plane) {
    if (vxsize <= 0 || vysize <= 0) return;
    int rowbytes = shadowrowbytes();
    for (int y = 0; y < vysize; y++, plane += rowbytes) {
        uint16_t *row = screenrow(0, y);
        for (int i = 0; i < rowbytes; i++) {
            // Most of the plane is empty: one test skips sixty-four pixels
            // where eight whole bytes of the row are clear, one more skips
            // eight.
            if (i % 8 == 0 && i + 8 <= rowbytes) {
                uint64_t word;
                memcpy(&word, plane + i, sizeof word);
                if (word == 0) {
                    i += 7;
                    continue;
                }
            }
            // Only the set bits are visited, lowest (leftmost pixel) first.
            uint16_t *p = row + 8 * i;
            for (unsigned bits = plane[i]; bits; bits &= bits - 1) {
                int k = __builtin_ctz(bits);
                p[k] = darker[p[k]];
            }
        }
    }
}

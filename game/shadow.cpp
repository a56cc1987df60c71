// shadow.cpp -- the shadow plane: one bit per screen pixel marking the
// pixels in a cast shadow, set by shadow stamps and cleared by whatever is
// drawn over them, darkened once at the end of a repaint.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "game/game.h"

uint8_t *shadowplane;

// The block is (vxsize + 7) * vysize / 8 bytes, which for a width not a
// multiple of 8 is a few bytes more than shadowrowbytes() * vysize; those
// stay clear.
static size_t planesize() { return static_cast<size_t>((vxsize + 7) * vysize / 8); }

void makeshadowplane() {
    shadowplane = static_cast<uint8_t *>(malloc(planesize()));
    if (!shadowplane) nomem(20);
}

void clearshadowplane() { memset(shadowplane, 0, planesize()); }

void shadowdot(int x, int y, int on) {
    // Compared unsigned, so negative coordinates fall outside too.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(vxsize) || static_cast<unsigned>(y) >= static_cast<unsigned>(vysize)) return;
    uint8_t &byte = shadowplane[y * shadowrowbytes() + x / 8];
    auto bit = static_cast<uint8_t>(1 << (x % 8));
    if (on)
        byte |= bit;
    else
        byte &= static_cast<uint8_t>(~bit);
}

void shadowrect(int x, int y, int w, int h, int on) {
    if (!cliprect(x, y, w, h)) return;
    // After the clipping every pixel lies on the screen, so whole bytes can
    // be marked at once: a mask for the partly covered byte at each end and
    // a plain fill between them. The painter marks some thousand strips and
    // faces a repaint; bit by bit they cost more than all the drawing.
    int first = x / 8, last = (x + w - 1) / 8;
    auto head = static_cast<uint8_t>(0xff << (x % 8));
    auto tail = static_cast<uint8_t>(0xff >> (7 - (x + w - 1) % 8));
    if (first == last) head = tail = static_cast<uint8_t>(head & tail);
    uint8_t *row = shadowplane + static_cast<ptrdiff_t>(y) * shadowrowbytes();
    for (int j = 0; j < h; j++, row += shadowrowbytes()) {
        if (on) {
            row[first] |= head;
            if (last > first) {
                memset(row + first + 1, 0xff, static_cast<size_t>(last - first - 1));
                row[last] |= tail;
            }
        } else {
            row[first] &= static_cast<uint8_t>(~head);
            if (last > first) {
                memset(row + first + 1, 0, static_cast<size_t>(last - first - 1));
                row[last] &= static_cast<uint8_t>(~tail);
            }
        }
    }
}

void shadowsolidrect(int x, int y, int w, int h, int rgb) {
    solidrect(x, y, w, h, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    shadowrect(x, y, w, h, 0);
}

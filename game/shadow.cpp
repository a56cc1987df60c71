// shadow.cpp -- the shadow plane: one bit per screen pixel marking the
// pixels in a cast shadow, set by shadow stamps and cleared by whatever is
// drawn over them, darkened once at the end of a repaint.
#include <cstring>

#include "game/game.h"

uint8_t *shadowplane;

static int planerow() { return (vxsize + 7) / 8; }

void clearshadowplane() { memset(shadowplane, 0, static_cast<size_t>((vxsize + 7) * vysize / 8)); }

void shadowdot(int x, int y, int on) {
    // Compared unsigned, so negative coordinates fall outside too.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(vxsize) || static_cast<unsigned>(y) >= static_cast<unsigned>(vysize)) return;
    uint8_t &byte = shadowplane[y * planerow() + x / 8];
    auto bit = static_cast<uint8_t>(1 << (x % 8));
    if (on)
        byte |= bit;
    else
        byte &= static_cast<uint8_t>(~bit);
}

void shadowrect(int x, int y, int w, int h, int on) {
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (x + w > vxsize) w = vxsize - x;
    if (y + h > vysize) h = vysize - y;
    if (h <= 0 || w <= 0) return;
    for (int row = y; row < y + h; row++)
        for (int col = x + w - 1; col >= x; col--) shadowdot(col, row, on);
}

void shadowsolidrect(int x, int y, int w, int h, int rgb) {
    solidrect(x, y, w, h, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    shadowrect(x, y, w, h, 0);
}

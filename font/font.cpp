// font.cpp -- the glyphs as ready screen pixels, and text drawn with them.
#include "font/font.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "gfx/gfx.h"

constexpr int GLYPHPIXELS = GLYPHW * GLYPHH;

uint16_t *fontready;
uint16_t *fonts[256];

void initfont() {
    auto white = static_cast<uint16_t>(maprgb(255, 255, 255));
    auto black = static_cast<uint16_t>(maprgb(0, 0, 0));
    fontready = static_cast<uint16_t *>(malloc(2 * GLYPHS * GLYPHPIXELS * sizeof(uint16_t)));
    if (!fontready) return;
    uint16_t *set0 = fontready, *set1 = fontready + GLYPHS * GLYPHPIXELS;
    for (int k = 0; k < GLYPHS * GLYPHH; k++) {
        uint8_t row = fontdata[k];
        for (int j = 0; j < GLYPHW; j++) {
            bool ink = row >> j & 1;
            *set0++ = ink ? white : 0;
            *set1++ = ink ? black : 0;
        }
    }
    // The low seven bits choose the glyph (control codes show blank), the
    // high bit the black set.
    for (int c = 0; c < 256; c++) {
        int low = c & 127;
        int glyph = low >= 32 ? low - 32 : 0;
        int set = c >= 128 ? 1 : 0;
        fonts[c] = fontready + (set * GLYPHS + glyph) * GLYPHPIXELS;
    }
}

// Clipped to the screen, so text near an edge is cut rather than written
// outside the picture; without glyphs (no memory at start-up) nothing is drawn.
void drawcharxy(int x, int y, uint8_t c) {
    if (!fontready) return;
    // A cell wholly off the screen is dropped first, which also keeps x + i
    // and y + j below from overflowing for far-off positions.
    if (x >= vxsize || y >= vysize || x <= -GLYPHW || y <= -GLYPHH) return;
    const uint16_t *src = fonts[c];
    for (int j = 0; j < GLYPHH; j++, src += GLYPHW) {
        int row = y + j;
        if (row < 0 || row >= vysize) continue;
        uint16_t *dst = screenrow(0, row);
        for (int i = 0; i < GLYPHW; i++) {
            int col = x + i;
            if (src[i] && col >= 0 && col < vxsize) dst[col] = src[i];
        }
    }
}

void drawprintfxy(int x, int y, const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // Bounded: a longer text is cut at 255 characters instead of overrunning.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Past the right edge nothing more can show, and x stops before it could overflow.
    for (const char *p = text; *p && x < vxsize; p++, x += GLYPHW) drawcharxy(x, y, static_cast<uint8_t>(*p));
}

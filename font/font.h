// font.h -- the built-in 6 x 13 bitmap font and text drawn straight into the screen.
// initfont needs the display open, since the glyphs are kept as ready screen pixels.
#pragma once
#include <cstdint>

// GLYPHS glyphs of GLYPHH row bytes for characters 32 to 127; bit j of a row
// byte is column j, bit 0 the leftmost. Declared unsized, so that the table's
// own definition is counted, not zero-filled to a size typed here.
constexpr int GLYPHS = 96;
constexpr int GLYPHW = 6, GLYPHH = 13;  // a character's cell in pixels, also its advance
extern const uint8_t fontdata[];
// Both written by initfont alone.
extern uint16_t *fontready;      // the glyph block: white set, then black set; null until initfont
extern uint16_t *fonts[256];     // first pixel of each character's glyph; 0 pixels are transparent

void initfont();  // builds the glyphs once, right after opendisplay; without memory text draws nothing
void drawcharxy(int x, int y, uint8_t c);  // the glyph's top left at (x, y), clipped to the screen
// printf-style text on one line from (x, y), 6 pixels a character; longer than
// 255 characters it is cut.
void drawprintfxy(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));

// game_board.h -- fixtures for the painter, play and main loop tests: a tile
// set picture made in memory whose every pixel names its face and place, a
// plain background in back buffer 0, and the board read back from the screen.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/game.h"
#include "support/screen.h"

// Colour index of pixel (i, j), 0 <= i < 40, 0 <= j < 46, of face f's cell in
// the tile set picture. Neighbouring pixels and neighbouring cells differ,
// so a face taken from the wrong cell or one pixel off shows.
uint8_t cellindex(int face, int i, int j);
// The screen pixel that the tile set gives that pixel.
uint16_t facepixel(int face, int i, int j);

// Fills set with a tile set picture of w x h pixels (at least 376 x 238):
// the 44 cells as cellindex says, index GAPINDEX between and beyond them.
// Every colour is bright in all three components, so a highlight shows.
constexpr int GAPINDEX = 250;
void maketileset(gs *set, int w, int h);
// The same picture as indexes and colours, for writing it to a file.
std::vector<uint8_t> tileimage(int w, int h);
rgb tilecolour(int k);

// Once per process: the dummy screen, the glyphs, the shadow plane, the tile
// set in tilesgs (the picture above, or the one read from tilesetfile) and
// the plain background in back buffer 0. Every call then deals afresh with
// faces 34 (which match nothing) and sets the prompt to "Click on a tile".
void boardsetup(const char *tilesetfile = nullptr);

// Every tile but those named removed.
void keeponly(std::initializer_list<int> keep);

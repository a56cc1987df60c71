// game_start.cpp -- start-up in a scratch directory.
#include "support/game_start.h"

#include <cstdlib>
#include <vector>

#include "game/game.h"
#include "support/game_board.h"
#include "support/game_pcx.h"
#include "support/screen.h"

// Enters the scratch directory before writing anything, then writes tile set 0 and the caller's
// pictures, and calls startup last, once the dummy video driver is named.
void startinscratch(void (*pictures)()) {
    enterscratchdir();
    std::vector<rgb> palette;
    for (int k = 0; k < 256; k++) palette.push_back(tilecolour(k));
    writepcx("tiles0.pcx", TILESETW, TILESETH, tileimage(TILESETW, TILESETH), palette);
    if (pictures) pictures();
    usedummyvideo();
    startup();
}

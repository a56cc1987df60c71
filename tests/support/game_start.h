// game_start.h -- the game started as its main does it, in a scratch working
// directory whose data/ holds tile set 0: the fixture picture of
// game_board.h at the least size a tile set may have.
#pragma once

// More pictures, when given, are written into data/ (writepcx) before
// start-up. Once per process: start-up opens the display.
void startinscratch(void (*pictures)() = nullptr);

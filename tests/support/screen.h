// screen.h -- test fixtures for the screen: the dummy display opened once per
// process, and pixels read back as colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "gfx/gfx.h"

struct rgb {
    int r, g, b;
    bool operator==(const rgb &) const = default;
};

// Without a driver named, SDL may pick a text terminal and draw into it: this
// names the dummy driver unless SDL_VIDEODRIVER already names one.
void usedummyvideo();
void openscreen();                  // opendisplay(SCREENW, SCREENH) on the dummy driver, once per process
// The display closed if open and opened again at windowscale = scale (1 to MAXSCALE
// or SCALEAUTO), for tests of the window itself.
void openscreenat(int scale);
uint16_t &pixelat(int x, int y);    // the screen word at (x, y), honouring stride
uint16_t pixelof(int r, int g, int b);  // the screen pixel for a colour
rgb colourof(uint16_t pixel);       // what SDL_GetRGB reads back from a pixel
std::string describe(uint16_t pixel);  // its colour as "(r, g, b)"

// The screen as packed rows of vxsize pixels.
std::vector<uint16_t> grabscreen();
// "" when the whole screen equals want (vxsize * vysize pixels, row by row),
// else how many pixels differ and the first few, each with both colours.
std::string differences(const std::vector<uint16_t> &want);

// screen.cpp -- the dummy display for in-process tests.
#include "support/screen.h"

#include <cstdlib>
#include <sstream>

#include "SDL.h"
#include "game/game.h"

// Opens one SDL screen for the process and turns its 16-bit words back into colours for
// comparison. The display has to be open before colourof, which reads the pixel layout from
// thescreen. While open is set, openscreen returns at once, so openscreenat clears it to get a new
// display.
static bool open;

void usedummyvideo() {
    // putenv keeps the string itself, and both POSIX and Windows have it.
    static char dummy[] = "SDL_VIDEODRIVER=dummy";
    if (!getenv("SDL_VIDEODRIVER")) putenv(dummy);
}

void openscreen() {
    if (open) return;
    usedummyvideo();
    opendisplay(SCREENW, SCREENH);
    open = true;
}

void openscreenat(int scale) {
    if (open) {
        closedisplay();
        open = false;
    }
    windowscale = scale;
    openscreen();
}

uint16_t &pixelat(int x, int y) {
    return *screenrow(x, y);
}

uint16_t pixelof(int r, int g, int b) { return static_cast<uint16_t>(maprgb(r, g, b)); }

rgb colourof(uint16_t pixel) {
    Uint8 r, g, b;
    SDL_GetRGB(pixel, thescreen->format, &r, &g, &b);
    return {r, g, b};
}

std::vector<uint16_t> grabscreen() {
    std::vector<uint16_t> shot;
    shot.reserve(static_cast<size_t>(vxsize) * static_cast<size_t>(vysize));
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) shot.push_back(pixelat(x, y));
    return shot;
}

std::string describe(uint16_t pixel) {
    rgb c = colourof(pixel);
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

// want must be in the order grabscreen produces, pixel (x, y) at y * vxsize + x.
std::string differences(const std::vector<uint16_t> &want) {
    std::ostringstream s;
    int n = 0;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) {
            uint16_t got = pixelat(x, y), expected = want[static_cast<size_t>(y) * static_cast<size_t>(vxsize) + x];
            // n grows only on a mismatch and goes on past the eight listed: 20 wrong pixels give 8
            // lines and a total of 20.
            if (got == expected || ++n > 8) continue;
            s << "\n  (" << x << ", " << y << ") is " << describe(got) << ", want " << describe(expected);
        }
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ, the first:" + s.str();
}

// screen.cpp -- the dummy display for in-process tests.
#include "support/screen.h"

#include <cstdlib>

#include "SDL.h"

void openscreen() {
    static bool open;
    if (open) return;
    // Without a driver named, SDL may pick a text terminal and draw into it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    opendisplay(640, 400);
    open = true;
}

uint16_t &pixelat(int x, int y) {
    return *reinterpret_cast<uint16_t *>(reinterpret_cast<uint8_t *>(videomem) + y * stride + 2 * x);
}

uint16_t pixelof(int r, int g, int b) { return static_cast<uint16_t>(maprgb(r, g, b)); }

rgb colourof(uint16_t pixel) {
    Uint8 r, g, b;
    SDL_GetRGB(pixel, thescreen->format, &r, &g, &b);
    return {r, g, b};
}

std::string differences(const std::vector<uint16_t> &want) {
    std::string s;
    int n = 0;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++)
            if (pixelat(x, y) != want[static_cast<size_t>(y * vxsize + x)] && n++ < 4)
                s += "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(pixelat(x, y)) +
                     " want " + std::to_string(want[static_cast<size_t>(y * vxsize + x)]) + "; ";
    if (n > 4) s += std::to_string(n) + " pixels differ";
    return s;
}

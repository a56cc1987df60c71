// icon.cpp -- the window's icon: the desktop icon's picture, read from
// data/icon.pcx before the window opens, colour index 0 clear.
#include <cstdlib>

#include "SDL.h"
#include "gfx/gfx.h"

// Anything larger is not an icon; the window system keeps a copy of it.
constexpr int ICONMAX = 256;

// The icon's colours as 0xRRGGBB, the pixel format of its 32-bit surface.
static uint32_t iconcolour(int r, int g, int b) {
    return static_cast<uint32_t>(r & 255) << 16 | static_cast<uint32_t>(g & 255) << 8 | static_cast<uint32_t>(b & 255);
}

void iconmask(const gs *picture, uint8_t *mask) {
    int w = picture->xsize, h = picture->ysize, maskrow = (w + 7) / 8;
    for (int y = 0; y < h; y++) {
        uint8_t *row = mask + y * maskrow;
        for (int i = 0; i < maskrow; i++) row[i] = 0;
        for (int x = 0; x < w; x++)
            if (picture->image[y * w + x] != 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
}

void seticon() {
    gs picture;
    if (readpcxwith("data/icon.pcx", &picture, iconcolour) != 0) return;
    int w = picture.xsize, h = picture.ysize;
    if (w <= ICONMAX && h <= ICONMAX) {
        SDL_Surface *icon = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        auto *mask = static_cast<uint8_t *>(malloc(static_cast<size_t>((w + 7) / 8 * h)));
        if (icon && mask) {
            for (int y = 0; y < h; y++) {
                auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(icon->pixels) + y * icon->pitch);
                for (int x = 0; x < w; x++) row[x] = picture.palette[picture.image[y * w + x]];
            }
            iconmask(&picture, mask);
            SDL_WM_SetIcon(icon, mask);
        }
        free(mask);
        SDL_FreeSurface(icon);
    }
    freegs(&picture);
}

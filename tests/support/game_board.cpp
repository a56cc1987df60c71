// game_board.cpp -- the in-memory tile set, background and board set-up
// shared by the painter, play and main loop tests.
#include "support/game_board.h"

#include <cstdlib>
#include <cstring>

#include "font/font.h"
#include "support/screen.h"

uint8_t cellindex(int face, int i, int j) { return static_cast<uint8_t>(face * 5 + (i + 2 * j) % 5); }

// Eight steps of red, eight of green, four of blue, all above 128: 256
// colours that stay apart on a 15- or 16-bit screen.
rgb tilecolour(int k) { return {136 + (k & 7) * 16, 136 + ((k >> 3) & 7) * 16, 136 + ((k >> 6) & 3) * 32}; }

static uint32_t indexcolour(int k) {
    rgb c = tilecolour(k);
    return maprgb(c.r, c.g, c.b);
}

uint16_t facepixel(int face, int i, int j) { return static_cast<uint16_t>(indexcolour(cellindex(face, i, j))); }

std::vector<uint8_t> tileimage(int w, int h) {
    std::vector<uint8_t> image(static_cast<size_t>(w) * static_cast<size_t>(h), GAPINDEX);
    for (int f = 0; f < NUMFACES; f++)
        for (int j = 0; j < FACEH; j++)
            for (int i = 0; i < FACEW; i++)
                image[static_cast<size_t>(((f / CELLSPERROW) * CELLH + j) * w + (f % CELLSPERROW) * CELLW + i)] = cellindex(f, i, j);
    return image;
}

void maketileset(gs *set, int w, int h) {
    for (int k = 0; k < 256; k++) set->palette[k] = indexcolour(k);
    set->xsize = w;
    set->ysize = h;
    std::vector<uint8_t> image = tileimage(w, h);
    set->image = static_cast<uint8_t *>(malloc(image.size()));
    memcpy(set->image, image.data(), image.size());
}

void boardsetup(const char *tilesetfile) {
    static bool ready;
    if (!ready) {
        openscreen();
        initfont();
        makeshadowplane();
        // Exactly the smallest size: a face read from outside its cell runs off the picture.
        if (!tilesetfile)
            maketileset(&tilesgs, TILESETW, TILESETH);
        else if (readpcx(tilesetfile, &tilesgs) != 0)
            abort();
        solidrect(0, 0, vxsize, vysize, BGRED, BGGREEN, BGBLUE);
        copytoback(0);
        ready = true;
    }
    scanlayout(layout);
    for (tile &t : boardtiles()) t.face = 34;
    msg = clickonatile;
}

void keeponly(std::initializer_list<int> keep) {
    for (tile &t : boardtiles()) t.flags |= TF_REMOVED;
    for (int i : keep) tiles[i].flags &= ~TF_REMOVED;
}

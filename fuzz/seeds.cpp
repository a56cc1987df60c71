// seeds.cpp -- writes the fuzzer's starting pictures into the folder named on
// the command line: an 8-bit picture with runs and a palette, the same with
// an odd width, a 1-bit one-plane and a 1-bit four-plane picture.
#include <cstdio>
#include <string>

#include "support/pcxfile.h"

static bytes eightbit(int w, int h, int bytesperline) {
    bytes indexes, palette;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) indexes.push_back(static_cast<uint8_t>(x * 7 + y * 31));
    for (int k = 0; k < 768; k++) palette.push_back(static_cast<uint8_t>(k * 5));
    return pcx8file(w, h, bytesperline, indexes, palette);
}

static bytes onebit(int w, int h, int planes) {
    bytes indexes;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) indexes.push_back(static_cast<uint8_t>((x * 5 + y * 3) * 37 % 16));
    uint8_t colours[48];
    for (int i = 0; i < 48; i++) colours[i] = static_cast<uint8_t>(i / 3 * 16 + i % 3 * 5);
    return pcx1file(w, h, planes, indexes, colours);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: pcx_seeds FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    writefile(folder + "/8bit-even.pcx", eightbit(8, 6, 8));
    writefile(folder + "/8bit-odd.pcx", eightbit(7, 5, 8));
    writefile(folder + "/1bit-1plane.pcx", onebit(13, 4, 1));
    writefile(folder + "/1bit-4planes.pcx", onebit(9, 3, 4));
    return 0;
}

// gfx_bench.cpp -- the graphics layer's heavy operations next to their floors:
// loading a picture against reading its file and writing its pixels, and a
// full-screen gstoback, darkenrect and back buffer copy against one memcpy of
// a screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/placed.h"
#include "gfx/gfx.h"
#include "support/pcxfile.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace {

// A 640 x 400 picture like a photograph: a smooth gradient under fine noise,
// so that hardly two neighbouring bytes are equal and nearly every pixel is
// coded on its own (a quarter of them, 192 and above, as runs of one).
const std::string &photofile() {
    static std::string path;
    if (!path.empty()) return path;
    const int w = SCREENW, h = SCREENH;
    bytes image(static_cast<size_t>(w) * h), palette(768);
    uint32_t noise = 12345;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            noise = noise * 1103515245 + 12345;
            image[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x + y) * 255 / (w + h) + (noise >> 16) % 24);
        }
    for (int k = 0; k < 768; k++) palette[static_cast<size_t>(k)] = static_cast<uint8_t>(k / 3);
    path = scratchpath("photo.pcx");
    writefile(path, pcx8file(w, h, w, image, palette));
    return path;
}

// The pictures the load benchmarks read: 0 the shipped background bg1, a
// painted 640 x 400 picture; 1 the photograph above.
std::string picture(int64_t which) { return which == 0 ? PAGODA_SOURCE_DIR "/data/bg1.pcx" : photofile(); }

void BM_readpcx(benchmark::State &state) {
    openscreen();
    std::string name = picture(state.range(0));
    gs set;
    for (auto _ : state) {
        if (readpcx(name.c_str(), &set) != 0) state.SkipWithError("readpcx failed");
        benchmark::DoNotOptimize(set.image);
        freegs(&set);
    }
}
BENCHMARK(BM_readpcx)->Arg(0)->Arg(1);

// The floor of a load: the file's bytes read into memory and a block of the
// picture's size written, nothing decoded.
void BM_readpcx_floor(benchmark::State &state) {
    openscreen();
    std::string name = picture(state.range(0));
    gs set;
    if (readpcx(name.c_str(), &set) != 0) abort();
    size_t pixels = static_cast<size_t>(set.xsize) * static_cast<size_t>(set.ysize);
    freegs(&set);
    static uint8_t buffer[1 << 20];
    for (auto _ : state) {
        int fd = open(name.c_str(), O_RDONLY);
        ssize_t n, total = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) total += n;
        close(fd);
        auto *image = static_cast<uint8_t *>(malloc(pixels));
        memset(image, static_cast<int>(total), pixels);
        benchmark::DoNotOptimize(image);
        free(image);
    }
}
BENCHMARK(BM_readpcx_floor)->Arg(0)->Arg(1);

// The screen holding the real background, saved in back buffer 1 so that
// every round can start from it.
void backgroundscreen() {
    static bool ready;
    openscreen();
    if (!ready) {
        gs set;
        if (readpcx(picture(0).c_str(), &set) != 0) abort();
        gstoback(0, 0, &set, 0, 0, vxsize, vysize);
        freegs(&set);
        copytoback(1);
        ready = true;
    }
    copyfromback(1);
}

void BM_gstoback(benchmark::State &state) {
    openscreen();
    static gs set;
    if (!set.image && readpcx(picture(0).c_str(), &set) != 0) abort();
    for (auto _ : state) {
        gstoback(0, 0, &set, 0, 0, vxsize, vysize);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_gstoback);

// Darkened pictures fade to black within a dozen passes, and a screen of one
// value looks up one table entry; every round starts from the picture again.
void BM_darkenrect(benchmark::State &state) {
    backgroundscreen();
    for (auto _ : state) {
        state.PauseTiming();
        copyfromback(1);
        state.ResumeTiming();
        darkenrect(0, 0, vxsize, vysize);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_darkenrect);

// What every repaint starts with: back buffer 0 copied into the screen.
void BM_copyfromback(benchmark::State &state) {
    backgroundscreen();
    copytoback(0);
    for (auto _ : state) {
        copyfromback(0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_copyfromback);

// The floor of the full-screen operations: one screen's bytes copied whole,
// the destination the argument's distance above the source modulo 4096. The
// floor is the copy at 2048; 8 and 16 show what a copy between two blocks
// left where the allocator puts them may cost.
void BM_memcpyscreen(benchmark::State &state) {
    constexpr size_t SCREEN = size_t{SCREENW} * SCREENH * 2;
    static uint8_t *from = placedbuffer(SCREEN, nullptr, 0);
    uint8_t *dst = placedbuffer(SCREEN, from, static_cast<size_t>(state.range(0)));
    memset(from, 1, SCREEN);
    memset(dst, 0, SCREEN);
    for (auto _ : state) {
        memcpy(dst, from, SCREEN);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpyscreen)->Arg(2048)->Arg(8)->Arg(16);

}  // namespace

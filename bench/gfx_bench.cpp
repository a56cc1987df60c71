// gfx_bench.cpp -- the graphics layer's heavy operations next to their floors:
// loading a screen-sized picture against reading its file's bytes, and a
// full-screen gstoback and darkenrect against one memcpy of a screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"

namespace {

void openscreen() {
    static bool open;
    if (open) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    opendisplay(640, 400);
    open = true;
}

// A 640 x 400 8-bit picture like a background: bands of flat colour, which
// code as runs, broken by stretches of detail, which code as single bytes.
const std::string &picturefile() {
    static std::string path;
    if (!path.empty()) return path;
    path = "/tmp/pagoda-bench-" + std::to_string(getpid()) + ".pcx";
    const int w = 640, h = 400;
    std::vector<uint8_t> out(128, 0);
    out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 8;
    out[8] = (w - 1) & 255, out[9] = (w - 1) >> 8;
    out[10] = (h - 1) & 255, out[11] = (h - 1) >> 8;
    out[65] = 1;
    out[66] = w & 255, out[67] = w >> 8;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w;) {
            if ((x / 64 + y / 16) % 2) {  // a flat band of 32
                out.push_back(192 | 32);
                out.push_back(static_cast<uint8_t>(y & 127));
                x += 32;
            } else {  // detail: values below 192 stand for themselves
                out.push_back(static_cast<uint8_t>((x * 7 + y) % 192));
                x++;
            }
        }
    }
    out.push_back(12);
    for (int k = 0; k < 768; k++) out.push_back(static_cast<uint8_t>(k * 5));
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || fwrite(out.data(), 1, out.size(), f) != out.size()) abort();
    fclose(f);
    atexit([] { unlink(path.c_str()); });
    return path;
}

void BM_readpcx(benchmark::State &state) {
    openscreen();
    const char *name = picturefile().c_str();
    gs set;
    for (auto _ : state) {
        if (readpcx(name, &set) != 0) state.SkipWithError("readpcx failed");
        benchmark::DoNotOptimize(set.image);
        freegs(&set);
    }
}
BENCHMARK(BM_readpcx);

// The floor for readpcx: the same file's bytes read into memory, nothing decoded.
void BM_readfilebytes(benchmark::State &state) {
    const char *name = picturefile().c_str();
    static uint8_t buffer[1 << 20];
    for (auto _ : state) {
        int fd = open(name, O_RDONLY);
        ssize_t n, total = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) total += n;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_readfilebytes);

void BM_gstoback(benchmark::State &state) {
    openscreen();
    static gs set;
    if (!set.image && readpcx(picturefile().c_str(), &set) != 0) abort();
    for (auto _ : state) {
        gstoback(0, 0, &set, 0, 0, vxsize, vysize);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_gstoback);

void BM_darkenrect(benchmark::State &state) {
    openscreen();
    for (auto _ : state) {
        darkenrect(0, 0, vxsize, vysize);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_darkenrect);

// The floor for the full-screen operations: one screen's bytes copied whole.
void BM_memcpyscreen(benchmark::State &state) {
    static std::vector<uint8_t> from(640 * 400 * 2, 1), to(640 * 400 * 2);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpyscreen);

}  // namespace

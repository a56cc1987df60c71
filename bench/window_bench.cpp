// window_bench.cpp -- presenting the game's own screen in a 32-bit window,
// the depth a window on the own screen has on a usual desktop, against the
// floor of writing that many window pixels once (a memset of the window):
// at every whole scale, 1 to 8, in a window of exactly that size, and with
// fill on the whole of the screens most players have, 1366 x 768 to
// 3840 x 2160, where the picture lies between whole scales. copyup should
// stay within 2.5 times its floor everywhere, and a whole repaint, doit and
// copyup, well inside a 60 Hz frame. Its own program, since the window's
// kind is chosen once, before the display opens, and the other benchmarks
// want the game's own size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SDL.h"
#include "bench/turns.h"
#include "gfx/vectorrows.h"
#include "game/game.h"
#include "support/game_board.h"

namespace {

struct window {
    const char *name;
    int w, h;
} const windows[] = {
    {"x1", 640, 400},   {"x2", 1280, 800},   {"x3", 1920, 1200},   {"x4", 2560, 1600},
    {"x5", 3200, 2000}, {"x6", 3840, 2400},  {"x7", 4480, 2800},   {"x8", 5120, 3200},
    {"1366x768", 1366, 768}, {"1920x1080", 1920, 1080}, {"2560x1440", 2560, 1440}, {"3840x2160", 3840, 2160},
};

// The real board of a fixed deal on the own screen, with fill, resized to
// the window: at a whole multiple of the game's size fill gives that whole
// scale, exactly as --scale does.
void open(const window &w) {
    static bool ready;
    if (!ready) {
        windowscale = SCALEFILL;
        windowdepth = 32;
        boardsetup(PAGODA_SOURCE_DIR "/data/tiles0.pcx");
        srand(1);
        scanlayout(layout);
        doit();
        ready = true;
    }
    windowresized(w.w, w.h);
    if (thescreen->w != w.w || thescreen->h != w.h || thescreen->format->BytesPerPixel != 4) abort();
}

// copyup rebuilds only what changed since the last present; after an
// expose it presents the whole window, which is what these time.
void wholecopyup() {
    windowexposed();
    copyup();
}

// A click: one tile's face inverted, so that every call changes it, and
// copyup presenting that.
void clickcopyup() {
    for (int y = 100; y < 146; y++)
        for (int x = 200; x < 240; x++) *screenrow(x, y) ^= 0xffff;
    copyup();
}

// The least a blended picture costs: every row of the window the
// processor's vector blend of two rows kept in the cache, as copyup's
// blended rows are, timed beside the floor where the processor has one, to
// show how much of copyup between whole scales the blending itself takes.
const vectorrows fast = findvectorrows();
void windowblend() {
    static std::vector<uint32_t> a, b;
    a.resize(static_cast<size_t>(thescreen->w), 0x12345678);
    b.resize(static_cast<size_t>(thescreen->w), 0x9abcdef0);
    auto *pixels = static_cast<uint8_t *>(thescreen->pixels);
    for (int y = 0; y < thescreen->h; y++)
        fast.blend(reinterpret_cast<uint32_t *>(pixels + y * thescreen->pitch), a.data(), b.data(), thescreen->w, 77);
}

void windowfloor() { memset(thescreen->pixels, 0x5a, static_cast<size_t>(thescreen->pitch) * thescreen->h); }

// copyup, or its floor, in each window.
void BM_present(benchmark::State &state, void (*present)()) {
    open(windows[state.range(0)]);
    for (auto _ : state) {
        present();
        benchmark::ClobberMemory();
    }
    state.SetLabel(windows[state.range(0)].name);
}
BENCHMARK_CAPTURE(BM_present, copyup, wholecopyup)->DenseRange(0, std::size(windows) - 1);
BENCHMARK_CAPTURE(BM_present, floor, windowfloor)->DenseRange(0, std::size(windows) - 1);

// The goal: copyup and its floor by turns in each window, and the whole
// repaint at scale 4 and on the largest screen; beside them copyup of a
// click's change and the bare blend of the window's rows against the same
// floor (<window>_bare_ratio). Counters in microseconds, and the ratios.
void BM_copyup_per_floor(benchmark::State &state) {
    for (auto _ : state) {
        for (const window &w : windows) {
            open(w);
            byturns(state, w.name, "copyup", wholecopyup, windowfloor, 5, 11);
            if (fast.blend) byturns(state, std::string(w.name) + "_bare", "blend", windowblend, windowfloor, 5, 11);
            state.counters[std::string(w.name) + "_click_us"] = medianmicros(clickcopyup, 11, 5);
        }
        open(windows[3]);
        state.counters["x4_repaint_us"] = medianmicros([] { doit(); wholecopyup(); }, 21, 5);
        open(windows[std::size(windows) - 1]);
        state.counters["3840x2160_repaint_us"] = medianmicros([] { doit(); wholecopyup(); }, 21, 5);
    }
}
BENCHMARK(BM_copyup_per_floor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// window_bench.cpp -- presenting the game's own screen in a window 2, 3 and 4
// times its size against the floor of writing that many window pixels once
// (a memset of the window). copyup should stay within twice its floor, and a
// whole repaint at scale 4, doit and copyup, well inside a 60 Hz frame. Its
// own program, since the window's scale is chosen once, before the display
// opens, and the other benchmarks want the game's own size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SDL.h"
#include "bench/turns.h"
#include "game/game.h"
#include "support/game_board.h"

namespace {

// The real board of a fixed deal on the own screen, in a window of the
// given scale: opened at 4, the largest, and resized down from there.
void window(int scale) {
    static bool open;
    if (!open) {
        windowscale = 4;
        boardsetup(PAGODA_SOURCE_DIR "/data/tiles0.pcx");
        srand(1);
        scanlayout(layout);
        doit();
        open = true;
    }
    windowresized(vxsize * scale, vysize * scale);
    if (thescreen->w != vxsize * scale) abort();
}

void windowfloor() { memset(thescreen->pixels, 0x5a, static_cast<size_t>(thescreen->pitch) * thescreen->h); }

// copyup, or its floor, at each scale.
void BM_present(benchmark::State &state, void (*present)()) {
    window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        present();
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_present, copyup, copyup)->Arg(2)->Arg(3)->Arg(4);
BENCHMARK_CAPTURE(BM_present, floor, windowfloor)->Arg(2)->Arg(3)->Arg(4);

// The goal: copyup and its floor by turns at each scale, and the whole
// repaint at scale 4. Counters in microseconds, and the ratios.
void BM_copyup_per_floor(benchmark::State &state) {
    for (auto _ : state) {
        for (int scale : {2, 3, 4}) {
            window(scale);
            byturns(state, std::string{'x', static_cast<char>('0' + scale)}, "copyup", copyup, windowfloor, 10);
        }
        state.counters["x4_repaint_us"] = medianmicros([] { doit(); copyup(); }, 21, 10);
    }
}
BENCHMARK(BM_copyup_per_floor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

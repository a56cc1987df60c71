// paint_bench.cpp -- the board painter against the work no repaint can avoid:
// doit on the full board and on a half-cleared one, and in the same run the
// floor of each, one copy of a screen plus the palette blit of the faces left
// on the board (144 or 72 faces of 40 x 46, every pixel one palette look-up).
// The painter should stay within twice its floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/placed.h"
#include "bench/turns.h"
#include "game/game.h"
#include "support/game_board.h"

namespace {

// A fresh deal of a fixed seed with the first `gone` tiles of its clearing
// order taken off, as a player would have taken them.
void deal(int gone) {
    boardsetup(PAGODA_SOURCE_DIR "/data/tiles0.pcx");
    srand(1);
    scanlayout(layout);
    for (int k = 0; k < gone; k++) tiles[solution[k]].flags |= TF_REMOVED;
    doit();  // sets px and py, which the floor reads
}

// The floor, written plainly: the background copied into the screen row by
// row, then every face left on the board looked up pixel by pixel in the
// tile set's palette. The background lies half a page from the screen
// modulo 4096, clear of the distances where copying slows (bench/placed.h).
void repaintfloor() {
    static const uint8_t *background = placedbuffer(2 * static_cast<size_t>(vxsize) * vysize, videomem, 2048);
    const size_t rowbytes = 2 * static_cast<size_t>(vxsize);
    for (int y = 0; y < vysize; y++) memcpy(screenrow(0, y), background + static_cast<size_t>(y) * rowbytes, rowbytes);
    for (const tile &t : boardtiles()) {
        if (t.flags & TF_REMOVED) continue;
        const uint8_t *src = tilesgs.image + (t.face / CELLSPERROW) * CELLH * tilesgs.xsize + (t.face % CELLSPERROW) * CELLW;
        for (int j = 0; j < FACEH; j++, src += tilesgs.xsize) {
            uint16_t *dst = screenrow(t.px - 2, t.py + 2 + j);
            for (int i = 0; i < FACEW; i++) dst[i] = static_cast<uint16_t>(tilesgs.palette[src[i]]);
        }
    }
}

// A repaint, doit or its floor, on a board with the argument's number of
// tiles taken off: 0 the full board, 72 half.
void BM_repaint(benchmark::State &state, void (*repaint)()) {
    deal(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        repaint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_repaint, doit, doit)->Arg(0)->Arg(72);
BENCHMARK_CAPTURE(BM_repaint, floor, repaintfloor)->Arg(0)->Arg(72);

// The goal itself: doit and its floor timed by turns in one run, so that a
// busy machine slows both alike. Counters: both medians in microseconds and
// doit over its floor, on the full and the half-cleared board.
void BM_doit_per_floor(benchmark::State &state) {
    for (auto _ : state) {
        for (int gone : {0, 72}) {
            deal(gone);
            byturns(state, gone ? "half" : "full", "doit", doit, repaintfloor, 20);
        }
    }
}
BENCHMARK(BM_doit_per_floor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

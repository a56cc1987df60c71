// board_bench.cpp -- the free-tile rule and the deal: one setfreebits on the
// full board, one deal, and how many attempts the deals take.
// The deal is judged against setfreebits measured in the same run: an attempt
// is 72 runs of it and 72 small sorts, so a deal should cost a small multiple
// of 72 of them unless attempts get stuck often.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "game/game.h"
#include "support/game_deal.h"

static void BM_setfreebits_fullboard(benchmark::State &state) {
    srand(1);
    scanlayout(layout);
    for (auto _ : state) {
        setfreebits();
        benchmark::DoNotOptimize(tiles);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_setfreebits_fullboard);

static void BM_scanlayout(benchmark::State &state) {
    unsigned seed = 1;
    for (auto _ : state) {
        srand(seed++);
        scanlayout(layout);
        benchmark::DoNotOptimize(tiles);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_scanlayout);

// The deal played again from the same random numbers counts its attempts:
// after the 144 face draws each attempt draws once per free tile at each step.
// 10,000 deals, each timed on its own, then played again to count its
// attempts. Counters: the median and 90th percentile time of one deal, the
// median over one setfreebits on the full board, the
// share of deals that took 1, 2, 3 and 4 or more attempts, the most
// attempts, and the deals the replay did not reproduce (must be 0).
static void BM_attemptsperdeal(benchmark::State &state) {
    constexpr int DEALS = 10000;
    std::vector<double> micros(DEALS);
    std::vector<int> attempts(DEALS);
    int unlike = 0;
    for (auto _ : state) {
        for (int d = 0; d < DEALS; d++) {
            unsigned seed = static_cast<unsigned>(d) + 1;
            srand(seed);
            auto start = std::chrono::steady_clock::now();
            scanlayout(layout);
            auto stop = std::chrono::steady_clock::now();
            micros[d] = std::chrono::duration<double, std::micro>(stop - start).count();
            std::vector<int> dealt(solution, solution + NUMTILES);

            srand(seed);
            for (int j = 0; j < NUMTILES; j++) rand();
            int n = 1;
            attemptrun run;
            while (!(run = replayattempt(rand)).completed) n++;
            attempts[d] = n;
            if (run.order != dealt) unlike++;
        }
    }
    // The floor in the same run: one setfreebits on the full board.
    scanlayout(layout);
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < DEALS; k++) {
        setfreebits();
        benchmark::ClobberMemory();
    }
    double floor = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / DEALS;
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    int share[5] = {};
    for (int n : attempts) share[std::min(n, 4)]++;
    state.counters["median_us"] = sorted[DEALS / 2];
    state.counters["p90_us"] = sorted[DEALS * 9 / 10];
    state.counters["median_per_setfreebits"] = sorted[DEALS / 2] / floor;
    state.counters["attempts_1"] = share[1] / double(DEALS);
    state.counters["attempts_2"] = share[2] / double(DEALS);
    state.counters["attempts_3"] = share[3] / double(DEALS);
    state.counters["attempts_4up"] = share[4] / double(DEALS);
    state.counters["attempts_max"] = *std::max_element(attempts.begin(), attempts.end());
    state.counters["attempts_mean"] = double(std::accumulate(attempts.begin(), attempts.end(), 0)) / DEALS;
    state.counters["unreproduced"] = unlike;
}
BENCHMARK(BM_attemptsperdeal)->Iterations(1)->Unit(benchmark::kMillisecond);

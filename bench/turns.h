// turns.h -- timing a piece of work and its floor by turns in one run, so
// that a busy machine slows both alike.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// Microseconds of one call, the median of rounds of `reps` calls each.
template <class F>
inline double medianmicros(F f, int rounds, int reps) {
    std::vector<double> t(static_cast<size_t>(rounds));
    for (double &v : t) {
        auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < reps; k++) {
            f();
            benchmark::ClobberMemory();
        }
        v = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / reps;
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A piece of work and its floor by turns: `turns` turns of a median of each
// (5 rounds of `reps` calls), and the medians of the turns as counters in
// microseconds, <board>_<work>_us and <board>_floor_us, with their ratio as
// <board>_ratio.
template <class W, class F>
inline void byturns(benchmark::State &state, const std::string &board, const std::string &work, W w, F floor,
                    int reps, int turns = 21) {
    std::vector<double> a, b;
    for (int turn = 0; turn < turns; turn++) {
        a.push_back(medianmicros(w, 5, reps));
        b.push_back(medianmicros(floor, 5, reps));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    double mw = a[a.size() / 2], mf = b[b.size() / 2];
    state.counters[board + "_" + work + "_us"] = mw;
    state.counters[board + "_floor_us"] = mf;
    state.counters[board + "_ratio"] = mw / mf;
}

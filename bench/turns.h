// turns.h -- timing a piece of work and its floor by turns in one run, so
// that a busy machine slows both alike.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

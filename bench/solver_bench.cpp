// solver_bench.cpp -- the solver as the aids use it: 3,000 random games of
// random legal removals, each position decided as a player would meet it
// (a removal of the order in hand needs no search), and the hard positions
// those games meet timed again under Google Benchmark.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "support/game_solve.h"

namespace {

// Holds only the two tile fields that load puts back; the other fields of a tile stay as the last
// deal left them.
struct position {
    int flags[NUMTILES], faces[NUMTILES];
};
std::vector<position> hard;  // the slowest searches met, kept for the timed benchmark

void load(const position &p) {
    for (int i = 0; i < NUMTILES; i++) {
        tiles[i].flags = p.flags[i];
        tiles[i].face = p.faces[i];
    }
}

// Decides the board in 2 ms slices, giving up after 2 s; the milliseconds taken.
double timed(int &verdict) {
    auto t0 = std::chrono::steady_clock::now();
    solvestart();
    for (;;) {
        // The 2 s limit is looked at only between slices, so a search can overrun it by one slice,
        // and a verdict reached in that last slice still counts.
        verdict = solvestep(2000);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (verdict != SOLVE_THINKING || ms > 2000) return ms;
    }
}

// Plays each game with a clearing order in hand, at first the deal's own. A random removal that is
// a pair of that order just shortens it; any other removal starts a timed search, whose winning
// order becomes the one in hand.
void games(int count) {
    std::vector<double> times;
    std::vector<std::pair<double, position>> slowest;
    int undecided = 0, lost = 0;
    for (int g = 0; g < count; g++) {
        srand(static_cast<unsigned>(g + 1));
        scanlayout(layout);
        std::vector<int> order(solution, solution + NUMTILES);
        for (;;) {
            int was[NUMTILES];
            // The removed flags are noted before the move and compared after it, which is how the
            // pair taken is found; gone has room for just those two tiles.
            for (int i = 0; i < NUMTILES; i++) was[i] = tiles[i].flags & TF_REMOVED;
            if (!randommove()) break;
            int gone[2], n = 0;
            for (int i = 0; i < NUMTILES; i++)
                if ((tiles[i].flags & TF_REMOVED) && !was[i]) gone[n++] = i;
            bool inhand = false;
            // Pairs sit at even indices, hence the step of 2, and may be stored either way round.
            // With order {5, 9, 7, 3} and gone {3, 7}, k = 2 matches and {5, 9} is left.
            for (size_t k = 0; k + 1 < order.size() && !inhand; k += 2)
                if ((order[k] == gone[0] && order[k + 1] == gone[1]) || (order[k] == gone[1] && order[k + 1] == gone[0])) {
                    order.erase(order.begin() + static_cast<long>(k), order.begin() + static_cast<long>(k) + 2);
                    inhand = true;
                }
            if (inhand) continue;
            position p;
            for (int i = 0; i < NUMTILES; i++) {
                p.flags[i] = tiles[i].flags;
                p.faces[i] = tiles[i].face;
            }
            int verdict;
            auto t0 = std::chrono::steady_clock::now();
            solvestart();
            // The order passed here still lists the two tiles just removed, each paired with
            // another tile.
            solvesuggest(order.data(), static_cast<int>(order.size()));
            double ms;
            for (;;) {
                verdict = solvestep(2000);
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                if (verdict != SOLVE_THINKING || ms > 2000) break;
            }
            times.push_back(ms);
            slowest.push_back({ms, p});
            // Slowest first, so dropping the last keeps the eight slowest searches over all games.
            std::sort(slowest.begin(), slowest.end(), [](auto &a, auto &b) { return a.first > b.first; });
            if (slowest.size() > 8) slowest.pop_back();
            if (verdict == SOLVE_THINKING) {
                // Without a verdict there is no order to go on with, so the game ends; its time
                // still counts in the figures.
                undecided++;
                break;
            }
            if (verdict == SOLVE_LOST) {
                lost++;  // everything after a lost board is lost too: the game ends here
                break;
            }
            order.assign(solveorder, solveorder + solvelength);
        }
    }
    std::sort(times.begin(), times.end());
    // The index is q times the count, rounded down and held to the last entry: of 1,000 times,
    // at(0.99) is times[990].
    auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<size_t>(q * static_cast<double>(times.size())))]; };
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    printf("%d games, %d lost, %zu searches: min %.3f ms, median %.3f, p99 %.3f, p99.9 %.3f, max %.1f; "
           "undecided after 2 s: %d; peak memory %ld KiB\n",
           count, lost, times.size(), times[0], at(0.5), at(0.99), at(0.999), times.back(), undecided, ru.ru_maxrss);
    for (auto &s : slowest) hard.push_back(s.second);
}

void hardpositions(benchmark::State &state) {
    const position &p = hard[static_cast<size_t>(state.range(0))];
    int verdict = SOLVE_THINKING;
    for (auto _ : state) {
        // Put back in every iteration, inside the timed part, because all positions share the one
        // global board.
        load(p);
        benchmark::DoNotOptimize(timed(verdict));
    }
    state.SetLabel(verdict == SOLVE_WIN ? "can be cleared" : verdict == SOLVE_LOST ? "lost" : "undecided");
}

}  // namespace

int main(int argc, char **argv) {
    const char *env = getenv("PAGODA_SOLVER_GAMES");
    // Must come before the registration below, which makes one benchmark for each position that
    // games leaves in hard.
    games(env ? atoi(env) : 3000);
    for (size_t k = 0; k < hard.size(); k++)
        benchmark::RegisterBenchmark(("Solver/hard/" + std::to_string(k)).c_str(), hardpositions)->Arg(static_cast<long>(k))->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

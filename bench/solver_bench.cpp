// solver_bench.cpp -- the solver's searches as a table, one row for each
// kind of board a layout gives:
//   play, order in hand: random games of random legal removals, each
//     position decided as the aids meet it (a removal of the order in hand
//     needs no search, the others start from the last order);
//   play, fresh: every position of those games decided from nothing, as
//     when the aids are switched on mid-game or a record is opened;
//   random arrangements: full boards with the deal's faces laid at random,
//     as a kept record may hold them, decided from nothing.
// The classic rows are the pyramid's; each shipped layout (and each layout
// under the folder PAGODA_PEER_LAYOUTS names, other games' files: every
// .layout file and every map of each .map file, in subfolders too) then
// gets the two play rows of its own, over PAGODA_SOLVER_LAYOUT_GAMES games
// (100). Each row gives the spread of the times, how many took over 2 s
// and how many were still undecided when given up (after 20 s, or
// PAGODA_SOLVER_GIVEUP ms), and the process's peak memory after it. A table
// of the layouts against the aids' goals follows, then the hardest boards
// met are timed again under Google Benchmark.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "support/game_solve.h"

namespace {

// A board as the solver meets it: the records of its layout with their
// faces and what is taken.
struct position {
    int count;
    tile board[MAXTILES];
};

void save(position &p) {
    p.count = tilecount;
    memcpy(p.board, tiles, sizeof tiles);
}

void load(const position &p) {
    tilecount = p.count;
    memcpy(tiles, p.board, sizeof tiles);
}

constexpr double SOON = 2000;  // ms
double longest = 20000;        // ms, when a search is given up

// Decides the board in tiles in the aids' 2 ms slices, from the order given
// (none for a fresh search), for at most longest ms; the milliseconds taken.
double timed(int &verdict, const int *order = nullptr, int n = 0) {
    auto t0 = std::chrono::steady_clock::now();
    solvestart();
    if (order) solvesuggest(order, n);
    for (;;) {
        verdict = solvestep(2000);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (verdict != SOLVE_THINKING || ms > longest) return ms;
    }
}

// The searches of one kind of board, and the slowest boards among them.
struct row {
    explicit row(std::string w) : what(std::move(w)) {}
    std::string what;
    std::vector<double> ms;
    int lost = 0, late = 0, undecided = 0;
    std::vector<std::pair<double, position>> slowest;

    void add(double t, int verdict) {
        ms.push_back(t);
        lost += verdict == SOLVE_LOST;
        late += t > SOON;
        undecided += verdict == SOLVE_THINKING;
        position p;
        save(p);
        slowest.push_back({t, p});
        std::sort(slowest.begin(), slowest.end(), [](auto &a, auto &b) { return a.first > b.first; });
        if (slowest.size() > 4) slowest.pop_back();
    }
};

// The slowest boards met, for the timed benchmark: the slowest few of all
// rows, so that the benchmark's own records keep its peak memory the
// solver's (some 7 KB a board).
struct slowboard {
    double ms;
    std::string what;
    position board;
};
std::vector<slowboard> hard;
constexpr size_t HARDMOST = 16;

// What a row of searches says against the aids' goals for a layout.
struct summary {
    double p999 = 0, max = 0, peak = 0;
    int late = 0;
    void worst(const summary &o) {
        p999 = std::max(p999, o.p999);
        max = std::max(max, o.max);
        peak = std::max(peak, o.peak);
        late += o.late;
    }
};

summary printrow(row &r) {
    std::sort(r.ms.begin(), r.ms.end());
    auto at = [&](double q) {
        return r.ms.empty() ? 0.0 : r.ms[std::min(r.ms.size() - 1, static_cast<size_t>(q * static_cast<double>(r.ms.size())))];
    };
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    summary s;
    s.p999 = at(0.999);
    s.max = r.ms.empty() ? 0.0 : r.ms.back();
    s.late = r.late;
    s.peak = static_cast<double>(ru.ru_maxrss) / 1024;
    printf("%-34s %8zu %7d %8.3f %8.2f %8.1f %8.1f %9.1f %6.3f%% %6d %8.1f\n", r.what.c_str(), r.ms.size(), r.lost,
           at(0.5), at(0.99), s.p999, at(0.9999), s.max,
           r.ms.empty() ? 0.0 : 100.0 * r.late / static_cast<double>(r.ms.size()), r.undecided, s.peak);
    fflush(stdout);
    for (auto &sl : r.slowest) hard.push_back({sl.first, r.what, sl.second});
    std::sort(hard.begin(), hard.end(), [](auto &a, auto &b) { return a.ms > b.ms; });
    if (hard.size() > HARDMOST) hard.resize(HARDMOST);
    return s;
}

// Random games on the layout table: each removal's position decided with
// the order in hand, and again from nothing. The worse of the two rows.
summary play(const char *name, const int *table, int games) {
    row inhand(std::string(name) + ", play, order in hand"), fresh(std::string(name) + ", play, fresh");
    for (int g = 0; g < games; g++) {
        srand(static_cast<unsigned>(g + 1));
        scanlayout(table);
        std::vector<int> order(solution, solution + tilecount);
        for (;;) {
            int was[MAXTILES];
            for (int i = 0; i < tilecount; i++) was[i] = tiles[i].flags & TF_REMOVED;
            if (!randommove()) break;
            int gone[2], n = 0;
            for (int i = 0; i < tilecount; i++)
                if ((tiles[i].flags & TF_REMOVED) && !was[i]) gone[n++] = i;
            int verdict = SOLVE_THINKING;
            double t = timed(verdict);
            fresh.add(t, verdict);
            int want = verdict;
            bool kept = false;
            for (size_t k = 0; k + 1 < order.size() && !kept; k += 2)
                if ((order[k] == gone[0] && order[k + 1] == gone[1]) || (order[k] == gone[1] && order[k + 1] == gone[0])) {
                    order.erase(order.begin() + static_cast<long>(k), order.begin() + static_cast<long>(k) + 2);
                    kept = true;
                }
            if (!kept) {
                t = timed(verdict, order.data(), static_cast<int>(order.size()));
                inhand.add(t, verdict);
                // A search given up disagrees with nothing.
                if (verdict != want && verdict != SOLVE_THINKING && want != SOLVE_THINKING) {
                    fprintf(stderr, "%s, game %d, %d tiles left: the two searches disagree (fresh %d, in hand %d)\n",
                            name, g, static_cast<int>(order.size()), want, verdict);
                    exit(1);
                }
                if (verdict == SOLVE_WIN) order.assign(solveorder, solveorder + solvelength);
            }
            // Everything after a lost board is lost too: the game ends here.
            if (verdict != SOLVE_WIN) break;
        }
    }
    summary s = printrow(inhand);
    s.worst(printrow(fresh));
    return s;
}

// Full boards of the layout table with the deal's faces laid at random.
void arrangements(const char *name, const int *table, int count) {
    row r(std::string(name) + ", random arrangements");
    srand(1);
    scanlayout(table);
    int faces[MAXTILES];
    for (int i = 0; i < tilecount; i++) faces[i] = tiles[i].face;
    aidsseed(1);
    for (int b = 0; b < count; b++) {
        for (int k = tilecount - 1; k > 0; k--) std::swap(faces[k], faces[aidsrand() % (k + 1)]);
        for (int i = 0; i < tilecount; i++) {
            tiles[i].face = faces[i];
            tiles[i].flags &= ~TF_REMOVED;
        }
        int verdict = SOLVE_THINKING;
        double t = timed(verdict);
        r.add(t, verdict);
    }
    printrow(r);
}

void hardboard(benchmark::State &state) {
    const position &p = hard[static_cast<size_t>(state.range(0))].board;
    int verdict = SOLVE_THINKING;
    for (auto _ : state) {
        load(p);
        benchmark::DoNotOptimize(timed(verdict));
    }
    state.SetLabel(hard[static_cast<size_t>(state.range(0))].what + ": " +
                   (verdict == SOLVE_WIN ? "can be cleared" : verdict == SOLVE_LOST ? "lost" : "undecided"));
}

int envor(const char *name, int fallback) {
    const char *v = getenv(name);
    return v ? atoi(v) : fallback;
}

// A layout's line of the table: its tiles, levels and screen, and the
// restarts the deal takes on it. Gives the tiles.
int describe(const boardlayout &l) {
    int w, h, levels = 0;
    layoutscreen(l.table, &w, &h);
    srand(1);
    long before = dealattempts;
    constexpr int DEALS = 100;
    for (int d = 0; d < DEALS; d++) scanlayout(l.table);
    for (int i = 0; i < tilecount; i++) levels = std::max(levels, tiles[i].level + 1);
    printf("%s: %d tiles on %d levels, screen %d x %d, %.2f restarts a deal\n", l.name, tilecount, levels, w, h,
           static_cast<double>(dealattempts - before) / DEALS - 1);
    return tilecount;
}

// The maps of a GNOME Mahjongg file, as FILE#NAME names them: the name of
// each map element, found crudely, which is all a benchmark needs.
void addmaps(const std::string &file, std::vector<std::string> &names) {
    FILE *f = fopen(file.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
    for (size_t at = text.find("<map"); at != std::string::npos; at = text.find("<map", at + 1)) {
        size_t end = text.find('>', at), name = text.find(" name=\"", at);
        if (end == std::string::npos || name == std::string::npos || name > end) continue;
        size_t from = name + 7, to = text.find('"', from);
        if (to < end) names.push_back(file + "#" + text.substr(from, to - from));
    }
}

// The .layout files and the maps of the .map files under folder.
void addpeers(const std::string &folder, std::vector<std::string> &names) {
    DIR *d = opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> entries;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') entries.push_back(folder + "/" + e->d_name);
    closedir(d);
    std::sort(entries.begin(), entries.end());
    auto ends = [](const std::string &s, const char *tail) {
        size_t n = strlen(tail);
        return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
    };
    for (const std::string &e : entries) {
        if (ends(e, ".layout"))
            names.push_back(e);
        else if (ends(e, ".map"))
            addmaps(e, names);
        else if (DIR *sub = opendir(e.c_str())) {
            closedir(sub);
            addpeers(e, names);
        }
    }
}

// The layouts to time beside the pyramid, by the names --layout takes.
std::vector<std::string> layoutnames() {
    std::vector<std::string> names;
    static char shipped[64][LAYOUTNAME];
    int n = shippedlayouts(shipped, 64);
    for (int k = 0; k < n && k < 64; k++) names.push_back(shipped[k]);
    if (const char *peers = getenv("PAGODA_PEER_LAYOUTS")) addpeers(peers, names);
    return names;
}

// The aids' goals for the searches of a layout's games.
constexpr double GOALP999 = 50, GOALMAX = 500, GOALPEAK = 16;  // ms, ms, MiB

}  // namespace

int main(int argc, char **argv) {
    longest = envor("PAGODA_SOLVER_GIVEUP", 20000);
    printf("%-34s %8s %7s %8s %8s %8s %8s %9s %7s %6s %8s\n", "searches (ms)", "boards", "lost", "median", "p99",
           "p99.9", "p99.99", "max", ">2 s", "undone", "peak MiB");
    struct goalrow {
        std::string name;
        int tiles;
        summary s;
    };
    std::vector<goalrow> goals;
    int classic = envor("PAGODA_SOLVER_GAMES", 3000);
    if (classic > 0) goals.push_back({"Pyramid (built in)", NUMTILES, play("classic", layout, classic)});
    arrangements("classic", layout, envor("PAGODA_SOLVER_BOARDS", 10000));
    std::vector<std::string> names = layoutnames();
    for (size_t k = 0; k < names.size(); k++) {
        char why[300];
        static boardlayout l;
        if (!readlayout(names[k].c_str(), &l, why, sizeof why)) {
            printf("%-34s %s\n", names[k].c_str(), why);
            continue;
        }
        int n = describe(l);
        goals.push_back({l.name, n, play(l.name, l.table, envor("PAGODA_SOLVER_LAYOUT_GAMES", 100))});
    }
    printf("\n%-24s %6s %9s %9s %7s %8s  goals (p99.9 <= %.0f ms, max <= %.0f ms, none > 2 s, peak <= %.0f MiB)\n",
           "layout", "tiles", "p99.9", "max", ">2 s", "peak MiB", GOALP999, GOALMAX, GOALPEAK);
    int met = 0;
    for (const goalrow &g : goals) {
        bool ok = g.s.p999 <= GOALP999 && g.s.max <= GOALMAX && g.s.late == 0 && g.s.peak <= GOALPEAK;
        met += ok;
        printf("%-24s %6d %9.1f %9.1f %7d %8.1f  %s\n", g.name.c_str(), g.tiles, g.s.p999, g.s.max, g.s.late, g.s.peak,
               ok ? "met" : "NOT MET");
    }
    printf("%d of %zu layouts meet the goals\n\n", met, goals.size());
    fflush(stdout);
    for (size_t k = 0; k < hard.size(); k++)
        benchmark::RegisterBenchmark(("Solver/hard/" + std::to_string(k)).c_str(), hardboard)
            ->Arg(static_cast<long>(k))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

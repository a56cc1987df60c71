// doitloop.cpp -- the repaint (doit) timed in a loop after the game's own
// start-up, the same source built for the desktop and for the browser, so
// the two figures compare one to one. Prints the median time of one doit
// over 21 rounds of 20, after 200 to warm up, in microseconds. The desktop
// build runs on SDL's dummy driver from the source tree (it reads data/).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/game.h"

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    startup();
    // Warmed up first: the browser compiles hot WebAssembly a second time,
    // optimised, only after it has run a while.
    for (int k = 0; k < 200; k++) doit();
    double rounds[21];
    for (double &round : rounds) {
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < 20; k++) doit();
        std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
        round = spent.count() / 20;
    }
    std::sort(rounds, rounds + 21);
    printf("doit %.1f us\n", rounds[10]);
    return 0;
}

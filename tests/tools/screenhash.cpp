// screenhash.cpp -- one hash of every frame the game presents over 300
// seeded deals, to show that a change of the code left every pixel as it was:
// run it before and after, from the source tree (the game reads data/ there),
// and compare the two lines it prints.
//
// Deal n is made with srand(n). On it the game plays n % 72 pairs of the
// deal's own clearing order by clicks, selects a tile and lets it go, takes
// a pair back and removes it again; every 7th deal steps to the next tile set
// and every 5th to the next background, so each picture is painted under
// every stage of a board. The game runs on SDL's dummy driver, the desktop
// game's own 16-bit screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "game/game.h"

static uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
static int frames;
static bool hashing;  // not for the first deal, which start-up makes from the time of day

static void hashscreen() {
    for (int y = 0; y < vysize; y++) {
        auto *row = reinterpret_cast<const uint8_t *>(screenrow(0, y));
        for (int i = 0; i < 2 * vxsize; i++) hash = (hash ^ row[i]) * 1099511628211ull;
    }
    frames++;
}

// The codes reach the game in one drain; a history step is painted in the
// pass after it. copyup is the only thing that unlocks the screen, so a pass
// that finds it unlocked has presented a frame.
static void step(std::initializer_list<int> codes) {
    for (int c : codes) addcode(c);
    for (int pass = 0; pass < 2; pass++) {
        locked = 1;
        mainpass();
        if (!locked && hashing) hashscreen();
    }
}

static void click(int i) { step({MOUSE_PRESSED, tiles[i].px + FACEW / 2, tiles[i].py + FACEH / 2}); }

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    startup();
    step({});
    hashing = true;
    for (int n = 1; n <= 300; n++) {
        if (n % 7 == 0) step({KEY_F1});
        if (n % 5 == 0) step({KEY_F2});
        srand(static_cast<unsigned>(n));
        step({KEY_ENTER});
        int order[NUMTILES];
        for (int i = 0; i < NUMTILES; i++) order[i] = solution[i];
        int pairs = n % 72;
        for (int p = 0; p < pairs; p++) {
            click(order[2 * p]);
            click(order[2 * p + 1]);
        }
        click(order[2 * pairs]);
        click(order[2 * pairs]);
        step({KEY_LEFT});
        step({KEY_RIGHT});
    }
    printf("%016llx over %d frames\n", static_cast<unsigned long long>(hash), frames);
    return 0;
}

// game_deal.cpp -- one attempt of the deal played again.
#include "support/game_deal.h"

#include "game/game.h"

// Plays a full board down by removing two free tiles a round, and returns with completed false
// when fewer than two are free.
attemptrun replayattempt(const std::function<int()> &draw) {
    attemptrun run{false, {}};
    for (tile &t : boardtiles()) t.flags = 0;
    while (run.order.size() < NUMTILES) {
        setfreebits();
        int first = -1, second = -1;
        for (int i = 0; i < NUMTILES; i++) {
            if (!isfree(tiles[i])) continue;
            // The low byte holds the tile index, so no two keys tie: a draw of 0x123456 for tile 7
            // gives 0x123407.
            int key = (draw() & 0xffff00) | i;
            if (first < 0 || key < first) {
                second = first;
                first = key;
            } else if (second < 0 || key < second) {
                second = key;
            }
        }
        if (second < 0) return run;
        for (int key : {first, second}) {
            run.order.push_back(key & 0xff);
            tiles[key & 0xff].flags |= TF_REMOVED;
        }
    }
    run.completed = true;
    return run;
}

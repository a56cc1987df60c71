// state_fuzz.cpp -- libFuzzer target: any bytes at all as the game's kept
// record for parsestate. A record is either refused with nothing of its
// answer or the board touched, or taken whole: then it is exactly the text
// formatstate writes for what was read, and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/game.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The history is played on the board's layout, which a deal fills.
    srand(1);
    scanlayout(layout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static tile board[MAXTILES];
    memcpy(board, tiles, sizeof tiles);
    const char *text = reinterpret_cast<const char *>(data);
    int length = size < 65536 ? static_cast<int>(size) : 65536;
    gamestate s, untouched;
    memset(&s, 0x5a, sizeof s);
    untouched = s;
    int r = parsestate(text, length, &s);
    if (memcmp(board, tiles, sizeof tiles) != 0) abort();
    if (r != ST_OK) {
        if (memcmp(&s, &untouched, sizeof s) != 0) abort();
        return 0;
    }
    char again[STATESIZE];
    int n = formatstate(s, again, sizeof again);
    if (n != length || memcmp(again, text, static_cast<size_t>(n)) != 0) abort();
    gamestate reread;
    if (parsestate(again, n, &reread) != ST_OK || memcmp(&reread, &s, sizeof s) != 0) abort();
    return 0;
}

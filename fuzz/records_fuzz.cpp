// records_fuzz.cpp -- libFuzzer target: any bytes at all as the records of
// play for parserecords. Records are either refused with nothing of the
// answer touched, or taken whole: then they are exactly the text
// formatrecords writes for what was read, and read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/game.h"

// Records need nothing set up: they are read without the board.
extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static records r, untouched, reread;
    static char again[RECORDSSIZE];
    const char *text = reinterpret_cast<const char *>(data);
    int length = size < 2 * RECORDSSIZE ? static_cast<int>(size) : 2 * RECORDSSIZE;
    memset(&r, 0x5a, sizeof r);
    untouched = r;
    if (!parserecords(text, length, &r)) {
        if (memcmp(&r, &untouched, sizeof r) != 0) abort();
        return 0;
    }
    int n = formatrecords(r, again, sizeof again);
    if (n != length || memcmp(again, text, static_cast<size_t>(n)) != 0) abort();
    if (!parserecords(again, n, &reread) || memcmp(&reread, &r, sizeof r) != 0) abort();
    return 0;
}

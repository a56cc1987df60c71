// layout_fuzz.cpp -- libFuzzer target: any bytes at all as a layout file for
// parselayout, the bytes after a first NUL, if any, naming the map asked
// for. A file is either refused with one line of reason and nothing of the
// answer touched, or read whole into a table the board can deal: an even
// count of tiles, one row each, and a name; reading it again gives the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/game.h"

// The readers need nothing set up: a file is read on its own.
extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *text = reinterpret_cast<const char *>(data);
    int length = size < (1 << 20) ? static_cast<int>(size) : 1 << 20;
    const char *nul = static_cast<const char *>(memchr(text, '\0', static_cast<size_t>(length)));
    char mapname[64];
    const char *asked = nullptr;
    if (nul) {
        size_t n = static_cast<size_t>(text + length - nul - 1);
        n = n < sizeof mapname - 1 ? n : sizeof mapname - 1;
        memcpy(mapname, nul + 1, n);
        mapname[n] = '\0';
        asked = mapname;
        length = static_cast<int>(nul - text);
    }
    static boardlayout l, untouched, again;
    memset(&l, 0x5a, sizeof l);
    untouched = l;
    char why[200];
    int ok = parselayout(text, length, asked, "fuzzed", &l, why, sizeof why);
    if (!ok) {
        if (memcmp(&l, &untouched, sizeof l) != 0 || !why[0] || strchr(why, '\n')) abort();
        return 0;
    }
    int count = 0;
    const int *row = l.table;
    for (; row < l.table + LAYOUTINTS && row[0] != 0; row += 3) count += row[0] > 0 ? row[0] : 1;
    if (row >= l.table + LAYOUTINTS || count < 2 || count > MAXTILES || count % 2 || !l.name[0]) abort();
    if (!memchr(l.name, '\0', sizeof l.name)) abort();
    if (parselayout(text, length, asked, "fuzzed", &again, why, sizeof why) != 1 ||
        memcmp(&again, &l, sizeof l) != 0)
        abort();
    return 0;
}

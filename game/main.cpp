// main.cpp -- the program: the command line, start-up, then main loop passes
// until the game ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"

constexpr int EXIT_USAGE = 64;  // a mistake on the command line, as sysexits.h counts it

// A usage error: one line on standard error, and again where a player sees it.
static int refuse(const char *why) {
    char text[300];
    snprintf(text, sizeof text, "pagoda: %s (pagoda --help tells more)\n", why);
    fputs(text, stderr);
    showfatal(text);
    return EXIT_USAGE;
}

// --layouts: each shipped layout's name as --layout takes it, its own name,
// tiles and levels.
static int listlayouts() {
    static char names[100][LAYOUTNAME];
    int n = shippedlayouts(names, 100);
    if (n == 0) {
        fprintf(stderr, "pagoda: no layouts in %s here; %s\n", layoutsfolder, picturehelp());
        return 2;
    }
    for (int k = 0; k < n && k < 100; k++) {
        static boardlayout l;
        char why[200];
        if (!readlayout(names[k], &l, why, sizeof why)) {
            printf("%-14s cannot be played: %s\n", names[k], why);
            continue;
        }
        int count = 0, levels = 0;
        for (const int *row = l.table; row[0] != 0; row += 3) {
            int top = row[0] > 0 ? row[0] : ~row[0] + 1;
            count += row[0] > 0 ? row[0] : 1;
            levels = top > levels ? top : levels;
        }
        printf("%-14s %s: %d tiles on %d level%s\n", names[k], l.name, count, levels, levels == 1 ? "" : "s");
    }
    return 0;
}

int main(int argc, char **argv) {
    int scale = 1;
    char why[200];
    switch (readoptions(argc, argv, getenv("PAGODA_SCALE"), &scale, why, sizeof why)) {
    case OPT_HELP:
        fputs(helptext, stdout);
        fputs(helpnotes, stdout);
        return 0;
    case OPT_RECORDS:
        return showrecords();
    case OPT_VERSION:
        printf("Pagoda %s\n", PAGODA_VERSION);
        return 0;
    case OPT_USAGE:
        return refuse(why);
    case OPT_LAYOUTS:
        return listlayouts();
    default:
        break;
    }
    // The layout is read whole and checked before the window opens, so a
    // file that cannot be played is told like any other usage error.
    const char *wanted = layoutarg ? layoutarg : getenv("PAGODA_LAYOUT");
    if (wanted && !wanted[0]) return refuse("PAGODA_LAYOUT names no layout");
    if (wanted) {
        static boardlayout chosen;
        if (!readlayout(wanted, &chosen, why, sizeof why)) return refuse(why);
        boardnow = chosen;
    }
    // PAGODA_AIDS=1 asks for the aids as --aids does; any other value leaves them off.
    const char *envaids = getenv("PAGODA_AIDS");
    if (envaids && strcmp(envaids, "1") == 0) aidson = 1;
    // PAGODA_KEEP=1 keeps the game as --keep does.
    const char *envkeep = getenv("PAGODA_KEEP");
    if (envkeep && strcmp(envkeep, "1") == 0) keepon = 1;
    if (keepon) keepbeforestart();
    windowscale = scale;
    startup();
    if (keepon) keepstarted();
    while (mainpass()) {
    }
    keepend();
    return 0;
}

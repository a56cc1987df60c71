// main.cpp -- the program: the command line, start-up, then main loop passes
// until the game ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"

constexpr int EXIT_USAGE = 64;  // a mistake on the command line, as sysexits.h counts it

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
    case OPT_USAGE: {
        char text[sizeof why + 40];
        snprintf(text, sizeof text, "pagoda: %s (pagoda --help tells more)\n", why);
        fputs(text, stderr);
        showfatal(text);
        return EXIT_USAGE;
    }
    default:
        break;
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

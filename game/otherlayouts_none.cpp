// otherlayouts_none.cpp -- the other games' layout files where the build
// reads only the game's own form: the page, which plays the layouts shipped
// with it and has no player's files to read.
#include "game/layoutread.h"

void readotherform(const char *, int, const char *, int, const char *, const char *, gathered &g) {
    g.fail("not a layout: its first line is not pagoda-layout 1");
}

void otherformname(const char *, const char *, int, char *name) { name[0] = '\0'; }

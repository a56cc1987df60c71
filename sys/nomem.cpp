// nomem.cpp -- the fatal exit after a failed allocation, shared by game and gfx.
#include <cstdio>
#include <cstdlib>

#include "gfx/gfx.h"

void nomem(int place) {
    char text[32];
    snprintf(text, sizeof text, "No memory: %d\n", place);
    fputs(text, stdout);
    showfatal(text);
    exit(1);
}

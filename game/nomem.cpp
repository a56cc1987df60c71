// nomem.cpp -- the fatal exit after a failed allocation, shared by game and gfx.
#include <cstdio>
#include <cstdlib>

#include "gfx/gfx.h"

void nomem(int place) {
    printf("No memory: %d\n", place);
    exit(1);
}

// sys_web.cpp -- the game as a web page: a page is sent no signals, so
// nothing asks it to end but its own Escape.
#include "gfx/gfx.h"
#include "gfx/platform.h"

volatile sig_atomic_t endasked;

void catchendsignals() {}
